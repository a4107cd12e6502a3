// A copy of one channel's x values in one array, kept by the box for the
// lookup by message: searched there instead of point by point through the
// list. Only a hint: every answer is checked against the points it names,
// and a stale copy is dropped and built again later. Mutex held throughout.
#pragma once

#include "binding/envel_box.h"

// channel_first_after for a lookup on an ordered channel: the index of the
// first point whose x is strictly greater than value, also in *found; -1
// (found NULL) when there is none.
t_atom_long x_index_first_after(envel_box *x, const channel_slot *slot, double value,
                                envelpair **found);
// Frees the copy (box free).
void x_index_free(envel_box *x);
