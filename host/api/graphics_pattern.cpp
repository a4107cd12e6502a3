// Linear gradients. t_jpattern wraps a cairo pattern and keeps its own copy
// of the colour stops, sorted by offset (stops at one offset in the order
// added, as cairo keeps them), so that add_color_for_proportion can read
// the gradient's colour at any position.
#include "graphics_context.h"

#include "trace_drawing.h"

#include <hostra/graphics.h>

#include <algorithm>
#include <new>
#include <vector>

struct t_jpattern {
    cairo_pattern_t *pattern = nullptr; // owned
    struct Stop {
        double offset, r, g, b, a;
    };
    std::vector<Stop> stops;
};

using namespace hostra;

namespace {

bool pattern_usable(t_jpattern *p)
{
    return p && p->pattern && cairo_pattern_status(p->pattern) == CAIRO_STATUS_SUCCESS;
}

double clamp01(double v)
{
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

void add_stop(t_jpattern *p, double offset, double r, double g, double b, double a)
{
    t_jpattern::Stop s{clamp01(offset), clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    auto at = std::upper_bound(p->stops.begin(), p->stops.end(), s.offset,
                               [](double o, const t_jpattern::Stop &x) { return o < x.offset; });
    p->stops.insert(at, s);
    cairo_pattern_add_color_stop_rgba(p->pattern, s.offset, s.r, s.g, s.b, s.a);
}

// The gradient's colour at t: the first stop's colour before it, the last
// one's after it, and between two neighbouring stops their linear blend.
// Where several stops share the offset t, the last of them gives the colour.
// A gradient without stops is transparent black, as cairo paints it.
t_jpattern::Stop colour_at(const std::vector<t_jpattern::Stop> &stops, double t)
{
    if (stops.empty())
        return {t, 0, 0, 0, 0};
    auto after = std::upper_bound(stops.begin(), stops.end(), t,
                                  [](double o, const t_jpattern::Stop &x) { return o < x.offset; });
    if (after == stops.begin())
        return {t, after->r, after->g, after->b, after->a};
    auto before = after - 1;
    if (after == stops.end() || before->offset == t)
        return {t, before->r, before->g, before->b, before->a};
    double f = (t - before->offset) / (after->offset - before->offset);
    auto mix = [f](double u, double v) { return u + (v - u) * f; };
    return {t, mix(before->r, after->r), mix(before->g, after->g), mix(before->b, after->b),
            mix(before->a, after->a)};
}

} // namespace

t_jpattern *jgraphics_pattern_create_linear(double x0, double y0, double x1, double y1)
{
    trace_call("pattern_create_linear", {x0, y0, x1, y1});
    if (!all_finite({x0, y0, x1, y1}))
        return nullptr;
    t_jpattern *p = new (std::nothrow) t_jpattern;
    if (!p)
        return nullptr;
    p->pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    if (cairo_pattern_status(p->pattern) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(p->pattern);
        delete p;
        return nullptr;
    }
    return p;
}

void jgraphics_pattern_add_color_stop_rgba(t_jpattern *p, double offset, double r, double g,
                                           double b, double a)
{
    if (!p)
        return;
    trace_call("pattern_add_color_stop_rgba", {offset, r, g, b, a});
    if (pattern_usable(p) && all_finite({offset, r, g, b, a}))
        add_stop(p, offset, r, g, b, a);
}

void jgraphics_pattern_add_color_for_proportion(t_jpattern *p, double proportion)
{
    if (!p)
        return;
    trace_call("pattern_add_color_for_proportion", {proportion});
    if (!pattern_usable(p) || !std::isfinite(proportion))
        return;
    double t = clamp01(proportion);
    t_jpattern::Stop c = colour_at(p->stops, t);
    add_stop(p, t, c.r, c.g, c.b, c.a);
}

void jgraphics_pattern_destroy(t_jpattern *p)
{
    if (!p)
        return;
    trace_call("pattern_destroy");
    cairo_pattern_destroy(p->pattern);
    delete p;
}

// Traced as "set_source_pattern": the pattern's stops are in the trace
// already, from its own calls.
void jgraphics_set_source(t_jgraphics *g, t_jpattern *p)
{
    if (!g)
        return;
    trace_call("set_source_pattern");
    if (jgraphics_usable(g) && pattern_usable(p))
        cairo_set_source(g->cr, p->pattern);
}
