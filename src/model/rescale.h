// Domain, range and quantizing: messages that move points with the axes or
// snap them to the grid steps.
#pragma once

#include "binding/handlers.h"

void envel_setdomain(envel_box *x, double d);
void envel_setrange(envel_box *x, double lo, double hi);
void envel_quantize_x(envel_box *x);
void envel_target_quantize_x(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_quantize_y(envel_box *x);
void envel_target_quantize_y(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
