// Plot area, value <-> pixel mapping, snapping and drag limits. The mapping
// keeps one order of operations everywhere so that the mouse and the painter
// agree to the last bit on where a value lies.
#include "mouse/geometry.h"

#include <math.h>

#include "model/rescale.h"
#include "output/segment.h"

// Height of the legend line above the plot.
static const double LEGEND_LINE = 13;

// The strip's squares are 14 pixels wide and apart, their tops 16 above the
// box bottom; a press counts as in the strip from 15 above the bottom, 3
// below the strip's top edge. Saved patches size their boxes by these.
static const double STRIP_SQUARE = 14;
static const double STRIP_TOP = 16;
static const double STRIP_PRESS_LINE = 15;
// The dots are 6 pixels wide, 12 above the bottom, in the squares' middle.
static const double STRIP_DOT = 6;
static const double STRIP_DOT_TOP = 12;

t_rect channel_strip_square(const plot_area *p, long n, long k)
{
    t_rect square = {(p->box_w - STRIP_SQUARE * n) * 0.5 - 2 + STRIP_SQUARE * k,
                     p->box_h - STRIP_TOP, STRIP_SQUARE, STRIP_SQUARE};
    return square;
}

t_rect channel_strip_dot(const plot_area *p, long n, long k)
{
    double left = (p->box_w - STRIP_SQUARE * n) / 2 + 2;
    t_rect dot = {STRIP_SQUARE * k + left, p->box_h - STRIP_DOT_TOP, STRIP_DOT, STRIP_DOT};
    return dot;
}

int channel_strip_holds(const envel_box *x, const plot_area *p, t_pt pt)
{
    return x->multichannel && pt.y > p->box_h - STRIP_PRESS_LINE;
}

long channel_strip_hit(const plot_area *p, long n, t_pt pt)
{
    for (long k = 0; k < n; k++)
        if (jgraphics_ptinrect(pt, channel_strip_square(p, n, k)))
            return k;
    return -1;
}

void plot_area_compute(const envel_box *x, double w, double h, plot_area *p)
{
    double radius = x->attr.pointalign != 0 ? x->attr.pointalign : x->attr.pointsize;
    double margin = 2 * (radius + 0.5);

    p->box_w = w;
    p->box_h = h;
    p->layer_h = x->multichannel ? h - CHANNEL_STRIP_HEIGHT : h;
    p->hit_half = radius + 0.5;
    p->x = margin;
    p->y = margin;
    p->w = w - 2 * margin;
    p->h = h - 2 * margin;
    if (x->multichannel) {
        p->h -= CHANNEL_STRIP_HEIGHT;
    }
    if (x->attr.legend) {
        p->y += LEGEND_LINE;
        p->h -= LEGEND_LINE;
    }
    p->bottom = p->y + p->h;

    p->domain = x->attr.domain;
    p->zx0 = x->attr.zoom_x[0];
    p->zx1 = x->attr.zoom_x[1];
    p->lo = x->attr.range[0];
    p->hi = x->attr.range[1];
    float span = x->attr.range[1] - x->attr.range[0];
    p->span = span;
    p->zy0 = x->attr.zoom_y[0];
    p->zy1 = x->attr.zoom_y[1];
}

void plot_area_for_view(envel_box *x, t_object *view, plot_area *p)
{
    t_rect r = {0, 0, 0, 0};
    if (jbox_get_rect_for_view((t_object *)x, view, &r) != ERR_NONE) {
        r.width = 0;
        r.height = 0;
    }
    // The fields read here are written under mutex by the setters, so a
    // mouse or paint thread reads them under it too.
    envel_lock(x);
    plot_area_compute(x, r.width, r.height, p);
    envel_unlock(x);
}

