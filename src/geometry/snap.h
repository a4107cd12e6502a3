// Grid snapping and range clamping of the values the mouse sets. Pure
// routines over box fields; any thread.
#pragma once

#include "binding/envel_box.h"

// Grid snapping of mouse values; unchanged when the axis is not snapped.
double snap_x(const envel_box *x, double v);
double snap_y(const envel_box *x, double u);
// u limited to the range lo ... hi (NaN gives lo).
double clamp_y(const envel_box *x, double u);
