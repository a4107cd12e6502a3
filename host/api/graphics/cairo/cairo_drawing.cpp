// The cairo backend of the drawing interface: image surfaces and contexts,
// paths, strokes, fills, gradients and painting one surface onto another.
// Called by the graphics_*, layers and view files with usable contexts and
// finite arguments (graphics_context.h).
#include "api/graphics/cairo/cairo_context.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hostra::backend {
namespace {

// Most calls go straight to cairo, which keeps the matrix, source, line width, clip and current
// path inside the context, so each call acts on what earlier ones left there. surface_new makes
// the image and context_new a context drawing on it. The routines that touch pixel memory flush
// the surface first, and those that write it mark it dirty afterwards. stroke, fill and clip use
// up the current path, while fill_rectangle and paint_surface leave it as it was.
constexpr double kFullTurn = 6.283185307179586;

} // namespace

Surface *surface_new(int w, int h)
{
    // cairo reports failure through a surface in an error state, not a null pointer, so the status
    // is what has to be tested.
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    Surface *s = new (std::nothrow) Surface;
    // No Surface owns the image yet, so it has to be released here.
    if (!s) {
        cairo_surface_destroy(image);
        return nullptr;
    }
    s->surface = image;
    return s;
}

void surface_free(Surface *s)
{
    if (!s)
        return;
    cairo_surface_destroy(s->surface);
    delete s;
}

void surface_clear(Surface *s)
{
    if (!s)
        return;
    cairo_surface_flush(s->surface);
    unsigned char *data = cairo_image_surface_get_data(s->surface);
    // The whole stride is zeroed, row padding included; zero in premultiplied ARGB32 is fully
    // transparent.
    if (data)
        memset(data, 0,
               (size_t)cairo_image_surface_get_stride(s->surface) *
                   (size_t)cairo_image_surface_get_height(s->surface));
    // Tells cairo the memory changed behind its back, so that it drops anything it cached from the
    // old pixels.
    cairo_surface_mark_dirty(s->surface);
}

void surface_flush(Surface *s)
{
    if (s)
        cairo_surface_flush(s->surface);
}

void surface_load(Surface *s, const Picture &pic)
{
    cairo_surface_flush(s->surface);
    unsigned char *data = cairo_image_surface_get_data(s->surface);
    int stride = cairo_image_surface_get_stride(s->surface);
    // Only the overlap is copied and the rest of the surface keeps its pixels: a 300 by 200
    // picture on a 256 by 256 surface gives 200 rows of 1024 bytes.
    int rows = std::min(pic.height, cairo_image_surface_get_height(s->surface));
    size_t row_bytes = (size_t)std::min(pic.width, cairo_image_surface_get_width(s->surface)) * 4;
    // Rows are copied one at a time because the two strides may differ.
    if (data)
        for (int y = 0; y < rows; y++)
            memcpy(data + (size_t)y * stride, pic.pixels.data() + (size_t)y * pic.stride,
                   row_bytes);
    cairo_surface_mark_dirty(s->surface);
}

bool surface_picture(Surface *s, Picture *out)
{
    if (!s || !out)
        return false;
    cairo_surface_flush(s->surface);
    out->width = cairo_image_surface_get_width(s->surface);
    out->height = cairo_image_surface_get_height(s->surface);
    out->stride = cairo_image_surface_get_stride(s->surface);
    const unsigned char *data = cairo_image_surface_get_data(s->surface);
    // A copy, so later drawing on the surface does not change the picture.
    out->pixels.assign(data, data + (size_t)out->stride * out->height);
    return true;
}

t_jgraphics *context_new(Surface *s)
{
    t_jgraphics *g = new (std::nothrow) t_jgraphics;
    if (!g)
        return nullptr;
    g->cr = cairo_create(s->surface); // an error context when the surface is bad
    return g;
}

void context_free(t_jgraphics *g)
{
    if (!g)
        return;
    if (g->cr)
        cairo_destroy(g->cr);
    delete g;
}

