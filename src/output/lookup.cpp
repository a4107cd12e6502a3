// Value lookup: the y of one channel's envelope at a given x, sent on the
// float outlet (after the channel number in nx.envel). Handlers lock mutex
// themselves and send only after releasing it.
#include "output/output.h"

#include "model/change_rule.h"
#include "output/segment.h"

void envel_lookup(envel_box *x, t_atom_long ch, double value)
{
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    t_atom_long count = linklist_getsize(points);
    if (x->attr.mode == ENVEL_MODE_CURVE && count == 0) {
        envel_unlock(x);
        return;
    }
    // The first point strictly right of value: a value on a point's x
    // answers that point's y (the last one's where several share it). The
    // painter's window starts at the first point at or after its edge
    // instead: each rule is what its own output is checked against (values
    // here, pixels there), so they are not made one.
    envelpair *after = NULL;
    t_atom_long index = channel_first_after(envel_channel(x, ch), value, &after);
    double y = 0; // an empty list in line mode answers 0
    if (after && index > 0) {
        envelpair *before = (envelpair *)linklist_getindex(points, index - 1);
        y = segment_value(before->x, before->y, after->x, after->y, after->curve, value,
                          x->attr.mode, x->attr.classic_curve);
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
    long ch = x->mouse.dragging ? -1 : envel_display_channel(x);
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
    // The first atom read as a float: a symbol gives x 0.
    envel_lookup(x, ch, atom_getfloat(argv));
}