int geometry_plot_usable(const plot_area *p)
{
    if (!(isfinite(p->w) && isfinite(p->h) && p->w > 0 && p->h > 0 && isfinite(p->x) &&
          isfinite(p->y))) {
        return 0;
    }
    double x_window = (p->zx1 - p->zx0) * p->domain;
    double y_window = (p->zy1 - p->zy0) * p->span;
    if (!isfinite(x_window) || x_window == 0 || !isfinite(y_window) || y_window == 0) {
        return 0;
    }
    return isfinite(p->domain * p->zx0) && isfinite(p->lo + p->span * p->zy0);
}

double value_to_plot_x(const plot_area *p, double v)
{
    return (v - p->zx0 * p->domain) * p->w / ((p->zx1 - p->zx0) * p->domain);
}

double value_to_plot_y(const plot_area *p, double u)
{
    return (u - p->lo - p->zy0 * p->span) * p->h / ((p->zy1 - p->zy0) * p->span);
}

double value_to_px(const plot_area *p, double v) { return value_to_plot_x(p, v) + p->x; }

double value_to_py(const plot_area *p, double u) { return p->bottom - value_to_plot_y(p, u); }

double px_to_value(const plot_area *p, double px)
{
    return (p->zx1 - p->zx0) * p->domain * (px - p->x) / p->w + p->domain * p->zx0;
}

double py_to_value(const plot_area *p, double py)
{
    return (p->zy1 - p->zy0) * p->span * (p->bottom - py) / p->h + p->lo + p->span * p->zy0;
}

t_pt clamp_to_plot(const plot_area *p, t_pt pt)
{
    if (pt.x < p->x) {
        pt.x = p->x;
    } else if (pt.x > p->x + p->w) {
        pt.x = p->x + p->w;
    }
    if (pt.y < p->y) {
        pt.y = p->y;
    } else if (pt.y > p->bottom) {
        pt.y = p->bottom;
    }
    return pt;
}

double snap_x(const envel_box *x, double v)
{
    if (!envel_axes_horizontal(x->attr.snap2grid) || !(x->attr.gridstep_x > 0)) {
        return v;
    }
    double q = envel_snap_to_step(v, x->attr.gridstep_x);
    double domain = x->attr.domain;
    if (!(q > 0)) {
        return 0;
    }
    return q < domain ? q : domain;
}

double snap_y(const envel_box *x, double u)
{
    if (!envel_axes_vertical(x->attr.snap2grid) || !(x->attr.gridstep_y > 0)) {
        return u;
    }
    double q = envel_snap_to_step(u, x->attr.gridstep_y);
    double lo = x->attr.range[0];
    double hi = x->attr.range[1];
    if (q > lo) {
        return q < hi ? q : hi;
    }
    return lo;
}

double clamp_y(const envel_box *x, double u)
{
    double lo = x->attr.range[0];
    double hi = x->attr.range[1];
    if (!(u > lo)) {
        return lo;
    }
    return u < hi ? u : hi;
}

// Non-zero when plot x grows with value x, so that an ordered list lies
// left to right and its hit tests may search by halves.
static int plot_x_increasing(const plot_area *p)
{
    return p->w > 0 && (p->zx1 - p->zx0) * p->domain > 0;
}

// Slack in pixels that keeps a search by halves or a value window from
// skipping a point or chord that the exact test would still touch after
// rounding: far above the rounding of plot coordinates, far below a pixel.
static double search_slack(double at) { return 1e-6 + fabs(at) * 1e-9; }

typedef struct plot_x_bound {
    const plot_area *p;
    double v;
} plot_x_bound;

static int plot_x_at_least(const envelpair *e, const void *arg)
{
    const plot_x_bound *b = (const plot_x_bound *)arg;
    return value_to_plot_x(b->p, e->x) >= b->v;
}

static double plot_x_to_value(const plot_area *p, double px);

// Index of the first point of an ordered list whose plot x is at least v,
// or the size when there is none. plot x is non-decreasing along the list.
static t_atom_long first_plot_x_at_least(t_linklist *points, const plot_area *p, double v)
{
    plot_x_bound bound = {p, v};
    return ordered_search(points, plot_x_to_value(p, v), plot_x_at_least, &bound);
}

