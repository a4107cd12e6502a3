// The record behind a view object: the box it shows, the context of the
// paint in progress and its cache of drawing layers. Owned by view_*.cpp
// (life and paint) and layers_*.cpp (the cache). Every field is guarded by
// views_mutex() (internal.h); drawing on the contexts happens outside it,
// on the one thread that paints the view. host/api/ only.
#pragma once

#include "api/graphics/graphics_context.h"
#include "api/graphics/view_registry.h"
#include "api/objects/object_records.h"

#include <map>

namespace hostra {

struct LayerCache {
    backend::Surface *surface = nullptr; // owned; NULL until first built
    int width = 0, height = 0;           // of surface
    bool valid = false;
    t_jgraphics *building = nullptr; // owned; between start and end of a rebuild
    bool invalidated_while_building = false;
    long rebuilds = 0; // times jbox_start_layer returned a context
};

// A view is a host object of the internal class "patcherview"; the
// t_object * handed out is &ob, and view_lookup maps it back.
struct ViewRecord {
    t_object ob{};
    t_object *box = nullptr;              // NULL once the box is freed
    t_jgraphics *paint_context = nullptr; // not owned; set while view_paint runs
    // The surface the last paint drew on, kept for the next paint of the
    // same size (owned; NULL while a paint has it out).
    backend::Surface *canvas = nullptr;
    int canvas_width = 0, canvas_height = 0;
    std::map<t_symbol *, LayerCache> layers;
};

// The view record behind view when it is a live view, else NULL. Caller
// holds views_mutex().
ViewRecord *view_lookup(t_object *view);

// Releases a cache entry's surface and context.
void layer_release(LayerCache &layer);

} // namespace hostra
