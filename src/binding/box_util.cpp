// Small routines every folder uses on an instance: the change notices, the
// lock, and channel access. Notices and redraws are sent without mutex.
#include "binding/box_symbols.h"
#include "binding/envel_box.h"

void envel_notify_modified(envel_box *x)
{
    // A mouse press on the UI thread sets the flag under mutex while
    // messages may arrive on another thread: read it under mutex too.
    envel_lock(x);
    char suppressed = x->notify_suppressed;
    envel_unlock(x);
    if (!suppressed)
        object_notify(x, envel_common->s_modified, NULL);
}

void envel_touch_state(envel_box *x)
{
    object_attr_touch(x, envel_boxsym.domain);
    object_attr_touch(x, envel_boxsym.range);
    object_attr_touch(x, envel_boxsym.mode);
}

void envel_invalidate(envel_box *x, int grid_too)
{
    jbox_invalidate_layer((t_object *)x, NULL, envel_sym.point_layer);
    if (grid_too)
        jbox_invalidate_layer((t_object *)x, NULL, envel_sym.grid_layer);
    jbox_redraw(&x->ob);
}

void envel_lock(envel_box *x)
{
    if (x->mutex)
        systhread_mutex_lock(x->mutex);
}

void envel_unlock(envel_box *x)
{
    if (x->mutex)
        systhread_mutex_unlock(x->mutex);
}

t_linklist *envel_points(envel_box *x, long ch)
{
    return x->channels[ch].points;
}

int envel_channel_valid(envel_box *x, long ch)
{
    return x->channels && ch >= 0 && ch < x->chans;
}

void envel_output_channel(envel_box *x, long ch)
{
    if (x->channel_outlet)
        outlet_int(x->channel_outlet, (t_atom_long)ch + 1);
}
