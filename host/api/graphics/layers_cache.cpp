// Cached drawing layers, per view and keyed by layer name: invalidate,
// rebuild (start/end) and paint. Invalidation may come from any thread; the
// rebuild and the paint run on the thread painting the view. The cache is
// guarded by views_mutex(); a rebuild draws outside it, and painting a
// finished layer onto the view happens under it, as the cache owns the
// layer's surface.
#include "api/graphics/view_record.h"

#include "api/graphics/trace_drawing.h"
#include "api/system/host_record.h"

#include <hostra/graphics.h>

namespace hostra {
namespace {

void invalidate(LayerCache &layer)
{
    layer.valid = false;
    if (layer.building)
        layer.invalidated_while_building = true;
}

// The view when it is live and shows box b; else NULL. Caller holds the lock.
ViewRecord *view_of_box(t_object *b, t_object *view)
{
    ViewRecord *v = view_lookup(view);
    return v && b && v->box == b ? v : nullptr;
}

} // namespace
} // namespace hostra

using namespace hostra;

// Reports once per call, also when no view has the layer yet: the box
// asked for the layer to be drawn again either way.
t_err jbox_invalidate_layer(t_object *b, t_object *view, t_symbol *name)
{
    if (!b || !name)
        return ERR_INVALID_PTR;
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        if (view) {
            if (ViewRecord *v = view_of_box(b, view)) {
                auto it = v->layers.find(name);
                if (it != v->layers.end())
                    invalidate(it->second);
            }
        } else if (BoxRecord *rec = box_record(b)) {
            for (t_object *each : rec->views) {
                ViewRecord *v = view_lookup(each);
                if (!v)
                    continue;
                auto it = v->layers.find(name);
                if (it != v->layers.end())
                    invalidate(it->second);
            }
        }
    }
    trace_call_word("layer_invalidate", name->s_name);
    report_invalidate(b, name);
    return ERR_NONE;
}

// Traced as "layer_start NAME W H" when it gives a context and as
// "layer_cached NAME W H" when the cached layer is still valid.
static t_jgraphics *start_layer(t_object *b, t_object *view, t_symbol *name, double w, double h)
{
    int width = surface_side(w), height = surface_side(h);
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = view_of_box(b, view);
    if (!v)
        return nullptr;
    LayerCache &layer = v->layers[name];
    if (layer.valid && !layer.building && layer.width == width && layer.height == height) {
        trace_call_word("layer_cached", name->s_name, {w, h});
        return nullptr;
    }
    layer_release(layer);
    backend::Surface *surface = backend::surface_new(width, height);
    if (!surface)
        return nullptr;
    t_jgraphics *g = backend::context_new(surface);
    if (!g) {
        backend::surface_free(surface);
        return nullptr;
    }
    layer.surface = surface;
    layer.width = width;
    layer.height = height;
    layer.building = g;
    layer.invalidated_while_building = false;
    layer.rebuilds++;
    trace_call_word("layer_start", name->s_name, {w, h});
    return g;
}

t_jgraphics *jbox_start_layer(t_object *b, t_object *view, t_symbol *name, double w, double h)
{
    if (!b || !name)
        return nullptr;
    t_jgraphics *g = start_layer(b, view, name, w, h);
    if (g)
        report_layer_start(b, name);
    return g;
}

// Without a rebuild in progress (the layer was valid) there is nothing to
// finish: ERR_NONE and the cache stays as it is.
t_err jbox_end_layer(t_object *b, t_object *view, t_symbol *name)
{
    if (!b || !name)
        return ERR_INVALID_PTR;
    std::lock_guard<std::mutex> lock(views_mutex());
    ViewRecord *v = view_of_box(b, view);
    if (!v)
        return ERR_INVALID_PTR;
    auto it = v->layers.find(name);
    if (it == v->layers.end())
        return ERR_GENERIC;
    LayerCache &layer = it->second;
    if (!layer.building)
        return ERR_NONE;
    trace_call_word("layer_end", name->s_name);
    backend::context_free(layer.building);
    layer.building = nullptr;
    backend::surface_flush(layer.surface);
    layer.valid = !layer.invalidated_while_building;
    layer.invalidated_while_building = false;
    return ERR_NONE;
}

// Paints the last finished surface of the layer, even when it was
// invalidated since (the next paint rebuilds it). ERR_GENERIC when the view
// is not painting or the layer has never been finished.
t_err jbox_paint_layer(t_object *b, t_object *view, t_symbol *name, double x, double y)
{
    if (!b || !name)
        return ERR_INVALID_PTR;
    t_jgraphics *g = nullptr;
    {
        std::lock_guard<std::mutex> lock(views_mutex());
        ViewRecord *v = view_of_box(b, view);
        if (!v)
            return ERR_INVALID_PTR;
        auto it = v->layers.find(name);
        g = v->paint_context;
        if (!g || it == v->layers.end() || !it->second.surface || it->second.building)
            return ERR_GENERIC;
        trace_call_word("layer_paint", name->s_name, {x, y});
        if (jgraphics_usable(g) && all_finite({x, y}))
            backend::paint_surface(g, it->second.surface, x, y);
    }
    return ERR_NONE;
}
