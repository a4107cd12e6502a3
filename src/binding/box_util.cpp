// Small routines every folder uses on an instance: the attribute touches,
// the lock, and channel access.
#include "binding/envel_box.h"

void envel_touch_state(envel_box *x)
{
    object_attr_touch(x, envel_sym.domain);
    object_attr_touch(x, envel_sym.range);
    object_attr_touch(x, envel_sym.mode);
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

t_linklist *envel_points(envel_box *x, t_atom_long ch) { return x->envelope.channels[ch].points; }

// The pointer leads into the channels array itself, so it is good only as long as that array
// stands.
channel_slot *envel_channel(envel_box *x, t_atom_long ch) { return &x->envelope.channels[ch]; }

int envel_channel_valid(envel_box *x, t_atom_long ch)
{
    // The pointer is tested first because envel_free clears channels but leaves chans as it was.
    // With chans 1, only index 0 passes.
    return x->envelope.channels && ch >= 0 && ch < x->envelope.chans;
}

int envel_is_number(const t_atom *a)
{
    long type = atom_gettype(a);
    return type == A_LONG || type == A_FLOAT;
}

void envel_output_channel(envel_box *x, long ch)
{
    // Channels count from 0 inside and from 1 outside: channel 0 goes out as 1.
    if (x->channel_outlet)
        outlet_int(x->channel_outlet, (t_atom_long)ch + 1);
}
