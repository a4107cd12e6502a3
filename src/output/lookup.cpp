// Value lookup: the y of one channel's envelope at a given x, sent on the
// float outlet (after the channel number in nx.envel). Handlers lock mutex
// themselves and send only after releasing it.
#include "output/output.h"

#include "model/change_rule.h"
#include "output/segment.h"

// Index of the first point whose x is strictly greater than value, or -1.
// An ordered list is searched by halves (linklist_getindex is constant time
// on the host's array-backed list); a list that an edit may have left out of
// order is scanned from the front, which is what defines the answer. Both
// give the same index on an ordered list. Caller holds mutex.
static t_atom_long first_point_after(envel_box *x, t_linklist *points, double value,
                                     envelpair **found)
{
    if (!x->ordered) {
        return linklist_findfirst(points, (void **)found, point_x_greater, &value);
    }
    t_atom_long low = 0;
    t_atom_long high = linklist_getsize(points);
    while (low < high) {
        t_atom_long middle = low + (high - low) / 2;
        envelpair *p = (envelpair *)linklist_getindex(points, middle);
        if (p->x > value) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    if (low >= linklist_getsize(points)) {
        *found = NULL;
        return -1;
    }
    *found = (envelpair *)linklist_getindex(points, low);
    return low;
}

void envel_lookup(envel_box *x, t_atom_long ch, double value)
{
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    t_atom_long count = linklist_getsize(points);
    if (x->mode == 1 && count == 0) {
        envel_unlock(x);
        return;
    }
    envelpair *after = NULL;
    t_atom_long index = first_point_after(x, points, value, &after);
    double y = 0; // an empty list in line mode answers 0
    if (after && index > 0) {
        envelpair *before = (envelpair *)linklist_getindex(points, index - 1);
        y = segment_value(before->x, before->y, after->x, after->y, after->curve, value, x->mode,
                          x->classic_curve);
    } else if (after) {
        y = after->y;
    } else if (count > 0) {
        y = ((envelpair *)linklist_getindex(points, count - 1))->y;
    }
    envel_unlock(x);

    envel_output_channel(x, ch);
    outlet_float(x->float_outlet, y);
}

// The displayed channel, or -1 while a drag changes the value under the
// mouse (answer after the drag). Both fields are written under mutex by the
// mouse thread.
static long lookup_channel(envel_box *x)
{
    envel_lock(x);
    long ch = x->dragging ? -1 : envel_display_channel(x);
    envel_unlock(x);
    return ch;
}

void envel_float(envel_box *x, double f)
{
    long ch = lookup_channel(x);
    if (ch >= 0)
        envel_lookup(x, ch, f);
}

void envel_int(envel_box *x, t_atom_long n)
{
    long ch = lookup_channel(x);
    if (ch >= 0)
        envel_lookup(x, ch, (double)n);
}

void envel_target_float(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    if (argc < 1 || !argv) {
        return;
    }
    // A number only, as the plain message's typed argument; a symbol is not 0.
    if (!envel_is_number(argv)) {
        return;
    }
    envel_lookup(x, ch, atom_getfloat(argv));
}