// A cairo error is sticky: after the first one the context ignores further drawing, so one status
// check covers all earlier calls.
bool context_usable(t_jgraphics *g) { return g->cr && cairo_status(g->cr) == CAIRO_STATUS_SUCCESS; }

void save(t_jgraphics *g) { cairo_save(g->cr); }
void restore(t_jgraphics *g) { cairo_restore(g->cr); }

void set_source_rgba(t_jgraphics *g, double r, double gr, double b, double a)
{
    cairo_set_source_rgba(g->cr, r, gr, b, a);
}

void set_source_linear(t_jgraphics *g, double x0, double y0, double x1, double y1,
                       const GradientStop *stops, size_t count)
{
    cairo_pattern_t *pattern = cairo_pattern_create_linear(x0, y0, x1, y1);
    for (size_t i = 0; i < count; i++)
        cairo_pattern_add_color_stop_rgba(pattern, stops[i].offset, stops[i].r, stops[i].g,
                                          stops[i].b, stops[i].a);
    // Setting a failed pattern would put the context itself in error; skipping it keeps the
    // previous source.
    if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS)
        cairo_set_source(g->cr, pattern);
    cairo_pattern_destroy(pattern); // the context keeps its own reference
}

void set_line_width(t_jgraphics *g, double width) { cairo_set_line_width(g->cr, width); }
// Narrows the existing clip and clears the path; only restoring an earlier save widens it again.
void clip(t_jgraphics *g) { cairo_clip(g->cr); }
void translate(t_jgraphics *g, double tx, double ty) { cairo_translate(g->cr, tx, ty); }
void scale(t_jgraphics *g, double sx, double sy) { cairo_scale(g->cr, sx, sy); }
void new_path(t_jgraphics *g) { cairo_new_path(g->cr); }
void move_to(t_jgraphics *g, double x, double y) { cairo_move_to(g->cr, x, y); }
void line_to(t_jgraphics *g, double x, double y) { cairo_line_to(g->cr, x, y); }
void close_path(t_jgraphics *g) { cairo_close_path(g->cr); }

void rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    cairo_rectangle(g->cr, x, y, w, h);
}

void arc(t_jgraphics *g, double xc, double yc, double radius, double a1, double a2)
{
    // A line joins any current point to the start of the arc, and cairo raises a2 by whole turns
    // until it is not below a1.
    cairo_arc(g->cr, xc, yc, radius, a1, a2);
}

// A unit circle scaled into the rectangle.
void ellipse(t_jgraphics *g, double x, double y, double w, double h)
{
    cairo_t *cr = g->cr;
    cairo_save(cr);
    // Moving before scaling puts the centre in unscaled units: x = 10 and w = 40 give centre 30
    // and scale 20, so the circle spans 10 to 50.
    cairo_translate(cr, x + w / 2, y + h / 2);
    cairo_scale(cr, w / 2, h / 2);
    // Drops the current point, or a line would run from it to the start of the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, kFullTurn);
    cairo_close_path(cr);
    // Restoring before any stroke also keeps the pen from being stretched with the circle.
    cairo_restore(cr); // the path stays, in device space
}

void stroke(t_jgraphics *g) { cairo_stroke(g->cr); }
void fill(t_jgraphics *g) { cairo_fill(g->cr); }

void fill_rectangle(t_jgraphics *g, double x, double y, double w, double h)
{
    cairo_t *cr = g->cr;
    // cairo_fill paints and then clears the whole current path, so the caller's path is set aside
    // first.
    keeping_path(cr, [&] {
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
    });
}

void paint_surface(t_jgraphics *g, Surface *s, double x, double y)
{
    // The save brings the caller's source back afterwards; x and y place the surface's top left
    // corner in user space.
    cairo_save(g->cr);
    cairo_set_source_surface(g->cr, s->surface, x, y);
    cairo_paint(g->cr);
    cairo_restore(g->cr);
}

} // namespace hostra::backend
