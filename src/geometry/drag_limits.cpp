// The x limits of a dragged point.
#include "geometry/drag_limits.h"

#include "model/envelpair.h"

void drag_bounds(const envel_box *x, t_linklist *points, envelpair *active, double *low,
                 double *high)
{
    double domain = x->attr.domain;
    *low = 0;
    *high = domain;
    if (!points || !active) {
        return;
    }
    t_atom_long i = linklist_objptr2index(points, active);
    if (i < 0) {
        return;
    }
    t_atom_long n = linklist_getsize(points);
    // List neighbours are x neighbours only on an ordered list; out of order
    // (after "set") the point may go anywhere in the plot, as the pointer
    // does, instead of jumping to a list neighbour far away in x.
    const channel_slot *shown = x->envelope.channels && envel_display_channel(x) < x->envelope.chans
                                    ? &x->envelope.channels[envel_display_channel(x)]
                                    : NULL;
    int ordered = shown && shown->points == points ? shown->ordered : channel_is_ordered(points);
    if (!ordered) {
        return;
    }
    envelpair *before = i > 0 ? (envelpair *)linklist_getindex(points, i - 1) : NULL;
    envelpair *after = i + 1 < n ? (envelpair *)linklist_getindex(points, i + 1) : NULL;
    envelpair *last = (envelpair *)linklist_getindex(points, n - 1);

    if (before && before->x > 0) {
        *low = before->x;
    }
    if (x->attr.mousemode == 1 && after && last) {
        // The points after the active one move with it: keep the last inside.
        *high = domain - last->x + active->x;
    } else if (after) {
        *high = after->x;
    }
    // A shrunk domain can leave the tail beyond it; never invert the bounds.
    if (!(*high >= *low)) {
        *high = *low;
    }
}

double drag_clamp_x(double candidate, double low, double high)
{
    if (!(candidate > low)) {
        return low;
    }
    return candidate < high ? candidate : high;
}
