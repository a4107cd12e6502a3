// Linear gradients. t_jpattern holds the gradient's line and its colour
// stops, sorted by offset (stops at one offset in the order added), so that
// add_color_for_proportion can read the gradient's colour at any position;
// set_source hands both to the backend.
#include "api/graphics/graphics_context.h"

#include "api/graphics/trace_drawing.h"

#include <hostra/graphics.h>

#include <algorithm>
#include <new>
#include <vector>

struct t_jpattern {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    using Stop = hostra::GradientStop;
    std::vector<Stop> stops;
};

using namespace hostra;

namespace {

void add_stop(t_jpattern *p, double offset, double r, double g, double b, double a)
{
    t_jpattern::Stop s{clamp01(offset), clamp01(r), clamp01(g), clamp01(b), clamp01(a)};
    auto at = std::upper_bound(p->stops.begin(), p->stops.end(), s.offset,
                               [](double o, const t_jpattern::Stop &x) { return o < x.offset; });
    p->stops.insert(at, s);
}

// The gradient's colour at t: the first stop's colour before it, the last
// one's after it, and between two neighbouring stops their linear blend.
// Where several stops share the offset t, the last of them gives the colour.
// A gradient without stops is transparent black.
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
    p->x0 = x0;
    p->y0 = y0;
    p->x1 = x1;
    p->y1 = y1;
    return p;
}

void jgraphics_pattern_add_color_stop_rgba(t_jpattern *p, double offset, double r, double g,
                                           double b, double a)
{
    if (!p)
        return;
    trace_call("pattern_add_color_stop_rgba", {offset, r, g, b, a});
    if (all_finite({offset, r, g, b, a}))
        add_stop(p, offset, r, g, b, a);
}

void jgraphics_pattern_add_color_for_proportion(t_jpattern *p, double proportion)
{
    if (!p)
        return;
    trace_call("pattern_add_color_for_proportion", {proportion});
    if (!std::isfinite(proportion))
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
    delete p;
}

// Traced as "set_source_pattern": the pattern's stops are in the trace
// already, from its own calls.
void jgraphics_set_source(t_jgraphics *g, t_jpattern *p)
{
    if (!g)
        return;
    trace_call("set_source_pattern");
    if (jgraphics_usable(g) && p)
        backend::set_source_linear(g, p->x0, p->y0, p->x1, p->y1, p->stops.data(), p->stops.size());
}
