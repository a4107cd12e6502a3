// Domain, range and quantizing: setdomain and setrange move the points of
// every channel with the axes; quantize_x and quantize_y snap one channel's
// points to the grid steps. Each locks mutex itself.
#include "model/rescale.h"

#include <float.h>
#include <math.h>

#include "model/change_rule.h"

// Keeps a rescaled coordinate finite: an overflow saturates instead of
// turning into infinity, which keeps the order of the points.
static double saturate(double v)
{
    if (v > DBL_MAX)
        return DBL_MAX;
    if (v < -DBL_MAX)
        return -DBL_MAX;
    return v;
}

double envel_snap_to_step(double v, double step)
{
    return envel_plus_zero(step * trunc(v / step + 0.5));
}

void envel_setdomain(envel_box *x, double d)
{
    // Beyond single precision the stored domain would be infinite.
    if (!(d > 0.) || !envel_fits_float32(d))
        return;
    // The attribute's least value, so that a saved box loads the same.
    if (d < ENVEL_DOMAIN_LEAST)
        d = ENVEL_DOMAIN_LEAST;
    float domain = (float)d;
    envel_lock(x);
    double current = (double)x->attr.domain;
    // With no usable current domain there is no ratio: only the axis changes.
    if (current > 0.) {
        double ratio = d / current;
        for (long ch = 0; ch < x->envelope.chans; ch++) {
            t_linklist *points = envel_points(x, ch);
            t_atom_long size = linklist_getsize(points);
            for (t_atom_long i = 0; i < size; i++) {
                envelpair *p = channel_point(points, i);
                p->x = saturate(ratio * p->x);
            }
        }
    }
    // Stored under mutex: the mouse and paint threads read it there.
    x->attr.domain = domain;
    // The grid lines follow the domain.
    envel_edit_done(x, 1);
    object_attr_touch(x, envel_sym.domain);
}

void envel_setrange(envel_box *x, double lo, double hi)
{
    lo = envel_plus_zero(lo);
    hi = envel_plus_zero(hi);
    float low = (float)lo, high = (float)hi;
    if (!isfinite(lo) || !isfinite(hi) || !isfinite(low) || !isfinite(high) || !(low < high))
        return;
    envel_lock(x);
    float span = x->attr.range[1] - x->attr.range[0];
    double current =
        isfinite(span) ? (double)span : (double)x->attr.range[1] - (double)x->attr.range[0];
    // An empty or broken current range gives no ratio: only the axis changes.
    if (current > 0. && isfinite(current)) {
        double ratio = (hi - lo) / current;
        double old_low = (double)x->attr.range[0];
        for (long ch = 0; ch < x->envelope.chans; ch++) {
            t_linklist *points = envel_points(x, ch);
            t_atom_long size = linklist_getsize(points);
            for (t_atom_long i = 0; i < size; i++) {
                envelpair *p = channel_point(points, i);
                p->y = saturate((p->y - old_low) * ratio + lo);
            }
        }
    }
    x->attr.range[0] = low;
    x->attr.range[1] = high;
    envel_edit_done(x, 1);
    object_attr_touch(x, envel_sym.range);
}

static void quantize_channel(envel_box *x, t_atom_long ch, int vertical)
{
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    t_atom_long size = linklist_getsize(points);
    double step = vertical ? x->attr.gridstep_y : x->attr.gridstep_x;
    if (step > 0.) {
        for (t_atom_long i = 0; i < size; i++) {
            envelpair *p = channel_point(points, i);
            if (vertical) {
                double q = envel_snap_to_step(p->y, step);
                double low = x->attr.range[0], high = x->attr.range[1];
                p->y = q > low ? (q < high ? q : high) : low;
            } else {
                double q = envel_snap_to_step(p->x, step);
                double domain = x->attr.domain;
                p->x = q > 0. ? (q < domain ? q : domain) : 0.;
            }
        }
    }
    envel_edit_done(x, 0);
}

void envel_quantize_x(envel_box *x) { quantize_channel(x, envel_display_channel(x), 0); }

void envel_target_quantize_x(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    quantize_channel(x, ch, 0);
}

void envel_quantize_y(envel_box *x) { quantize_channel(x, envel_display_channel(x), 1); }

void envel_target_quantize_y(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    quantize_channel(x, ch, 1);
}
