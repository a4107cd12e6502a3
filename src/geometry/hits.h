// Hit tests of points and segments under a pointer, on the shown channel
// and the others. The caller holds mutex (they read point lists).
#pragma once

#include "geometry/plot_area.h"

// The hit tests take a channel: on an ordered list they start where a
// search by halves puts pt's x and stop once the points lie beyond it; on a
// list out of order they walk every point. Either way the answer is the
// first one in list order.
// First point whose hit square holds pt; its index, or -1 (found NULL).
long hit_test_point(const envel_box *x, const channel_slot *slot, t_pt pt, const plot_area *p,
                    envelpair **found);
// The point ending the segment that spans pt's x; its index, or -1.
long segment_at_x(const channel_slot *slot, t_pt pt, const plot_area *p, envelpair **found);
// Index of the point ending the first segment that crosses the tolerance
// square around pt as it is drawn (along its curve in curve mode), or -1.
long hit_test_segment(const envel_box *x, const channel_slot *slot, t_pt pt, const plot_area *p);
// First channel other than displaychan with a point or segment under pt, or
// -1. On a point hit *found and *index name it; on a segment hit *found is
// NULL and *index 0.
long hit_test_inactive(const envel_box *x, t_pt pt, const plot_area *p, envelpair **found,
                       long *index);
