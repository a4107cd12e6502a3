// A summary of the displayed channel for the hover: per pixel column of the
// plot, the lowest and highest plot y of the points lying in it, so that a
// hover where no point is drawn is told so without walking the points of
// the columns under the pointer. Owned by the box; mutex held for all calls.
#pragma once

#include "geometry/geometry.h"

// Lists shorter than this are walked as they are: the walk costs less
// than keeping the summary.
#define POINT_COLUMNS_MIN_POINTS 256

// Non-zero when no point of slot's list has a hit square holding pt (box
// coordinates), so that hit_test_point would find nothing there. Zero means
// the points must be looked at. Builds the summary when it is missing or
// was made for another list, size or plot area.
int point_columns_rule_out(envel_box *x, const channel_slot *slot, const plot_area *p, t_pt pt);
// Marks the summary out of date; every change to a list or its points
// calls this before the mutex is released.
void point_columns_forget(envel_box *x);
// Frees the summary (box free).
void point_columns_free(envel_box *x);