// Plot coordinates back to values, for the bounds below only: their
// rounding is covered by widening, never used to place anything.
static double plot_x_to_value(const plot_area *p, double px)
{
    return (p->zx1 - p->zx0) * p->domain * px / p->w + p->domain * p->zx0;
}

static double plot_y_to_value(const plot_area *p, double py)
{
    return (p->zy1 - p->zy0) * p->span * py / p->h + p->lo + p->span * p->zy0;
}

// Values a..b (any order) widened far beyond any rounding of the mapping,
// so that a point whose plot position lies between the plot bounds they
// came from is never outside them.
static void widen(double *a, double *b, double offset, double scale)
{
    if (*a > *b) {
        double t = *a;
        *a = *b;
        *b = t;
    }
    double margin = 1e-9 * (fabs(*a) + fabs(*b) + fabs(offset) + fabs(scale));
    *a -= margin;
    *b += margin;
}

// The value window of a square around plot position (qx, qy) reaching
// reach pixels each way: points or chords outside it cannot touch the
// square, so the hit tests skip them without the exact test. Zero when the
// mapping gives no such window (a flat or non-finite one).
typedef struct value_window {
    int usable;
    double x0, x1, y0, y1;
} value_window;

static value_window window_around(const plot_area *p, double qx, double qy, double reach)
{
    value_window w = {0, 0, 0, 0, 0};
    if (!(p->h > 0 && (p->zy1 - p->zy0) * p->span > 0 && plot_x_increasing(p))) {
        return w;
    }
    double sx = reach + search_slack(qx), sy = reach + search_slack(qy);
    w.x0 = plot_x_to_value(p, qx - sx);
    w.x1 = plot_x_to_value(p, qx + sx);
    w.y0 = plot_y_to_value(p, qy - sy);
    w.y1 = plot_y_to_value(p, qy + sy);
    widen(&w.x0, &w.x1, p->domain * p->zx0, p->domain);
    widen(&w.y0, &w.y1, p->lo + p->span * p->zy0, p->span);
    w.usable = isfinite(w.x0) && isfinite(w.x1) && isfinite(w.y0) && isfinite(w.y1);
    return w;
}

long hit_test_point(const envel_box *x, const channel_slot *slot, t_pt pt, const plot_area *p,
                    envelpair **found)
{
    (void)x;
    *found = NULL;
    if (!slot || !slot->points) {
        return -1;
    }
    t_linklist *points = slot->points;
    t_pt q = {pt.x - p->x, p->bottom - pt.y};
    double half = p->hit_half;
    t_atom_long n = linklist_getsize(points);
    // Only in x order do later points lie further right: there the walk may
    // start at the first square that reaches q and stop at the first that
    // starts beyond it. Out of order every point is a candidate.
    int in_order = slot->ordered && plot_x_increasing(p);
    value_window near = window_around(p, q.x, q.y, half);
    t_atom_long i = 0;
    if (in_order) {
        i = first_plot_x_at_least(points, p, q.x - half - search_slack(q.x));
    }
    for (; i < n; i++) {
        envelpair *e = channel_point(points, i);
        if (!e) {
            break;
        }
        if (near.usable) {
            if (in_order && e->x > near.x1) {
                break; // this square and every later one start beyond q
            }
            if (!(e->y >= near.y0 && e->y <= near.y1)) {
                continue; // too far above or below q
            }
        }
        double cx = value_to_plot_x(p, e->x);
        double cy = value_to_plot_y(p, e->y);
        t_rect square = {cx - half, cy - half, 2 * half, 2 * half};
        if (qd_TPtInTRect(q, square)) {
            *found = e;
            return (long)i;
        }
        if (in_order && square.x > q.x) {
            break; // later points lie further right
        }
    }
    return -1;
}

