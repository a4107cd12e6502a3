// The chans attribute setter of nx.envel: resizes the channel array under
// the lock, then repaints both layers. No modified notice: the count is an
// attribute, and the host announces attribute changes itself.
#include "channels/channels.h"
#include "channels/channel_array.h"
#include "model/change_rule.h"
#include "mouse/point_columns.h"

t_err envel_chans_set(envel_box *x, t_object *attr, long argc, t_atom *argv)
{
    (void)attr;
    if (argc < 1 || !argv || !envel_is_number(argv))
        return ERR_NONE;
    t_atom_long n = atom_getlong(argv);
    if (n < 1 || n > ENVEL_MAX_CHANS)
        return ERR_NONE;
    envel_lock(x);
    int changed = n != x->envelope.chans && envel_channels_resize(x, (long)n) == 0;
    if (changed)
        point_columns_forget(x); // before another thread may hover
    envel_unlock(x);
    if (changed)
        envel_invalidate(x, 1);
    return ERR_NONE;
}
