// Drawing of channels whose points crowd pixel columns: where more points
// fall in one column than can be told apart, the line is drawn as the span
// the column covers and plain points as one disc per pixel. Only
// src/paint/ calls it, during paint, with mutex held.
#pragma once

#include "paint/draw.h"

// More consecutive points than this in one pixel column make it dense.
#define DENSE_COLUMN_POINTS 8

// Non-zero when some run of consecutive points of [start, end) holds more
// than DENSE_COLUMN_POINTS points in one pixel column.
int dense_window(const plot_area *p, t_linklist *points, long start, long end);

// Draws channel points [start, end) into g as draw_channel would, with its
// dense columns reduced: the line stroked in line at opacity (line width
// set by the caller), then the points of radius r in dot on bg.
void draw_dense_channel(envel_box *x, t_jgraphics *g, const plot_area *p, t_linklist *points,
                        long start, long end, const t_jrgba *line, double opacity, double r,
                        const t_jrgba *dot, const t_jrgba *bg);
