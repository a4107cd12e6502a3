// Views: host objects that show one box, created and freed by the runner,
// the window or tests. A view registers itself in its box's views list and
// owns its layer cache. Any thread may look a view up; view_new, view_free
// and views_forget_box run on the main thread.
#include "api/graphics/view_record.h"
#include "api/graphics/view_registry.h"

namespace hostra {
namespace {

ViewRegistry<ViewRecord> &live_views()
{
    static ViewRegistry<ViewRecord> views;
    return views;
}

// The internal class of view objects; it has no methods.
t_class *view_class() { return internal_class("patcherview", sizeof(ViewRecord), nullptr); }

} // namespace

ViewRecord *view_lookup(t_object *view) { return live_views().lookup(view); }

void layer_release(LayerCache &layer)
{
    backend::context_free(layer.building);
    layer.building = nullptr;
    backend::surface_free(layer.surface);
    layer.surface = nullptr;
    layer.valid = false;
}

t_object *view_new(t_object *box)
{
    t_class *c = view_class();
    if (!c)
        return nullptr;
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = live_views().add(box, c);
    return v ? &v->ob : nullptr;
}

void view_free(t_object *view)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = live_views().take(view);
    if (!v)
        return;
    for (auto &entry : v->layers)
        layer_release(entry.second);
    backend::surface_free(v->canvas);
    delete v;
}

void views_forget_box(t_object *box)
{
    std::lock_guard<std::mutex> lock(views_mutex());
    live_views().forget_box(box, [](ViewRecord *v) {
        for (auto &entry : v->layers)
            layer_release(entry.second);
        v->layers.clear();
        backend::surface_free(v->canvas);
        v->canvas = nullptr;
    });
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
