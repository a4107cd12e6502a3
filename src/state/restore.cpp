// The constructor's restore of saved points: "addpoints" groups of x y flags
// and then "addpoints_with_curve" groups of x y flags curve, from the box
// dictionary (envel) or from each dictionary of the array under the channel
// key (nx.envel). Runs inside the constructor, before the box is ready.
#include "state/state.h"

#include "channels/channel_store.h"
#include "model/sustain.h"
#include "state/point_atoms.h"

// One saved group as the add / add_with_curve message adds it: the point
// from x and y, inserted in x order, the autosustain rule, and then the
// saved flags (and curve) on top, so the saved flag word wins over the rule.
// Unlike the message it sends no notice and invalidates nothing: nothing
// shows the box yet, and loading a patch is not a change to it. A group
// with a negative or non-numeric x, or a non-numeric y, adds nothing.
// Caller holds mutex.
static void restore_point(envel_box *x, long ch, const t_atom *group, int with_curve)
{
    if (!envel_is_number(group) || !envel_is_number(group + 1))
        return;
    envelpair *p = envelpair_make(group, group + 1, NULL);
    if (!p)
        return;
    t_linklist *points = envel_points(x, ch);
    t_atom_long index = channel_insert_in_order(points, p);
    if (index < 0)
        return;
    envel_apply_autosustain(x, points, index);
    p->flags = (int32_t)atom_getlong(group + 2);
    if (with_curve)
        p->curve = envelpair_clamp_curve(atom_getfloat(group + 3));
}

// Reads the groups stored under key in d into channel ch; a partial group
// at the end is ignored. Caller holds mutex.
static void read_point_groups(envel_box *x, t_dictionary *d, long ch, t_symbol *key,
                              int with_curve)
{
    long argc = 0;
    t_atom *argv = NULL;
    if (dictionary_getatoms(d, key, &argc, &argv) != ERR_NONE || argc < 3 || !argv)
        return;
    long group = with_curve ? 4 : 3;
    for (long k = 0; k + group <= argc; k += group)
        restore_point(x, ch, argv + k, with_curve);
}

static void restore_channel(envel_box *x, t_dictionary *d, long ch)
{
    read_point_groups(x, d, ch, envel_sym.addpoints, 0);
    read_point_groups(x, d, ch, envel_sym.addpoints_with_curve, 1);
}

static t_dictionary *entry_dictionary(const t_atom *entry)
{
    if (atom_gettype(entry) != A_OBJ)
        return NULL;
    void *o = atom_getobj(entry);
    return o && object_isdictionary(o) ? (t_dictionary *)o : NULL;
}

// nx.envel: one dictionary per channel. Entries that are not dictionaries
// are skipped, and entries past the channel limit ignored; the channel
// array grows to hold the last dictionary entry. When it cannot grow, only
// the channels the box has are restored. Caller holds mutex.
static void restore_channels(envel_box *x, long count, const t_atom *entries)
{
    if (count > ENVEL_MAX_CHANS)
        count = ENVEL_MAX_CHANS;
    long needed = 0;
    for (long ch = 0; ch < count; ch++)
        if (entry_dictionary(entries + ch))
            needed = ch + 1;
    if (needed > x->chans)
        envel_channels_resize(x, needed);
    for (long ch = 0; ch < needed && ch < x->chans; ch++) {
        t_dictionary *channel = entry_dictionary(entries + ch);
        if (channel)
            restore_channel(x, channel, ch);
    }
}

void envel_restore_points(envel_box *x, t_dictionary *d)
{
    if (!d || !x->channels)
        return;
    long count = 0;
    t_atom *entries = NULL;
    if (x->multichannel &&
        (dictionary_getatoms(d, envel_common->s_chan, &count, &entries) != ERR_NONE || !entries))
        return;

    // The restore adds points itself and sends no notice; the flag keeps any
    // routine it reaches from announcing a change as well.
    char was_suppressed = x->notify_suppressed;
    x->notify_suppressed = 1;
    envel_lock(x);
    if (x->multichannel)
        restore_channels(x, count, entries);
    else if (envel_channel_valid(x, envel_display_channel(x)))
        restore_channel(x, d, envel_display_channel(x));
    envel_unlock(x);
    x->notify_suppressed = was_suppressed;
}
