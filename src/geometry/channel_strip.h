// The channel strip of nx.envel: where its squares and dots lie and which
// square a press falls in. Pure routines over numbers; any thread.
#pragma once

#include "geometry/plot_area.h"

// The channel strip of nx.envel along the bottom of the box, under the
// plot: one square per channel in a row, centred, with a dot painted in the
// shown channel's square and fainter ones in the others.
#define CHANNEL_STRIP_HEIGHT 18.

// Square k of the strip of n channels in the box P was computed for.
t_rect channel_strip_square(const plot_area *p, long n, long k);
// The dot painted in square k.
t_rect channel_strip_dot(const plot_area *p, long n, long k);
// Non-zero when a press at pt falls in the strip (nx.envel only).
int channel_strip_holds(const envel_box *x, const plot_area *p, t_pt pt);
// The channel whose square of the strip of n holds pt, or -1.
long channel_strip_hit(const plot_area *p, long n, t_pt pt);
