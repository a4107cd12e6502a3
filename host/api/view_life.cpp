// Views: host objects that show one box, created and freed by the runner,
// the window or tests. A view registers itself in its box's views list and
// owns its layer cache. Any thread may look a view up; view_new, view_free
// and views_forget_box run on the main thread.
#include "view_record.h"

#include <new>

namespace hostra {
namespace {

// The live views, so that a stale or foreign pointer is never taken for
// one. Guarded by views_mutex().
std::map<t_object *, ViewRecord *> &live_views()
{
    static std::map<t_object *, ViewRecord *> views;
    return views;
}

// The internal class of view objects; it has no methods.
t_class *view_class()
{
    return internal_class("patcherview", sizeof(ViewRecord), nullptr);
}

void unlink_from_box(ViewRecord *v)
{
    if (!v->box)
        return;
    if (BoxRecord *b = box_record(v->box)) {
        auto &list = b->views;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (*it == &v->ob) {
                list.erase(it);
                break;
            }
        }
    }
    v->box = nullptr;
}

} // namespace

std::mutex &views_mutex()
{
    static std::mutex m;
    return m;
}

ViewRecord *view_lookup(t_object *view)
{
    auto it = live_views().find(view);
    return it == live_views().end() ? nullptr : it->second;
}

void layer_release(LayerCache &layer)
{
    jgraphics_destroy(layer.building);
    layer.building = nullptr;
    if (layer.surface)
        cairo_surface_destroy(layer.surface);
    layer.surface = nullptr;
    layer.valid = false;
}

t_object *view_new(t_object *box)
{
    t_class *c = view_class();
    if (!c)
        return nullptr;
    std::lock_guard<std::mutex> lock(views_mutex());
    BoxRecord *b = box_record(box);
    if (!b)
        return nullptr;
    auto *v = new (std::nothrow) ViewRecord;
    if (!v)
        return nullptr;
    v->ob.o_class = c;
    v->box = box;
    b->views.push_back(&v->ob);
    live_views()[&v->ob] = v;
    return &v->ob;
}

void view_free(t_object *view)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = view_lookup(view);
    if (!v)
        return;
    live_views().erase(view);
    unlink_from_box(v);
    for (auto &entry : v->layers)
        layer_release(entry.second);
    delete v;
}

void views_forget_box(t_object *box)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    for (auto &[object, v] : live_views()) {
        (void)object;
        if (v->box != box)
            continue;
        unlink_from_box(v);
        for (auto &entry : v->layers)
            layer_release(entry.second);
        v->layers.clear();
    }
}

long view_layer_rebuilds(t_object *view, t_symbol *layer)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = view_lookup(view);
    if (!v)
        return 0;
    auto it = v->layers.find(layer);
    return it == v->layers.end() ? 0 : it->second.rebuilds;
}

} // namespace hostra
