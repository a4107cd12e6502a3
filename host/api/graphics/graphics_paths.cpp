// Paths and their painting: move/line/close, rectangles, arcs, ellipses,
// stroke, fill and the fast rectangle fill, traced and guarded before the
// backend draws. A segment with a non-finite coordinate is skipped, never
// handed to the backend.
#include "api/graphics/graphics_context.h"

#include "api/graphics/trace_drawing.h"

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
        backend::new_path(g);
}

void jgraphics_move_to(t_jgraphics *g, double x, double y)
{
    if (!g)
        return;
    trace_call("move_to", {x, y});
    if (jgraphics_usable(g) && all_finite({x, y}))
        backend::move_to(g, x, y);
}

void jgraphics_line_to(t_jgraphics *g, double x, double y)
{
    if (!g)
        return;
    trace_call("line_to", {x, y});
    if (jgraphics_usable(g) && all_finite({x, y}))
        backend::line_to(g, x, y);
}

void jgraphics_close_path(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("close_path");
    if (jgraphics_usable(g))
        backend::close_path(g);
}

void jgraphics_rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("rectangle", {x, y, w, h});
    if (jgraphics_usable(g) && all_finite({x, y, w, h}))
        backend::rectangle(g, x, y, w, h);
}

// More than one full turn draws the same circle again; a backend would walk
// every turn (a huge span hangs cairo), so the span is cut to one turn.
void jgraphics_arc(t_jgraphics *g, double xc, double yc, double radius, double a1, double a2)
{
    if (!g)
        return;
    trace_call("arc", {xc, yc, radius, a1, a2});
    if (!jgraphics_usable(g) || !all_finite({xc, yc, radius, a1, a2}) || radius < 0)
        return;
    if (a2 - a1 > kFullTurn)
        a2 = a1 + kFullTurn;
    backend::arc(g, xc, yc, radius, a1, a2);
}

// A rectangle without area adds nothing (scaling a unit circle by 0 would
// break the context).
void jgraphics_ellipse(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("ellipse", {x, y, w, h});
    if (!jgraphics_usable(g) || !all_finite({x, y, w, h}) || w == 0.0 || h == 0.0)
        return;
    backend::ellipse(g, x, y, w, h);
}

void jgraphics_stroke(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("stroke");
    if (jgraphics_usable(g))
        backend::stroke(g);
}

void jgraphics_fill(t_jgraphics *g)
{
    if (!g)
        return;
    trace_call("fill");
    if (jgraphics_usable(g))
        backend::fill(g);
}

// Leaves the current path as it was: the rectangle is filled on its own.
void jgraphics_rectangle_fill_fast(t_jgraphics *g, double x, double y, double w, double h)
{
    if (!g)
        return;
    trace_call("rectangle_fill_fast", {x, y, w, h});
    if (!jgraphics_usable(g) || !all_finite({x, y, w, h}))
        return;
    backend::fill_rectangle(g, x, y, w, h);
}
