// The part of a channel's list the painter draws for a zoomed view. The
// caller holds mutex (it reads the point list).
#pragma once

#include "geometry/plot_area.h"

// The index range [start, end) the painter draws for points: searched by
// halves on an ordered list, the whole list on one out of order.
void visible_window(const plot_area *p, const channel_slot *slot, long *start, long *end);