long segment_at_x(const channel_slot *slot, t_pt pt, const plot_area *p, envelpair **found)
{
    *found = NULL;
    if (!slot || !slot->points || linklist_getsize(slot->points) < 2) {
        return -1;
    }
    double v = px_to_value(p, pt.x);
    t_atom_long i = channel_first_after(slot, v, found);
    if (i <= 0 || !*found) {
        *found = NULL;
        return -1;
    }
    return (long)i;
}

// Non-zero when the segment from (ax, ay) to (bx, by), in plot coordinates,
// crosses square as it is drawn: straight where the lookup is linear (and
// under a pixel long, where the painter draws it straight), else along its
// curve. A curve never leaves its ends' value span and moves one way, so
// over the part of the square's width it spans it runs between its values
// at the two edges of that part.
static int segment_crosses(const envel_box *x, double cv, double ax, double ay, double bx,
                           double by, t_rect square)
{
    double dx = bx - ax, dy = by - ay;
    enum segment_formula formula = segment_choose(x->attr.mode, x->attr.classic_curve, cv);
    if (formula == SEGMENT_LINEAR || !(dx >= 1) || sqrt(dx * dx + dy * dy) < 1) {
        return jgraphics_line_intersects_rect(ax, ay, bx, by, square);
    }
    double from = ax > square.x ? ax : square.x;
    double to = bx < square.x + square.width ? bx : square.x + square.width;
    if (!(from <= to)) {
        return 0;
    }
    double y0 = segment_value(ax, ay, bx, by, cv, from, x->attr.mode, x->attr.classic_curve);
    double y1 =
        to < bx ? segment_value(ax, ay, bx, by, cv, to, x->attr.mode, x->attr.classic_curve) : by;
    double low = y0 < y1 ? y0 : y1;
    double high = y0 < y1 ? y1 : y0;
    return high >= square.y && low <= square.y + square.height;
}

long hit_test_segment(const envel_box *x, const channel_slot *slot, t_pt pt, const plot_area *p)
{
    if (!slot || !slot->points) {
        return -1;
    }
    t_linklist *points = slot->points;
    t_atom_long n = linklist_getsize(points);
    if (n < 2) {
        return -1;
    }
    double t = x->attr.linethickness + 1;
    double qx = pt.x - p->x;
    double qy = p->bottom - pt.y;
    t_rect square = {qx - t, qy - t, 2 * t, 2 * t};
    // In x order a chord lies between its ends' plot x: the first chord that
    // can reach the square ends at or right of its left side, and no chord
    // starting right of it can.
    int in_order = slot->ordered && plot_x_increasing(p);
    double slack = search_slack(qx);
    t_atom_long i = 1;
    if (in_order) {
        i = first_plot_x_at_least(points, p, square.x - slack);
        if (i < 1) {
            i = 1;
        }
    }
    value_window near = window_around(p, qx, qy, t);
    envelpair *prev = channel_point(points, i - 1);
    for (; i < n && prev; i++) {
        envelpair *e = channel_point(points, i);
        if (!e) {
            break;
        }
        envelpair *a = prev;
        prev = e;
        if (near.usable) {
            if (in_order && a->x > near.x1) {
                break; // this chord and every later one start beyond the square
            }
            double low = a->y < e->y ? a->y : e->y;
            double high = a->y < e->y ? e->y : a->y;
            if (high < near.y0 || low > near.y1) {
                continue; // wholly above or below the square
            }
        }
        double a_x = value_to_plot_x(p, a->x);
        if (in_order && a_x > square.x + square.width + slack) {
            break;
        }
        if (segment_crosses(x, e->curve, a_x, value_to_plot_y(p, a->y), value_to_plot_x(p, e->x),
                            value_to_plot_y(p, e->y), square)) {
            return (long)i;
        }
    }
    return -1;
}

