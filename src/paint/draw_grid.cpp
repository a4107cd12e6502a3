// The grid lines, cached in "grid_layer". Lines sit at whole multiples of
// the grid steps; each is placed by its index (index times step), so no
// error piles up, and the walk starts at the first line that lands on the
// layer and thins the lines out to about one per pixel when the step is
// finer than that.
#include "paint/draw.h"

#include <math.h>

static const double GRID_LINE_WIDTH = 0.5;
// The topmost horizontal line may lie this far above the visible high value
// (a summed step that overshoots a single-precision bound by a hair).
static const double TOP_TOLERANCE = 0.00001;

static double clamp_between(double v, double low, double high)
{
    if (!(v > low)) {
        return low;
    }
    return v < high ? v : high;
}

// Every stride-th line, so that neighbours are at least a pixel apart, and
// the index of the first one at or beyond from (never below 1).
static int line_walk(double step, double pixels_per_value, double from, double *stride,
                     double *first)
{
    double spacing = fabs(step * pixels_per_value);
    if (!isfinite(spacing) || spacing == 0) {
        return 0;
    }
    *stride = spacing >= 1 ? 1 : ceil(1 / spacing);
    double unit = *stride * step;
    if (!isfinite(unit) || *stride > 1e15) {
        return 0;
    }
    // One extra line before the first visible one absorbs rounding.
    double k = ceil(from / unit) - 1;
    *first = k > 1 ? k : 1;
    return isfinite(*first);
}

static void vertical_lines(envel_box *x, t_jgraphics *g, const plot_area *p)
{
    double step = x->gridstep_x;
    double top = clamp_between(value_to_py(p, p->hi), p->y, p->bottom);
    double low = clamp_between(value_to_py(p, p->lo), p->y, p->bottom);
    double x_end = p->domain * p->zx1;

    if (p->domain * p->zx0 <= 0) {
        double px = value_to_px(p, 0);
        jgraphics_move_to(g, px, low);
        jgraphics_line_to(g, px, top);
    }
    double per_value = p->w / ((p->zx1 - p->zx0) * p->domain);
    double stride, first;
    if (line_walk(step, per_value, px_to_value(p, -1), &stride, &first)) {
        double most = p->box_w + 8; // lines are a pixel apart across the layer
        for (double i = 0; i < most; i++) {
            double u = (first + i) * stride * step;
            if (!(u <= x_end)) {
                break;
            }
            double px = value_to_px(p, u);
            if (px < -1) {
                continue; // the rounding margin line left of the layer
            }
            jgraphics_move_to(g, px, low);
            jgraphics_line_to(g, px, top);
        }
    }
    jgraphics_stroke(g);
}

static void horizontal_lines(envel_box *x, t_jgraphics *g, const plot_area *p)
{
    double step = x->gridstep_y;
    double lo = p->lo;
    double left = p->x;
    double right = p->x + p->w;
    double v_end = lo + p->span * p->zy1 + TOP_TOLERANCE;

    if (lo >= lo + p->span * p->zy0) {
        double py = value_to_py(p, lo);
        jgraphics_move_to(g, left, py);
        jgraphics_line_to(g, right, py);
    }
    double per_value = p->h / ((p->zy1 - p->zy0) * p->span);
    double below = py_to_value(p, p->layer_h + 1);
    double above = py_to_value(p, -1);
    double from = (below < above ? below : above) - lo;
    double stride, first;
    if (line_walk(step, per_value, from, &stride, &first)) {
        double most = p->layer_h + 8;
        for (double i = 0; i < most; i++) {
            double v = lo + (first + i) * stride * step;
            if (!(v <= v_end)) {
                break;
            }
            double py = value_to_py(p, v);
            if (py > p->layer_h + 1) {
                continue; // the rounding margin line below the layer
            }
            jgraphics_move_to(g, left, py);
            jgraphics_line_to(g, right, py);
        }
    }
    jgraphics_stroke(g);
}

void draw_grid(envel_box *x, t_object *view, const plot_area *p)
{
    int vertical = (x->grid == 1 || x->grid == 3) && x->gridstep_x > 0;
    int horizontal = (x->grid == 2 || x->grid == 3) && x->gridstep_y > 0;
    if (!vertical && !horizontal) {
        return;
    }
    t_object *box = (t_object *)x;
    t_jgraphics *g = jbox_start_layer(box, view, envel_sym.grid_layer, p->box_w, p->layer_h);
    if (g) {
        t_jrgba color = {0, 0, 0, 1};
        object_attr_getjrgba(x, envel_sym.gridcolor, &color);
        jgraphics_set_source_jrgba(g, &color);
        jgraphics_set_line_width(g, GRID_LINE_WIDTH);
        if (vertical) {
            vertical_lines(x, g, p);
        }
        if (horizontal) {
            horizontal_lines(x, g, p);
        }
        jbox_end_layer(box, view, envel_sym.grid_layer);
    }
    jbox_paint_layer(box, view, envel_sym.grid_layer, 0, 0);
}
