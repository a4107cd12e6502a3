// Plot area, value <-> pixel mapping, snapping and drag limits. The mapping
// keeps one order of operations everywhere so that the mouse and the painter
// agree to the last bit on where a value lies.
#include "mouse/geometry.h"

#include <math.h>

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
    double radius = x->pointalign != 0 ? x->pointalign : x->pointsize;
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
    if (x->legend) {
        p->y += LEGEND_LINE;
        p->h -= LEGEND_LINE;
    }
    p->bottom = p->y + p->h;

    p->domain = x->domain;
    p->zx0 = x->zoom_x[0];
    p->zx1 = x->zoom_x[1];
    p->lo = x->range[0];
    p->hi = x->range[1];
    float span = x->range[1] - x->range[0];
    p->span = span;
    p->zy0 = x->zoom_y[0];
    p->zy1 = x->zoom_y[1];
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

double value_to_px(const plot_area *p, double v)
{
    return value_to_plot_x(p, v) + p->x;
}

double value_to_py(const plot_area *p, double u)
{
    return p->bottom - value_to_plot_y(p, u);
}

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

// step * (value / step + 0.5) truncated toward zero, in double so that no
// value overflows an integer conversion.
static double snap_to_step(double value, double step)
{
    return step * trunc(value / step + 0.5);
}

double snap_x(const envel_box *x, double v)
{
    if (!(x->snap2grid == 1 || x->snap2grid == 3) || !(x->gridstep_x > 0)) {
        return v;
    }
    double q = snap_to_step(v, x->gridstep_x);
    double domain = x->domain;
    if (!(q > 0)) {
        return 0;
    }
    return q < domain ? q : domain;
}

double snap_y(const envel_box *x, double u)
{
    if (!(x->snap2grid == 2 || x->snap2grid == 3) || !(x->gridstep_y > 0)) {
        return u;
    }
    double q = snap_to_step(u, x->gridstep_y);
    double lo = x->range[0];
    double hi = x->range[1];
    if (q > lo) {
        return q < hi ? q : hi;
    }
    return lo;
}

double clamp_y(const envel_box *x, double u)
{
    double lo = x->range[0];
    double hi = x->range[1];
    if (!(u > lo)) {
        return lo;
    }
    return u < hi ? u : hi;
}

long hit_test_point(const envel_box *x, t_linklist *points, t_pt pt, const plot_area *p,
                    envelpair **found)
{
    (void)x;
    *found = NULL;
    if (!points) {
        return -1;
    }
    t_pt q = {pt.x - p->x, p->bottom - pt.y};
    double half = p->hit_half;
    t_atom_long n = linklist_getsize(points);
    for (t_atom_long i = 0; i < n; i++) {
        envelpair *e = (envelpair *)linklist_getindex(points, i);
        if (!e) {
            break;
        }
        double cx = value_to_plot_x(p, e->x);
        double cy = value_to_plot_y(p, e->y);
        t_rect square = {cx - half, cy - half, 2 * half, 2 * half};
        if (qd_TPtInTRect(q, square)) {
            *found = e;
            return (long)i;
        }
        if (square.x > q.x) {
            break; // later points lie further right
        }
    }
    return -1;
}

long segment_at_x(t_linklist *points, t_pt pt, const plot_area *p, envelpair **found)
{
    *found = NULL;
    if (!points || linklist_getsize(points) < 2) {
        return -1;
    }
    double v = px_to_value(p, pt.x);
    void *e = NULL;
    t_atom_long i = linklist_findfirst(points, &e, point_x_greater, &v);
    if (i <= 0 || !e) {
        return -1;
    }
    *found = (envelpair *)e;
    return (long)i;
}

long hit_test_segment(const envel_box *x, t_linklist *points, t_pt pt, const plot_area *p)
{
    if (!points) {
        return -1;
    }
    t_atom_long n = linklist_getsize(points);
    if (n < 2) {
        return -1;
    }
    double t = x->linethickness + 1;
    double qx = pt.x - p->x;
    double qy = p->bottom - pt.y;
    t_rect square = {qx - t, qy - t, 2 * t, 2 * t};
    envelpair *prev = (envelpair *)linklist_getindex(points, 0);
    for (t_atom_long i = 1; i < n && prev; i++) {
        envelpair *e = (envelpair *)linklist_getindex(points, i);
        if (!e) {
            break;
        }
        if (jgraphics_line_intersects_rect(value_to_plot_x(p, prev->x),
                                           value_to_plot_y(p, prev->y), value_to_plot_x(p, e->x),
                                           value_to_plot_y(p, e->y), square)) {
            return (long)i;
        }
        prev = e;
    }
    return -1;
}

long hit_test_inactive(const envel_box *x, t_pt pt, const plot_area *p, envelpair **found,
                       long *index)
{
    *found = NULL;
    *index = -1;
    if (!x->channels) {
        return -1;
    }
    for (long ch = 0; ch < x->chans; ch++) {
        if (ch == envel_display_channel(x)) {
            continue;
        }
        t_linklist *points = x->channels[ch].points;
        envelpair *e = NULL;
        long i = hit_test_point(x, points, pt, p, &e);
        if (e) {
            *found = e;
            *index = i;
            return ch;
        }
        if (hit_test_segment(x, points, pt, p) >= 0) {
            *index = 0;
            return ch;
        }
    }
    return -1;
}

void drag_bounds(const envel_box *x, t_linklist *points, envelpair *active, double *low,
                 double *high)
{
    double domain = x->domain;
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
    envelpair *before = i > 0 ? (envelpair *)linklist_getindex(points, i - 1) : NULL;
    envelpair *after = i + 1 < n ? (envelpair *)linklist_getindex(points, i + 1) : NULL;
    envelpair *last = (envelpair *)linklist_getindex(points, n - 1);

    if (before && before->x > 0) {
        *low = before->x;
    }
    if (x->mousemode == 1 && after && last) {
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

void visible_window(const plot_area *p, t_linklist *points, long *start, long *end)
{
    *start = 0;
    *end = 0;
    if (!points) {
        return;
    }
    t_atom_long n = linklist_getsize(points);
    double x0 = p->domain * p->zx0;
    double x1 = p->domain * p->zx1;
    void *e = NULL;
    t_atom_long first = linklist_findfirst(points, &e, point_x_at_least, &x0);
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
    t_atom_long past = linklist_findfirst(points, &e, point_x_greater, &x1);
    t_atom_long stop = n;
    if (past >= 0 && past + 1 < n) {
        stop = past + 1;
    }
    *start = (long)s;
    *end = (long)stop;
}
