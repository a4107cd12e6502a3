// Liang-Barsky clipping of one segment against the drawing band.
#include "paint/band_clip.h"

#include <math.h>

static const double FARTHEST = 1e300;

band_rect plot_band(const plot_area *p)
{
    band_rect b = {-p->box_w, -p->layer_h, 2 * p->box_w, 2 * p->layer_h};
    return b;
}

static double held(double v, double nan_value)
{
    if (v != v) {
        return nan_value;
    }
    if (v > FARTHEST) {
        return FARTHEST;
    }
    return v < -FARTHEST ? -FARTHEST : v;
}

t_pt band_finite(const band_rect *b, t_pt pt)
{
    t_pt out = {held(pt.x, b->left), held(pt.y, b->top)};
    return out;
}

// One edge test: the segment's parameter range shrinks to where
// q - t * pp >= 0 holds (pp the edge-ward change, q the start's margin).
static int clip_edge(double pp, double q, double *t0, double *t1)
{
    if (pp == 0) {
        return q >= 0; // parallel: wholly inside or wholly outside this edge
    }
    double t = q / pp;
    if (pp < 0) {
        if (t > *t1) {
            return 0;
        }
        if (t > *t0) {
            *t0 = t;
        }
    } else {
        if (t < *t0) {
            return 0;
        }
        if (t < *t1) {
            *t1 = t;
        }
    }
    return 1;
}

int band_clip_segment(const band_rect *b, t_pt a, t_pt bb, double *t0, double *t1)
{
    double dx = bb.x - a.x;
    double dy = bb.y - a.y;
    double lo = 0, hi = 1;
    if (!(clip_edge(-dx, a.x - b->left, &lo, &hi) && clip_edge(dx, b->right - a.x, &lo, &hi) &&
          clip_edge(-dy, a.y - b->top, &lo, &hi) && clip_edge(dy, b->bottom - a.y, &lo, &hi))) {
        return 0;
    }
    *t0 = lo;
    *t1 = hi;
    return 1;
}

t_pt band_lerp(t_pt a, t_pt b, double t)
{
    if (t <= 0) {
        return a;
    }
    if (t >= 1) {
        return b;
    }
    t_pt out = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
    return out;
}
