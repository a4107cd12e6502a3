// Small drawing helpers of the window core over the host's drawing
// interface: colours as 0xRRGGBB, filled and outlined rectangles, clips and
// one-line text placed by its baseline. Main thread only.
#pragma once

#include "layout.h"

#include <hostra/graphics.h>

#include <string>

namespace hostra::tool {

// The window's text face: a monospace face at the console's size, found on
// both systems (the text falls back to the system's sans serif face).
constexpr const char *window_font_family = "DejaVu Sans Mono";

// A 0xRRGGBB colour with alpha, as the host's drawing calls take it.
t_jrgba rgb_colour(unsigned colour, double alpha = 1);
void set_rgb(t_jgraphics *g, unsigned colour, double alpha = 1);
void fill_rect(t_jgraphics *g, double x, double y, double w, double h);
// A one-pixel outline just inside the rectangle.
void outline_rect(t_jgraphics *g, double x, double y, double w, double h);
// Intersects the clip with the rectangle (undone by the caller's restore).
void clip_rect(t_jgraphics *g, double x, double y, double w, double h);
// Fills the whole clip area.
void paint_all(t_jgraphics *g);

double text_width(t_jfont *font, const std::string &text);
// Draws text on one line in colour with its baseline at y, starting at x;
// returns the x where it ends.
double draw_text(t_jgraphics *g, t_jfont *font, double x, double baseline, const std::string &text,
                 unsigned colour);

} // namespace hostra::tool
