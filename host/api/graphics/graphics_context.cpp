// Drawing state of a context: save/restore, source colour, line width,
// transforms and clipping, traced and guarded before the backend draws.
// Calls on a context in error, and calls with non-finite numbers, draw
// nothing (the trace still records them).
#include "api/graphics/graphics_context.h"

#include "api/graphics/trace_drawing.h"

#include <hostra/graphics.h>

namespace hostra {

int surface_side(double size)
{
    if (!(size >= 1.0)) // NaN too
        return 1;
    if (size >= kMaxSurfaceSide)
        return kMaxSurfaceSide;
    return (int)std::ceil(size);
}

bool text_draw_begins(t_jgraphics *g, const std::string &text, double x, double y, double w,
                      double h)
{
    trace_text_draw(text.c_str(), x, y, w, h);
    return jgraphics_usable(g) && !text.empty() && all_finite({x, y, w, h}) && w > 0 && h > 0;
}

} // namespace hostra

using namespace hostra;

void jgraphics_save(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("save");
    if (jgraphics_usable(g))
        backend::save(g);
}

void jgraphics_restore(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("restore");
    // An unmatched restore is the caller's bug; the backend turns it into
    // a sticky error, as cairo does.
    if (jgraphics_usable(g))
        backend::restore(g);
}

void jgraphics_set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a)
{
    if (!g)
        return;
    trace_call("set_source_rgba", {r, gr, b, a});
    if (jgraphics_usable(g) && all_finite({r, gr, b, a}))
        backend::set_source_rgba(g, clamp01(r), clamp01(gr), clamp01(b), clamp01(a));
}

// Traced as "set_source_rgba": the same operation as the call with four numbers.
void jgraphics_set_source_jrgba(t_jgraphics *g, const t_jrgba *c)
{
    if (!g || !c)
        return;
    jgraphics_set_source_rgba(g, c->red, c->green, c->blue, c->alpha);
}

void jgraphics_set_line_width(t_jgraphics *g, double width)
{
    if (!g)
        return;
    trace_call("set_line_width", {width});
    if (jgraphics_usable(g) && std::isfinite(width))
        backend::set_line_width(g, width < 0 ? 0 : width);
}

void jgraphics_clip(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("clip");
    if (jgraphics_usable(g))
        backend::clip(g);
}

void jgraphics_translate(t_jgraphics *g, double tx, double ty)
{
    if (!g)
        return;
    trace_call("translate", {tx, ty});
    if (jgraphics_usable(g) && all_finite({tx, ty}))
        backend::translate(g, tx, ty);
}

// A scale by 0 would make the matrix singular, which the backend would turn
// into a sticky error that blanks the rest of the paint; it is skipped.
void jgraphics_scale(t_jgraphics *g, double sx, double sy)
{
    if (!g)
        return;
    trace_call("scale", {sx, sy});
    if (jgraphics_usable(g) && all_finite({sx, sy}) && sx != 0.0 && sy != 0.0)
        backend::scale(g, sx, sy);
}