long hit_test_inactive(const envel_box *x, t_pt pt, const plot_area *p, envelpair **found,
                       long *index)
{
    *found = NULL;
    *index = -1;
    if (!x->envelope.channels) {
        return -1;
    }
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        if (ch == envel_display_channel(x)) {
            continue;
        }
        const channel_slot *slot = &x->envelope.channels[ch];
        envelpair *e = NULL;
        long i = hit_test_point(x, slot, pt, p, &e);
        if (e) {
            *found = e;
            *index = i;
            return ch;
        }
        if (hit_test_segment(x, slot, pt, p) >= 0) {
            *index = 0;
            return ch;
        }
    }
    return -1;
}

void drag_bounds(const envel_box *x, t_linklist *points, envelpair *active, double *low,
                 double *high)
{
    double domain = x->attr.domain;
    *low = 0;
    *high = domain;
    if (!points || !active) {
        return;
    }
    t_atom_long i = linklist_objptr2index(points, active);
    if (i < 0) {
        return;
    }
    t_atom_long n = linklist_getsize(points);
    // List neighbours are x neighbours only on an ordered list; out of order
    // (after "set") the point may go anywhere in the plot, as the pointer
    // does, instead of jumping to a list neighbour far away in x.
    const channel_slot *shown = x->envelope.channels && envel_display_channel(x) < x->envelope.chans
                                    ? &x->envelope.channels[envel_display_channel(x)]
                                    : NULL;
    int ordered = shown && shown->points == points ? shown->ordered : channel_is_ordered(points);
    if (!ordered) {
        return;
    }
    envelpair *before = i > 0 ? (envelpair *)linklist_getindex(points, i - 1) : NULL;
    envelpair *after = i + 1 < n ? (envelpair *)linklist_getindex(points, i + 1) : NULL;
    envelpair *last = (envelpair *)linklist_getindex(points, n - 1);

    if (before && before->x > 0) {
        *low = before->x;
    }
    if (x->attr.mousemode == 1 && after && last) {
        // The points after the active one move with it: keep the last inside.
        *high = domain - last->x + active->x;
    } else if (after) {
        *high = after->x;
    }
    // A shrunk domain can leave the tail beyond it; never invert the bounds.
    if (!(*high >= *low)) {
        *high = *low;
    }
}

double drag_clamp_x(double candidate, double low, double high)
{
    if (!(candidate > low)) {
        return low;
    }
    return candidate < high ? candidate : high;
}

static int x_at_least(const envelpair *e, const void *v) { return e->x >= *(const double *)v; }

// Index of the first point of an ordered list whose x is at least v, or -1.
static t_atom_long first_x_at_least(const channel_slot *slot, double v)
{
    t_atom_long first = ordered_search(slot->points, v, x_at_least, &v);
    return first < linklist_getsize(slot->points) ? first : -1;
}

void visible_window(const plot_area *p, const channel_slot *slot, long *start, long *end)
{
    *start = 0;
    *end = 0;
    if (!slot || !slot->points) {
        return;
    }
    t_atom_long n = linklist_getsize(slot->points);
    if (!slot->ordered) {
        // Out of order, points in view may sit anywhere in the list: draw
        // them all, as the hit tests walk them all.
        *end = (long)n;
        return;
    }
    double x0 = p->domain * p->zx0;
    double x1 = p->domain * p->zx1;
    envelpair *e = NULL;
    // At least X0, where lookup asks for strictly greater: two points before
    // the first one in view are drawn too, so the segments entering the view
    // are whole.
    t_atom_long first = first_x_at_least(slot, x0);
    t_atom_long s = 0;
    if (first >= 0) {
        s = first - 2;
        if (s < 0) {
            s = 0;
        }
        if (s > n) {
            s = n;
        }
    }
    t_atom_long past = channel_first_after(slot, x1, &e);
    t_atom_long stop = n;
    if (past >= 0 && past + 1 < n) {
        stop = past + 1;
    }
    *start = (long)s;
    *end = (long)stop;
}
