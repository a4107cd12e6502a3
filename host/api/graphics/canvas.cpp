// Canvases: a backend surface with one drawing context kept for its life,
// for host-side programs that draw frames through the drawing interface
// (the window). A canvas is used by one thread at a time.
#include "api/graphics/graphics_context.h"
#include "api/graphics/trace_drawing.h"

#include <new>

// Pairs a surface with the context that draws on it and passes the work to the backend.
// canvas_context makes the context on the first request and returns the same one afterwards, so
// its matrix, clip and source carry over between frames. Pictures are copied in and out, and
// canvas_paint draws one canvas into another context.
struct hostra::Canvas {
    backend::Surface *surface = nullptr; // owned
    t_jgraphics *context = nullptr;      // owned, made on first use
    int width = 0, height = 0;
};

namespace hostra {

Canvas *canvas_new(int w, int h)
{
    auto *c = new (std::nothrow) Canvas;
    if (!c)
        return nullptr;
    // The stored sides are the ones the surface is made with, so canvas_width and canvas_height
    // report its real size.
    c->width = surface_side(w);
    c->height = surface_side(h);
    c->surface = backend::surface_new(c->width, c->height);
    if (!c->surface) {
        delete c;
        return nullptr;
    }
    return c;
}

Canvas *canvas_from_picture(const Picture &pic)
{
    // surface_load reads width * 4 bytes from each row without checking, so a picture 100 wide
    // needs a stride of at least 400 and pixels for every row.
    if (pic.width <= 0 || pic.height <= 0 || pic.stride < pic.width * 4 ||
        pic.pixels.size() < (size_t)pic.stride * (size_t)pic.height)
        return nullptr;
    Canvas *c = canvas_new(pic.width, pic.height);
    if (c)
        backend::surface_load(c->surface, pic);
    return c;
}

void canvas_free(Canvas *c)
{
    if (!c)
        return;
    backend::context_free(c->context);
    backend::surface_free(c->surface);
    delete c;
}

int canvas_width(const Canvas *c) { return c ? c->width : 0; }
int canvas_height(const Canvas *c) { return c ? c->height : 0; }

t_jgraphics *canvas_context(Canvas *c)
{
    if (!c)
        return nullptr;
    if (!c->context)
        c->context = backend::context_new(c->surface);
    return c->context;
}

void canvas_clear(Canvas *c)
{
    // Writes the pixels directly, so the context's clip does not limit it and its state stays.
    if (c)
        backend::surface_clear(c->surface);
}

bool canvas_picture(Canvas *c, Picture *out)
{
    if (!c || !out)
        return false;
    backend::surface_flush(c->surface);
    return backend::surface_picture(c->surface, out);
}

void canvas_paint(t_jgraphics *g, Canvas *c, double x, double y)
{
    if (!g || !c)
        return;
    trace_call("canvas_paint", {x, y});
    if (!jgraphics_usable(g) || !all_finite({x, y}))
        return;
    // Finishes pending drawing on the source canvas before its pixels are read.
    backend::surface_flush(c->surface);
    backend::paint_surface(g, c->surface, x, y);
}

void text_measure(t_jfont *f, const char *utf8, double *width, double *height)
{
    // The backend writes through both pointers unchecked, so locals stand in when the caller
    // passes null for either.
    double w = 0, h = 0;
    backend::text_size(f, utf8, &w, &h);
    if (width)
        *width = w;
    if (height)
        *height = h;
}

} // namespace hostra
