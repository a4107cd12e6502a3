// The grid lines, cached in "grid_layer". Lines sit where repeated addition
// of the grid step puts them, from the first step up to the end of the
// visible window, and only those that land on the layer are drawn. Two
// guards keep the work bounded: where lines lie no further apart than their
// width, their strokes join into one solid band, which is filled instead
// (the same picture, at any density); and where the walk from the first step
// to the layer would take too many additions the lines are placed by index
// (index times step) from the first one on the layer.
#include "paint/draw.h"
#include "model/clamp.h"

#include <math.h>

static const double GRID_LINE_WIDTH = 0.5;
// The topmost horizontal line may lie this far above the visible high value
// (a summed step that overshoots a single-precision bound by a hair).
static const double TOP_TOLERANCE = 0.00001;
// The most additions the exact walk may take before it reaches the far edge
// of the layer.
static const double MOST_ADDITIONS = 1 << 20;

// How one axis's lines are walked: from value origin + step up to end
// (inclusive), drawing those whose pixel lies in [first_px, last_px].
typedef struct grid_axis {
    double origin, step, end;
    double pixels_per_value; // along the walk: positive when it moves right or up
    double near_value;       // value at the layer edge where the walk enters it
    double far_value;        // value at the edge where it leaves it
} grid_axis;

// The first line at or past near_value by index: k = first, first + 1, ...
// Returns 0 when no such walk exists.
static int index_walk(const grid_axis *a, double *first)
{
    // One extra line before the first visible one absorbs rounding.
    double k = ceil((a->near_value - a->origin) / a->step) - 1;
    *first = k > 1 ? k : 1;
    return isfinite(*first);
}

// The band the lines of the axis fill when they lie no further apart than
// their width: from the first line on the layer to the last (values, in
// walk order). Returns 0 when no line lands on the layer.
static int solid_band(const grid_axis *a, double *from, double *to)
{
    double first = ceil((a->near_value - a->origin) / a->step);
    double last = a->end < a->far_value ? a->end : a->far_value;
    double k_last = floor((last - a->origin) / a->step);
    if (!(first >= 1)) {
        first = 1;
    }
    if (!isfinite(first) || !isfinite(k_last) || !(k_last >= first)) {
        return 0;
    }
    *from = a->origin + first * a->step;
    *to = a->origin + k_last * a->step;
    return 1;
}

// Calls draw(ctx, value) for every line of the axis, in walk order, up to
// limit lines (the layer's pixel count with room for rounding). Lines no
// further apart than GRID_LINE_WIDTH are not drawn: returns 1 with the band
// they cover in *from .. *to for the caller to fill, else 0.
static int walk_lines(const grid_axis *a, double limit, void (*draw)(void *, double), void *ctx,
                      double *from, double *to)
{
    double spacing = fabs(a->step * a->pixels_per_value);
    if (!isfinite(spacing) || spacing == 0) {
        return 0;
    }
    if (spacing <= GRID_LINE_WIDTH) {
        return solid_band(a, from, to);
    }
    double additions = (a->far_value - a->origin) / a->step;
    if (additions <= MOST_ADDITIONS) {
        // The exact walk: each line one addition past the last.
        for (double u = a->origin + a->step; u <= a->end; u += a->step) {
            if ((u - a->far_value) * a->pixels_per_value > 1) {
                break; // past the far edge: later lines lie further out
            }
            if ((u - a->near_value) * a->pixels_per_value >= -1) {
                draw(ctx, u);
            }
        }
        return 0;
    }
    double first;
    if (!index_walk(a, &first)) {
        return 0;
    }
    for (double i = 0; i < limit; i++) {
        double u = a->origin + (first + i) * a->step;
        if (!(u <= a->end) || (u - a->far_value) * a->pixels_per_value > 1) {
            break;
        }
        if ((u - a->near_value) * a->pixels_per_value >= -1) {
            draw(ctx, u);
        }
    }
    return 0;
}

static void fill_band(t_jgraphics *g, double x, double y, double w, double h)
{
    if (isfinite(x) && isfinite(y) && isfinite(w) && isfinite(h)) {
        jgraphics_rectangle(g, x, y, w, h);
        jgraphics_fill(g);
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
    grid_pen pen = {g, p, clamp_from_low(value_to_py(p, p->lo), p->y, p->bottom),
                    clamp_from_low(value_to_py(p, p->hi), p->y, p->bottom)};
    if (p->domain * p->zx0 <= 0) {
        vertical_line(&pen, 0);
    }
    grid_axis a;
    a.origin = 0;
    a.step = x->attr.gridstep_x;
    a.end = p->domain * p->zx1;
    a.pixels_per_value = p->w / ((p->zx1 - p->zx0) * p->domain);
    a.near_value = px_to_value(p, 0);
    a.far_value = px_to_value(p, p->box_w);
    double from, to;
    int solid = walk_lines(&a, p->box_w / GRID_LINE_WIDTH + 16, vertical_line, &pen, &from, &to);
    jgraphics_stroke(g);
    if (solid) {
        // What the strokes of those lines would cover, half a width beyond
        // the outer ones.
        double left = value_to_px(p, from), right = value_to_px(p, to);
        fill_band(g, fmin(left, right) - GRID_LINE_WIDTH / 2, fmin(pen.from, pen.to),
                  fabs(right - left) + GRID_LINE_WIDTH, fabs(pen.to - pen.from));
    }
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
    a.step = x->attr.gridstep_y;
    a.end = lo + p->span * p->zy1 + TOP_TOLERANCE;
    a.pixels_per_value = p->h / ((p->zy1 - p->zy0) * p->span);
    a.near_value = py_to_value(p, p->layer_h);
    a.far_value = py_to_value(p, 0);
    double from, to;
    int solid =
        walk_lines(&a, p->layer_h / GRID_LINE_WIDTH + 16, horizontal_line, &pen, &from, &to);
    jgraphics_stroke(g);
    if (solid) {
        double bottom = value_to_py(p, from), top = value_to_py(p, to);
        fill_band(g, pen.from, fmin(bottom, top) - GRID_LINE_WIDTH / 2, pen.to - pen.from,
                  fabs(bottom - top) + GRID_LINE_WIDTH);
    }
}

void draw_grid(envel_box *x, t_object *view, const plot_area *p)
{
    int vertical = envel_axes_horizontal(x->attr.grid) && x->attr.gridstep_x > 0;
    int horizontal = envel_axes_vertical(x->attr.grid) && x->attr.gridstep_y > 0;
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
