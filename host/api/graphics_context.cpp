// Drawing state of a context: creation, save/restore, source colour, line
// width, transforms and clipping. Calls on a context in error, and calls
// with non-finite numbers, draw nothing (the trace still records them).
#include "graphics_context.h"

#include "trace_drawing.h"

#include <hostra/graphics.h>

#include <new>

namespace hostra {

int surface_side(double size)
{
    if (!(size >= 1.0)) // NaN too
        return 1;
    if (size >= kMaxSurfaceSide)
        return kMaxSurfaceSide;
    return (int)std::ceil(size);
}

t_jgraphics *jgraphics_create_for_surface(cairo_surface_t *surface)
{
    t_jgraphics *g = new (std::nothrow) t_jgraphics;
    if (!g)
        return nullptr;
    g->cr = cairo_create(surface); // an error context when the surface is bad
    return g;
}

void jgraphics_destroy(t_jgraphics *g)
{
    if (!g)
        return;
    if (g->cr)
        cairo_destroy(g->cr);
    delete g;
}

} // namespace hostra

using namespace hostra;

void jgraphics_save(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("save");
    if (jgraphics_usable(g))
        cairo_save(g->cr);
}

void jgraphics_restore(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("restore");
    // cairo turns an unmatched restore into a sticky error; that is the
    // caller's bug, and the status shows it.
    if (jgraphics_usable(g))
        cairo_restore(g->cr);
}

void jgraphics_set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a)
{
    if (!g)
        return;
    trace_call("set_source_rgba", {r, gr, b, a});
    if (jgraphics_usable(g) && all_finite({r, gr, b, a}))
        cairo_set_source_rgba(g->cr, r, gr, b, a); // cairo clamps to 0..1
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
        cairo_set_line_width(g->cr, width < 0 ? 0 : width);
}

void jgraphics_clip(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("clip");
    if (jgraphics_usable(g))
        cairo_clip(g->cr);
}

void jgraphics_translate(t_jgraphics *g, double tx, double ty)
{
    if (!g)
        return;
    trace_call("translate", {tx, ty});
    if (jgraphics_usable(g) && all_finite({tx, ty}))
        cairo_translate(g->cr, tx, ty);
}

// A scale by 0 would make the matrix singular, which cairo turns into a
// sticky error that blanks the rest of the paint; it is skipped instead.
void jgraphics_scale(t_jgraphics *g, double sx, double sy)
{
    if (!g)
        return;
    trace_call("scale", {sx, sy});
    if (jgraphics_usable(g) && all_finite({sx, sy}) && sx != 0.0 && sy != 0.0)
        cairo_scale(g->cr, sx, sy);
}
