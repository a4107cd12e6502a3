// How far a dragged point may go in x. The caller holds mutex (they read
// point lists).
#pragma once

#include "binding/envel_box.h"

// Inclusive x limits for dragging active (a point of points): its list
// neighbours on an ordered list, 0 to domain on one out of order. The high
// bound is never below the low one, and the low one never below 0.
void drag_bounds(const envel_box *x, t_linklist *points, envelpair *active, double *low,
                 double *high);
// A candidate x held within drag_bounds (NaN gives the low bound).
double drag_clamp_x(double candidate, double low, double high);
