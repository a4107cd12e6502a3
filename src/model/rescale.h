// Domain, range and quantizing: messages that move points with the axes or
// snap them to the grid steps.
#pragma once

#include "binding/target_handler.h"

// The grid snapping rule of quantizing and the mouse: step times the whole
// part, toward zero, of v / step + 0.5 (the nearest step, halves going up,
// for v not below 0), never -0. Computed in double, so no step count
// overflows. step is above 0.
double envel_snap_to_step(double v, double step);

void envel_setdomain(envel_box *x, double d);
void envel_setrange(envel_box *x, double lo, double hi);
void envel_quantize_x(envel_box *x);
void envel_target_quantize_x(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_quantize_y(envel_box *x);
void envel_target_quantize_y(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
