// Painting a view: a clear surface of the box's size, the box's "paint"
// routine called with the view's context set, and the pixels copied out.
// The surface is kept for the next paint of the same size, so a view
// repainted often does not allocate and fault in its pixels every time.
// The paint runs on the calling thread without views_mutex() held, since
// the box calls back into the layer functions.
#include "api/graphics/view_record.h"

#include <hostra/graphics.h>

#include <cstring>
#include <utility>

namespace hostra {

bool view_paint(t_object *view, Picture *out)
{
    if (!out)
        return false;
    t_object *box = nullptr;
    backend::Surface *kept = nullptr;
    int kept_w = 0, kept_h = 0;
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        ViewRecord *v = view_lookup(view);
        if (!v || !v->box || v->paint_context)
            return false; // unknown view, box gone, or a paint already running
        box = v->box;
        std::swap(kept, v->canvas);
        kept_w = v->canvas_width;
        kept_h = v->canvas_height;
    }
    t_rect r = box_get_rect(box);
    int w = surface_side(r.width), h = surface_side(r.height);
    backend::Surface *surface = kept;
    if (surface && kept_w == w && kept_h == h) {
        backend::surface_clear(surface);
    } else {
        backend::surface_free(kept);
        surface = backend::surface_new(w, h);
    }
    if (!surface)
        return false;
    t_jgraphics *g = backend::context_new(surface);
    if (!g) {
        backend::surface_free(surface);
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
    backend::context_free(g);
    bool painted = backend::surface_picture(surface, out);
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        ViewRecord *v = view_lookup(view);
        if (v && v->box && !v->canvas) {
            v->canvas = surface;
            v->canvas_width = w;
            v->canvas_height = h;
            surface = nullptr;
        }
    }
    backend::surface_free(surface);
    return painted;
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
