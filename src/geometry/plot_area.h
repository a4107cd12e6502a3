// The plot area P inside a box: where the envelope is drawn and edited,
// and the value window it shows. Shared by the mouse handlers and the
// painter; pure routines over box fields. Any thread.
#pragma once

#include "binding/envel_box.h"

// One event's or one paint's geometry, computed afresh each time.
typedef struct plot_area {
    double box_w, box_h; // box rectangle size
    double layer_h;      // box_h less the channel strip in nx.envel
    double x, y, w, h;   // the plot area P
    double bottom;       // P.y + P.h
    double hit_half;     // half side of a point's hit square: radius + 0.5

    // Value window: domain * zoom_x and lo + span * zoom_y.
    double domain;   // widened from single precision
    double zx0, zx1; // zoom_x
    double lo, hi;   // range, widened
    double span;     // hi - lo formed in single precision, then widened
    double zy0, zy1; // zoom_y
} plot_area;

// P for a box rectangle of width w and height h.
void plot_area_compute(const envel_box *x, double w, double h, plot_area *p);
// P for the box rectangle the host reports for view (zero size on failure).
void plot_area_for_view(envel_box *x, t_object *view, plot_area *p);
// Non-zero when P has positive finite width and height and both value
// windows have a finite non-zero width. When it is 0 the mapping is
// undefined: paint draws the background only and the mouse edits nothing.
int geometry_plot_usable(const plot_area *p);
