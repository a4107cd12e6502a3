// Hit tests of points and segments: by halves on ordered lists, within a
// value window around the pointer, exact where it may touch.
#include "geometry/hits.h"

#include <math.h>

#include "geometry/mapping.h"
#include "model/envelpair.h"
#include "output/segment.h"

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
