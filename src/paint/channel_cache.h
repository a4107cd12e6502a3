// The cached picture of the channels drawn behind the displayed one in an
// nx.envel ("channels_layer"), so that an edit, hover or drag of the
// displayed channel redraws that channel alone. Only paint.cpp calls it, on
// the user-interface thread during paint.
#pragma once

#include "binding/envel_box.h"
#include "geometry/geometry.h"

// Channels behind the displayed one holding more points than this together
// are drawn into their own cached layer; fewer are cheaper to draw again.
#define CACHED_CHANNEL_POINTS 4096

// Non-zero when the channels other than shown hold more than
// CACHED_CHANNEL_POINTS points.
int channels_worth_caching(envel_box *x, long chans, long shown);

// A hash of everything the channels other than shown draw from: their
// points, colours and opacities, the drawing attributes, the plot area, the
// background and the mouse state they see. Equal signatures draw equal
// pictures.
uint64_t channels_signature(envel_box *x, const plot_area *p, const t_jrgba *bg, long chans,
                            long shown, long hovered);
