// Painting a view: a fresh ARGB32 surface of the box's size, the box's
// "paint" routine called with the view's context set, and the pixels
// copied out. The paint runs on the calling thread without views_mutex()
// held, since the box calls back into the layer functions.
#include "view_record.h"

#include <hostra/graphics.h>

#include <cstring>

namespace hostra {

bool view_paint(t_object *view, Picture *out)
{
    if (!out)
        return false;
    t_object *box = nullptr;
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        ViewRecord *v = view_lookup(view);
        if (!v || !v->box || v->paint_context)
            return false; // unknown view, box gone, or a paint already running
        box = v->box;
    }
    t_rect r = box_get_rect(box);
    int w = surface_side(r.width), h = surface_side(r.height);
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return false;
    }
    t_jgraphics *g = jgraphics_create_for_surface(surface);
    if (!g) {
        cairo_surface_destroy(surface);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        if (ViewRecord *v = view_lookup(view))
            v->paint_context = g;
    }
    using paint_fn = void (*)(void *, t_object *);
    if (method m = object_getmethod(box, gensym("paint")))
        reinterpret_cast<paint_fn>(reinterpret_cast<void (*)()>(m))(box, view);
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        if (ViewRecord *v = view_lookup(view))
            v->paint_context = nullptr;
    }
    jgraphics_destroy(g);
    cairo_surface_flush(surface);
    out->width = w;
    out->height = h;
    out->stride = cairo_image_surface_get_stride(surface);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    out->pixels.assign(data, data + (size_t)out->stride * h);
    cairo_surface_destroy(surface);
    return true;
}

} // namespace hostra

using namespace hostra;

t_jgraphics *patcherview_get_jgraphics(t_object *view)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = view_lookup(view);
    return v ? v->paint_context : nullptr;
}

// One geometry per box in this host: every view shows the box rectangle.
t_err jbox_get_rect_for_view(t_object *b, t_object *view, t_rect *r)
{
    (void)view;
    if (!b || !r || !box_record(b))
        return ERR_INVALID_PTR;
    *r = box_get_rect(b);
    return ERR_NONE;
}
