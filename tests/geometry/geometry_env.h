// Test helpers for the geometry tests: one host record with the module's
// classes registered (points are host objects), a plain box record filled
// field by field, and point lists built directly. Main thread only.
#pragma once

#include "support/module_env.h"

#include "binding/envel_box.h"
#include "model/envelpair.h"
#include "geometry/geometry.h"

#include <initializer_list>
#include <utility>

namespace geometry_test {

// An envel record with the attribute defaults that matter to geometry.
inline envel_box default_box()
{
    envel_box x{};
    x.attr.pointsize = 2.5;
    x.attr.pointalign = 0;
    x.attr.legend = 1;
    x.attr.domain = 1000;
    x.attr.range[0] = 0;
    x.attr.range[1] = 1;
    x.attr.zoom_x[0] = 0;
    x.attr.zoom_x[1] = 1;
    x.attr.zoom_y[0] = 0;
    x.attr.zoom_y[1] = 1;
    x.attr.linethickness = 1;
    x.envelope.chans = 1;
    return x;
}

// A point list owning its points; free with object_free.
inline t_linklist *make_points(std::initializer_list<std::pair<double, double>> xy)
{
    t_linklist *list = linklist_new();
    for (auto [px, py] : xy) {
        linklist_append(list, envelpair_make_values(px, py, 0));
    }
    return list;
}

// A channel over list, marked ordered exactly when its points are.
inline channel_slot channel_of(t_linklist *list)
{
    channel_slot slot;
    channel_slot_init(&slot, list);
    slot.ordered = (char)channel_is_ordered(list);
    return slot;
}

inline envelpair *point_at(t_linklist *list, long i)
{
    return (envelpair *)linklist_getindex(list, i);
}

} // namespace geometry_test
