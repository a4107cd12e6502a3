// The flat atom form of one channel's points, shared by the patch save and
// the parameter value: x, y, flags and, in curve form, curve per point.
// Callers hold the box's mutex.
#pragma once

#include "binding/envel_box.h"

// Atoms per point: 4 when the curve is written, else 3.
long point_group_size(int with_curve);
// Number of points in channel ch (0 when the channel has no list).
long channel_point_count(envel_box *x, long ch);
// Writes channel ch's points in list order into out, which holds
// channel_point_count(x, ch) * point_group_size(with_curve) atoms; returns
// the position after the last atom written.
t_atom *write_point_atoms(envel_box *x, long ch, int with_curve, t_atom *out);
