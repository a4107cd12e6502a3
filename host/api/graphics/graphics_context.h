// The host's drawing interface over its backend. The graphics_*, layers and
// view files keep the guards (sticky status, non-finite arguments skipped)
// and the drawing trace, and hand what is left to a backend: cairo and
// pango (cairo_*.cpp) or GDI+ on Windows (gdiplus_*.cpp), which define
// t_jgraphics and Surface. A context is used by one thread at a time.
// host/api/ only.
#pragma once

#include "api/clamp01.h"
#include "api/hostra_host.h"

#include <hostra/hostra.h>

#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <string>

namespace hostra {

// Largest side of any surface the host makes (views and layers).
constexpr int kMaxSurfaceSide = 8192;

// A surface side from a requested size: NaN and anything below 1 give 1,
// fractions round up, and sizes are limited to kMaxSurfaceSide.
int surface_side(double size);

inline bool all_finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// A colour stop of a linear gradient, components in 0..1.
struct GradientStop {
    double offset, r, g, b, a;
};

namespace backend {

// Pixels to draw on: w by h, premultiplied ARGB, transparent when new.
struct Surface;
Surface *surface_new(int w, int h); // NULL on failure
void surface_free(Surface *s);      // NULL is ignored
// Makes every pixel transparent again, as in a new surface.
void surface_clear(Surface *s);
// Makes drawing done through contexts visible in the pixels.
void surface_flush(Surface *s);
// The pixels in the host's picture layout (cairo's ARGB32: native-endian
// 0xAARRGGBB, premultiplied, rows of 4 * width bytes rounded as cairo does).
bool surface_picture(Surface *s, Picture *out);

// A context drawing on s; NULL when memory runs out. It may be unusable
// when the backend failed.
t_jgraphics *context_new(Surface *s);
void context_free(t_jgraphics *g); // NULL is ignored
bool context_usable(t_jgraphics *g);

// The drawing operations, called with a usable context and finite
// arguments; they behave as cairo's namesakes (user space, current path).
void save(t_jgraphics *g);
void restore(t_jgraphics *g);
void set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a);
// A linear gradient from (x0, y0) to (x1, y1) in user space, stops sorted
// by offset, padded beyond its ends.
void set_source_linear(t_jgraphics *g, double x0, double y0, double x1, double y1,
                       const GradientStop *stops, size_t count);
void set_line_width(t_jgraphics *g, double width); // width >= 0
void clip(t_jgraphics *g);
void translate(t_jgraphics *g, double tx, double ty);
void scale(t_jgraphics *g, double sx, double sy); // neither is 0
void new_path(t_jgraphics *g);
void move_to(t_jgraphics *g, double x, double y);
void line_to(t_jgraphics *g, double x, double y);
void close_path(t_jgraphics *g);
void rectangle(t_jgraphics *g, double x, double y, double w, double h);
// a2 - a1 at most one full turn; radius >= 0.
void arc(t_jgraphics *g, double xc, double yc, double radius, double a1, double a2);
// A closed ellipse in its own sub-path; w and h are not 0.
void ellipse(t_jgraphics *g, double x, double y, double w, double h);
void stroke(t_jgraphics *g);
void fill(t_jgraphics *g);
// Fills the rectangle with the source; the current path stays.
void fill_rectangle(t_jgraphics *g, double x, double y, double w, double h);
// Paints s with its top-left corner at user-space (x, y).
void paint_surface(t_jgraphics *g, Surface *s, double x, double y);
// Copies pic's pixels (same size as s) into s.
void surface_load(Surface *s, const Picture &pic);
// The size of utf8 in font f on one line, in pixels.
void text_size(t_jfont *f, const char *utf8, double *width, double *height);

} // namespace backend

// Traces a text layout's draw ("textlayout_draw", the text, its box) and
// says whether it draws anything: a usable context, some text and a finite
// box with area. Both backends' jtextlayout_draw start with it.
bool text_draw_begins(t_jgraphics *g, const std::string &text, double x, double y, double w,
                      double h);

// True when g can draw: not NULL and its backend has no error.
inline bool jgraphics_usable(t_jgraphics *g) { return g && backend::context_usable(g); }

} // namespace hostra
