// Value <-> pixel mapping within P, and a position held on P's border.
// Pure routines over numbers; any thread.
#pragma once

#include "geometry/plot_area.h"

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
