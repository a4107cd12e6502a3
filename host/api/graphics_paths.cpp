// Paths and their painting: move/line/close, rectangles, arcs, ellipses,
// stroke, fill and the fast rectangle fill. A segment with a non-finite
// coordinate is skipped, never handed to cairo.
#include "graphics_context.h"

#include "trace_drawing.h"

#include <hostra/graphics.h>

using namespace hostra;

namespace {

constexpr double kFullTurn = 6.283185307179586;

} // namespace

void jgraphics_new_path(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("new_path");
    if (jgraphics_usable(g))
        cairo_new_path(g->cr);
}

void jgraphics_move_to(t_jgraphics *g, double x, double y)
{
    if (!g)
        return;
    trace_call("move_to", {x, y});
    if (jgraphics_usable(g) && all_finite({x, y}))
        cairo_move_to(g->cr, x, y);
}

void jgraphics_line_to(t_jgraphics *g, double x, double y)
{
    if (!g)
        return;
    trace_call("line_to", {x, y});
    if (jgraphics_usable(g) && all_finite({x, y}))
        cairo_line_to(g->cr, x, y);
}

void jgraphics_close_path(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("close_path");
    if (jgraphics_usable(g))
        cairo_close_path(g->cr);
}

void jgraphics_rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("rectangle", {x, y, w, h});
    if (jgraphics_usable(g) && all_finite({x, y, w, h}))
        cairo_rectangle(g->cr, x, y, w, h);
}

// More than one full turn draws the same circle again; cairo would walk
// every turn (a huge span hangs it), so the span is cut to one turn.
void jgraphics_arc(t_jgraphics *g, double xc, double yc, double radius, double a1, double a2)
{
    if (!g)
        return;
    trace_call("arc", {xc, yc, radius, a1, a2});
    if (!jgraphics_usable(g) || !all_finite({xc, yc, radius, a1, a2}) || radius < 0)
        return;
    if (a2 - a1 > kFullTurn)
        a2 = a1 + kFullTurn;
    cairo_arc(g->cr, xc, yc, radius, a1, a2);
}

// A unit circle scaled into the rectangle; a rectangle without area adds
// nothing (scaling by 0 would break the context).
void jgraphics_ellipse(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("ellipse", {x, y, w, h});
    if (!jgraphics_usable(g) || !all_finite({x, y, w, h}) || w == 0.0 || h == 0.0)
        return;
    cairo_t *cr = g->cr;
    cairo_save(cr);
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kFullTurn);
    cairo_close_path(cr);
    cairo_restore(cr); // the path stays, in device space
}

void jgraphics_stroke(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("stroke");
    if (jgraphics_usable(g))
        cairo_stroke(g->cr);
}

void jgraphics_fill(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("fill");
    if (jgraphics_usable(g))
        cairo_fill(g->cr);
}

// Leaves the current path as it was: the rectangle is filled on its own.
void jgraphics_rectangle_fill_fast(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("rectangle_fill_fast", {x, y, w, h});
    if (!jgraphics_usable(g) || !all_finite({x, y, w, h}))
        return;
    cairo_t *cr = g->cr;
    cairo_path_t *kept = cairo_copy_path(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    if (kept) {
        if (kept->status == CAIRO_STATUS_SUCCESS)
            cairo_append_path(cr, kept);
        cairo_path_destroy(kept);
    }
}
