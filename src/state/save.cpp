// jsave of both classes: the points go into the box dictionary under
// "addpoints" (line mode: x y flags) or "addpoints_with_curve" (curve mode:
// x y flags curve). Line mode writes the curves too while any point of the
// channel has one, so a box saved in line mode gets them back in curve
// mode. nx.envel keeps one dictionary per channel in an array under the
// channel key.
#include "state/state.h"

#include "state/point_atoms.h"

// Non-zero when a point of channel ch has a curve. Caller holds mutex.
static int channel_has_curves(envel_box *x, long ch)
{
    t_linklist *points = envel_points(x, ch);
    long n = channel_point_count(x, ch);
    for (long i = 0; i < n; i++)
        if (channel_point(points, i)->curve != 0.)
            return 1;
    return 0;
}

// Appends channel ch's points to d under "addpoints_with_curve" in curve
// mode or when a point has a curve, else under "addpoints". A buffer that
// cannot be had leaves the key out. Caller holds mutex.
static void save_channel(envel_box *x, long ch, t_dictionary *d)
{
    int with_curve = x->attr.mode != ENVEL_MODE_LINEAR || channel_has_curves(x, ch);
    t_symbol *key = with_curve ? envel_sym.addpoints_with_curve : envel_sym.addpoints;
    long count = channel_point_count(x, ch) * point_group_size(with_curve);
    if (count == 0) {
        dictionary_appendatoms(d, key, 0, NULL);
        return;
    }
    t_atom *atoms = (t_atom *)sysmem_newptr((size_t)count * sizeof(t_atom));
    if (!atoms)
        return;
    write_point_atoms(x, ch, with_curve, atoms);
    dictionary_appendatoms(d, key, count, atoms);
    sysmem_freeptr(atoms);
}

void envel_jsave(envel_box *x, t_dictionary *d)
{
    if (!d)
        return;
    envel_lock(x);
    if (envel_channel_valid(x, envel_display_channel(x)))
        save_channel(x, envel_display_channel(x), d);
    envel_unlock(x);
}

void nxenvel_jsave(envel_box *x, t_dictionary *d)
{
    if (!d)
        return;
    envel_lock(x);
    long chans = x->envelope.channels ? x->envelope.chans : 0;
    t_atom *array = chans > 0 ? (t_atom *)sysmem_newptrclear((size_t)chans * sizeof(t_atom)) : NULL;
    if (!array) {
        envel_unlock(x);
        return;
    }
    for (long ch = 0; ch < chans; ch++) {
        t_dictionary *channel = dictionary_new();
        // A channel whose dictionary cannot be made keeps its place with a
        // number, which the restore skips.
        if (!channel) {
            atom_setlong(array + ch, 0);
            continue;
        }
        save_channel(x, ch, channel);
        atom_setobj(array + ch, channel);
    }
    envel_unlock(x);

    // The box dictionary takes the channel dictionaries only when it stores
    // the array; otherwise they are still ours to free.
    if (dictionary_appendatoms(d, envel_common->s_chan, chans, array) != ERR_NONE) {
        for (long ch = 0; ch < chans; ch++)
            if (atom_gettype(array + ch) == A_OBJ)
                object_free(atom_getobj(array + ch));
    }
    sysmem_freeptr(array);
}
