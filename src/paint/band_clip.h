// The band that envelope segments are drawn in, and the clipping of a
// segment to it along the segment itself, so that the painted line is the
// chord the segment hit test follows. Pure routines over numbers; any
// thread.
#pragma once

#include "geometry/geometry.h"

// The band around the layer: x from -w to 2w, y from -h' to 2h'. Beyond it
// nothing shows, and pixel coordinates stay small enough to rasterise.
typedef struct band_rect {
    double left, top, right, bottom;
} band_rect;

band_rect plot_band(const plot_area *p);
// pt with each coordinate held within +-1e300, so differences of two stay
// finite; NaN goes to the band's low edge.
t_pt band_finite(const band_rect *b, t_pt pt);
// The part of the segment a -> b inside the band, as the parameter range
// t0 ... t1 (0 <= t0 <= t1 <= 1) of a + t (b - a). Returns 0, with t0 and
// t1 unset, when no part of it lies in the band.
int band_clip_segment(const band_rect *b, t_pt a, t_pt bb, double *t0, double *t1);
// The point a + t (b - a), exactly a at 0 and b at 1.
t_pt band_lerp(t_pt a, t_pt b, double t);
