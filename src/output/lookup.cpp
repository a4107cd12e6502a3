// Value lookup: the y of one channel's envelope at a given x, sent on the
// float outlet (after the channel number in nx.envel). Handlers lock mutex
// themselves and send only after releasing it.
#include "output/output.h"

#include "model/change_rule.h"
#include "output/segment.h"
#include "output/x_index.h"

// Channel ch's value at value into *y; 0 when nothing is sent (no such
// channel, or an empty one in curve mode). Caller holds mutex.
static int value_at(envel_box *x, t_atom_long ch, double value, double *y)
{
    t_linklist *points = envel_channel_valid(x, ch) ? envel_points(x, ch) : NULL;
    if (!points)
        return 0;
    t_atom_long count = linklist_getsize(points);
    if (x->attr.mode == ENVEL_MODE_CURVE && count == 0)
        return 0;
    // The first point strictly right of value: a value on a point's x
    // answers that point's y (the last one's where several share it). The
    // painter's window starts at the first point at or after its edge
    // instead: each rule is what its own output is checked against (values
    // here, pixels there), so they are not made one.
    envelpair *after = NULL;
    t_atom_long index = x_index_first_after(x, envel_channel(x, ch), value, &after);
    *y = 0; // an empty list in line mode answers 0
    if (after && index > 0) {
        envelpair *before = (envelpair *)linklist_getindex(points, index - 1);
        *y = segment_value(before->x, before->y, after->x, after->y, after->curve, value,
                           x->attr.mode, x->attr.classic_curve);
    } else if (after) {
        *y = after->y;
    } else if (count > 0) {
        *y = ((envelpair *)linklist_getindex(points, count - 1))->y;
    }
    return 1;
}

static void send_value(envel_box *x, t_atom_long ch, double y)
{
    envel_output_channel(x, ch);
    outlet_float(x->float_outlet, y);
}

void envel_lookup(envel_box *x, t_atom_long ch, double value)
{
    double y;
    envel_lock(x);
    int answered = value_at(x, ch, value, &y);
    envel_unlock(x);
    if (answered)
        send_value(x, ch, y);
}

// The displayed channel's value, unless a drag changes the value under the
// mouse (answer after the drag); one hold of mutex, under which the mouse
// thread writes both fields.
static void lookup_displayed(envel_box *x, double value)
{
    double y;
    envel_lock(x);
    long ch = envel_display_channel(x);
    int answered = !x->mouse.dragging && value_at(x, ch, value, &y);
    envel_unlock(x);
    if (answered)
        send_value(x, ch, y);
}

void envel_float(envel_box *x, double f) { lookup_displayed(x, f); }

void envel_int(envel_box *x, t_atom_long n) { lookup_displayed(x, (double)n); }

void envel_target_float(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    if (argc < 1 || !argv) {
        return;
    }
    // The first atom read as a float: a symbol gives x 0.
    envel_lookup(x, ch, atom_getfloat(argv));
}
