// Views for a host built without drawing (HOSTRA_GRAPHICS off, e.g. the
// Windows build): views exist and follow their box as usual, but painting
// calls no paint routine and gives an empty picture of the box's size, and
// no view ever has a drawing context. Guarded by views_mutex(); view_new,
// view_free and views_forget_box run on the main thread.
#include "api/graphics/view_registry.h"

#include <cmath>

namespace hostra {
namespace {

struct NoDrawingView {
    t_object ob{};
    t_object *box = nullptr; // NULL once the box is freed
};

// Largest side of a picture, as with the drawing backend.
constexpr int kMaxPictureSide = 8192;

int picture_side(double size)
{
    if (!(size >= 1.0)) // NaN too
        return 1;
    if (size >= kMaxPictureSide)
        return kMaxPictureSide;
    return (int)std::ceil(size);
}

ViewRegistry<NoDrawingView> &live_views()
{
    static ViewRegistry<NoDrawingView> views;
    return views;
}

NoDrawingView *lookup(t_object *view) { return live_views().lookup(view); }

t_class *view_class() { return internal_class("patcherview", sizeof(NoDrawingView), nullptr); }

} // namespace

t_object *view_new(t_object *box)
{
    t_class *c = view_class();
    if (!c)
        return nullptr;
    std::lock_guard<std::mutex> lock(views_mutex());
    NoDrawingView *v = live_views().add(box, c);
    return v ? &v->ob : nullptr;
}

void view_free(t_object *view)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    delete live_views().take(view);
}

void views_forget_box(t_object *box)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    live_views().forget_box(box, [](NoDrawingView *) {});
}

// No layer is ever built without drawing.
long view_layer_rebuilds(t_object *view, t_symbol *layer)
{
    (void)view;
    (void)layer;
    return 0;
}

// The picture is transparent black: nothing is drawn, so the box's paint
// routine is not called either.
bool view_paint(t_object *view, Picture *out)
{
    if (!out)
        return false;
    t_object *box = nullptr;
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        NoDrawingView *v = lookup(view);
        if (!v || !v->box)
            return false;
        box = v->box;
    }
    t_rect r = box_get_rect(box);
    out->width = picture_side(r.width);
    out->height = picture_side(r.height);
    out->stride = out->width * 4;
    out->pixels.assign((size_t)out->stride * (size_t)out->height, 0);
    return true;
}

} // namespace hostra

using namespace hostra;

t_jgraphics *patcherview_get_jgraphics(t_object *view)
{
    (void)view;
    return nullptr;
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
