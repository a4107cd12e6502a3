// Grid snapping and range clamping of mouse values.
#include "geometry/snap.h"

#include "model/rescale.h"

// Moves a value to its axis's grid step and then limits it to the domain or range; with snapping
// off, the value comes back unlimited.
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
    // The end need not lie on the grid: with domain 1000, a q of 1200 gives 1000.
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
    // Negated for NaN, which fails every comparison: u <= lo would let it reach the last line and
    // become hi.
    if (!(u > lo)) {
        return lo;
    }
    return u < hi ? u : hi;
}
