// The box's coordinate model, shared by the mouse handlers and the painter:
// the plot area inside the box, the value <-> pixel mapping, grid snapping,
// drag limits and hit tests. Pure routines over numbers and box fields; the
// ones that take a point list expect the caller to hold mutex. Any thread.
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

// P for a box rectangle of width w and height h.
void plot_area_compute(const envel_box *x, double w, double h, plot_area *p);
// P for the box rectangle the host reports for view (zero size on failure).
void plot_area_for_view(envel_box *x, t_object *view, plot_area *p);
// Non-zero when P has positive finite width and height and both value
// windows have a finite non-zero width. When it is 0 the mapping is
// undefined: paint draws the background only and the mouse edits nothing.
int geometry_plot_usable(const plot_area *p);

// Value -> pixel in box coordinates (y downwards). No clamping.
double value_to_px(const plot_area *p, double v);
double value_to_py(const plot_area *p, double u);
// Pixel -> value. No clamping.
double px_to_value(const plot_area *p, double px);
double py_to_value(const plot_area *p, double py);
// Value -> plot coordinates: relative to P's left edge and bottom, y upwards.
double value_to_plot_x(const plot_area *p, double v);
double value_to_plot_y(const plot_area *p, double u);

// The position moved onto P's border when it lies outside.
t_pt clamp_to_plot(const plot_area *p, t_pt pt);
// Grid snapping of mouse values; unchanged when the axis is not snapped.
double snap_x(const envel_box *x, double v);
double snap_y(const envel_box *x, double u);
// u limited to the range lo ... hi (NaN gives lo).
double clamp_y(const envel_box *x, double u);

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

// Inclusive x limits for dragging active (a point of points): its list
// neighbours on an ordered list, 0 to domain on one out of order. The high
// bound is never below the low one, and the low one never below 0.
void drag_bounds(const envel_box *x, t_linklist *points, envelpair *active, double *low,
                 double *high);
// A candidate x held within drag_bounds (NaN gives the low bound).
double drag_clamp_x(double candidate, double low, double high);

// The index range [start, end) the painter draws for points: searched by
// halves on an ordered list, the whole list on one out of order.
void visible_window(const plot_area *p, const channel_slot *slot, long *start, long *end);
