// The box's coordinate model, shared by the mouse handlers and the painter:
// the plot area inside the box, the value <-> pixel mapping, grid snapping,
// the channel strip, hit tests, drag limits and the visible window, one
// header each; this one brings them all.
#pragma once

#include "geometry/channel_strip.h"
#include "geometry/drag_limits.h"
#include "geometry/hits.h"
#include "geometry/mapping.h"
#include "geometry/plot_area.h"
#include "geometry/snap.h"
#include "geometry/visible_window.h"
