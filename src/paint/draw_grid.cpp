// The grid lines, cached in "grid_layer". Lines sit where repeated addition
// of the grid step puts them, from the first step up to the end of the
// visible window, and only those that land on the layer are drawn. Two
// guards keep the work bounded: where lines would lie far closer than a
// pixel they are thinned to about one per pixel, and where the walk from the
// first step to the layer would take too many additions the lines are
// placed by index (index times step) from the first one on the layer.
#include "paint/draw.h"

#include <math.h>

static const double GRID_LINE_WIDTH = 0.5;
// The topmost horizontal line may lie this far above the visible high value
// (a summed step that overshoots a single-precision bound by a hair).
static const double TOP_TOLERANCE = 0.00001;
// Lines closer than this many pixels are thinned; any wider spacing is drawn
// line for line.
static const double DENSEST_SPACING = 0.125;
// The most additions the exact walk may take before it reaches the far edge
// of the layer.
static const double MOST_ADDITIONS = 1 << 20;

static double clamp_between(double v, double low, double high)
{
    if (!(v > low)) {
        return low;
    }
    return v < high ? v : high;
}

// How one axis's lines are walked: from value origin + step up to end
// (inclusive), drawing those whose pixel lies in [first_px, last_px].
typedef struct grid_axis {
    double origin, step, end;
    double pixels_per_value; // along the walk: positive when it moves right or up
    double near_value;       // value at the layer edge where the walk enters it
    double far_value;        // value at the edge where it leaves it
} grid_axis;

// Every stride-th line by index, from the first at or past near_value:
// k = first, first + stride, ... Returns 0 when no such walk exists.
static int index_walk(const grid_axis *a, double spacing, double *stride, double *first)
{
    *stride = spacing >= DENSEST_SPACING ? 1 : ceil(1 / spacing);
    double unit = *stride * a->step;
    if (!isfinite(unit) || *stride > 1e15) {
        return 0;
    }
    // One extra line before the first visible one absorbs rounding.
    double k = (ceil((a->near_value - a->origin) / unit) - 1) * *stride;
    *first = k > *stride ? k : *stride;
    return isfinite(*first);
}

// Calls draw(ctx, value) for every line of the axis, in walk order, up to
// limit lines (the layer's pixel count with room for rounding).
static void walk_lines(const grid_axis *a, double limit, void (*draw)(void *, double), void *ctx)
{
    double spacing = fabs(a->step * a->pixels_per_value);
    if (!isfinite(spacing) || spacing == 0) {
        return;
    }
    double additions = (a->far_value - a->origin) / a->step;
    if (spacing >= DENSEST_SPACING && additions <= MOST_ADDITIONS) {
        // The exact walk: each line one addition past the last.
        for (double u = a->origin + a->step; u <= a->end; u += a->step) {
            if ((u - a->far_value) * a->pixels_per_value > 1) {
                break; // past the far edge: later lines lie further out
            }
            if ((u - a->near_value) * a->pixels_per_value >= -1) {
                draw(ctx, u);
            }
        }
        return;
    }
    double stride, first;
    if (!index_walk(a, spacing, &stride, &first)) {
        return;
    }
    for (double i = 0; i < limit; i++) {
        double u = a->origin + (first + i * stride) * a->step;
        if (!(u <= a->end) || (u - a->far_value) * a->pixels_per_value > 1) {
            break;
        }
        if ((u - a->near_value) * a->pixels_per_value >= -1) {
            draw(ctx, u);
        }
    }
}

typedef struct grid_pen {
    t_jgraphics *g;
    const plot_area *p;
    double from, to; // the other coordinate of each line's two ends
} grid_pen;

static void vertical_line(void *ctx, double u)
{
    grid_pen *pen = (grid_pen *)ctx;
    double px = value_to_px(pen->p, u);
    jgraphics_move_to(pen->g, px, pen->from);
    jgraphics_line_to(pen->g, px, pen->to);
}

static void horizontal_line(void *ctx, double v)
{
    grid_pen *pen = (grid_pen *)ctx;
    double py = value_to_py(pen->p, v);
    jgraphics_move_to(pen->g, pen->from, py);
    jgraphics_line_to(pen->g, pen->to, py);
}

static void vertical_lines(envel_box *x, t_jgraphics *g, const plot_area *p)
{
    grid_pen pen = {g, p, clamp_between(value_to_py(p, p->lo), p->y, p->bottom),
                    clamp_between(value_to_py(p, p->hi), p->y, p->bottom)};
    if (p->domain * p->zx0 <= 0) {
        vertical_line(&pen, 0);
    }
    grid_axis a;
    a.origin = 0;
    a.step = x->gridstep_x;
    a.end = p->domain * p->zx1;
    a.pixels_per_value = p->w / ((p->zx1 - p->zx0) * p->domain);
    a.near_value = px_to_value(p, 0);
    a.far_value = px_to_value(p, p->box_w);
    walk_lines(&a, p->box_w / DENSEST_SPACING + 16, vertical_line, &pen);
    jgraphics_stroke(g);
}

static void horizontal_lines(envel_box *x, t_jgraphics *g, const plot_area *p)
{
    double lo = p->lo;
    grid_pen pen = {g, p, p->x, p->x + p->w};
    if (lo >= lo + p->span * p->zy0) {
        horizontal_line(&pen, lo);
    }
    grid_axis a;
    a.origin = lo;
    a.step = x->gridstep_y;
    a.end = lo + p->span * p->zy1 + TOP_TOLERANCE;
    a.pixels_per_value = p->h / ((p->zy1 - p->zy0) * p->span);
    a.near_value = py_to_value(p, p->layer_h);
    a.far_value = py_to_value(p, 0);
    walk_lines(&a, p->layer_h / DENSEST_SPACING + 16, horizontal_line, &pen);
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
