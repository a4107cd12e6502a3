// The constructor's restore of saved points: "addpoints" groups of x y flags
// and then "addpoints_with_curve" groups of x y flags curve, from the box
// dictionary (envel) or from each dictionary of the array under the channel
// key (nx.envel). Runs inside the constructor, before the box is ready.
#include "state/state.h"

#include "channels/channel_array.h"
#include "model/sustain.h"
#include "state/point_atoms.h"

// A saved number read in place, as atom_getfloat reads it; 0 for an atom
// that is not a number. A restore reads a few atoms for each of up to
// millions of points, so it reads them without a call each.
static int saved_number(const t_atom *a, double *value)
{
    if (a->a_type == A_FLOAT) {
        *value = a->a_w.w_float;
        return 1;
    }
    if (a->a_type == A_LONG) {
        *value = (double)a->a_w.w_long;
        return 1;
    }
    return 0;
}

// One saved group as a point: x and y as the add message reads them, then
// the saved flags (and curve). NULL for a group with a negative or
// non-numeric x or a non-numeric y, which adds nothing.
static envelpair *saved_point(const t_atom *group, int with_curve)
{
    double x, y;
    if (!saved_number(group, &x) || !saved_number(group + 1, &y))
        return NULL;
    envelpair *p = envelpair_make_values(x, y, 0.);
    if (!p)
        return NULL;
    const t_atom *flags = group + 2;
    p->flags = (int32_t)(flags->a_type == A_LONG ? flags->a_w.w_long : atom_getlong(flags));
    if (with_curve)
        p->curve = envelpair_clamp_curve(atom_getfloat(group + 3));
    return p;
}

// The atoms stored under key in d; 0 when there are none.
static long saved_atoms(t_dictionary *d, t_symbol *key, t_atom **argv)
{
    long argc = 0;
    *argv = NULL;
    if (dictionary_getatoms(d, key, &argc, argv) != ERR_NONE || !*argv)
        return 0;
    return argc;
}

// Points of the groups in argv (a partial group at the end is ignored),
// appended to made from *n on; *in_order is cleared when one lands before
// the point made before it.
static void make_points(const t_atom *argv, long argc, int with_curve, envelpair **made, long *n,
                        int *in_order)
{
    long group = with_curve ? 4 : 3;
    double last_x = *n > 0 ? made[*n - 1]->x : 0.;
    for (long k = 0; k + group <= argc; k += group) {
        envelpair *p = saved_point(argv + k, with_curve);
        if (!p)
            continue;
        if (p->x < last_x)
            *in_order = 0;
        last_x = p->x;
        made[(*n)++] = p;
    }
}

// The groups of one channel: "addpoints", then "addpoints_with_curve". Each
// stands for one add message (the ordered insert, the autosustain rule, the
// saved flags on top), and the channel ends as those adds in turn would
// leave it: one stable sort by x, one append and the rule's outcome once,
// so that any saved order restores in n log n. Unlike the message no
// notice is sent and nothing invalidated: nothing shows the box yet, and
// loading a patch is not a change to it. Caller holds mutex.
static void restore_channel(envel_box *x, t_dictionary *d, long ch)
{
    t_atom *plain, *curved;
    long plain_argc = saved_atoms(d, envel_sym.addpoints, &plain);
    long curved_argc = saved_atoms(d, envel_sym.addpoints_with_curve, &curved);
    long most = plain_argc / 3 + curved_argc / 4;
    channel_slot *slot = envel_channel(x, ch);
    if (most == 0)
        return;
    envelpair **made = (envelpair **)sysmem_newptr((size_t)most * sizeof(envelpair *));
    if (!made)
        return;
    long n = 0;
    int in_order = 1;
    make_points(plain, plain_argc, 0, made, &n, &in_order);
    make_points(curved, curved_argc, 1, made, &n, &in_order);
    if (n > 0) {
        envelpair *last = made[n - 1];
        long appended = n;
        int prepared = linklist_getsize(slot->points) == 0;
        if (prepared)
            envel_autosustain_before_adds(x, made, n);
        if (prepared && (in_order || points_stable_sort(made, n) == 0)) {
            appended = channel_append_sorted(slot, made, n);
        } else {
            // A channel with points (not reached by a constructor) or no
            // memory to sort in: one insert per point, as the adds would.
            for (long k = 0; k < n; k++)
                channel_insert(slot, made[k]);
        }
        envel_autosustain_after_adds(x, slot, last, prepared);
        for (long k = appended; k < n; k++)
            object_free(made[k]);
    }
    sysmem_freeptr(made);
}

static t_dictionary *entry_dictionary(const t_atom *entry)
{
    if (atom_gettype(entry) != A_OBJ)
        return NULL;
    void *o = atom_getobj(entry);
    return o && object_isdictionary(o) ? (t_dictionary *)o : NULL;
}

// nx.envel: one entry per channel. The channel array grows to the number
// of entries (up to the channel limit, with a warning for the rest); an
// entry that is not a dictionary is an empty channel. When the array cannot
// grow, only the channels the box has are restored. Caller holds mutex.
static void restore_channels(envel_box *x, long count, const t_atom *entries)
{
    if (count > ENVEL_MAX_CHANS) {
        object_warn(x, "restore: %ld channel entries, only the first %d restored", count,
                    ENVEL_MAX_CHANS);
        count = ENVEL_MAX_CHANS;
    }
    if (count > x->envelope.chans)
        envel_channels_resize(x, count);
    for (long ch = 0; ch < count && ch < x->envelope.chans; ch++) {
        t_dictionary *channel = entry_dictionary(entries + ch);
        if (channel)
            restore_channel(x, channel, ch);
    }
}

void envel_restore_points(envel_box *x, t_dictionary *d)
{
    if (!d || !x->envelope.channels)
        return;
    long count = 0;
    t_atom *entries = NULL;
    if (x->multichannel &&
        (dictionary_getatoms(d, envel_common->s_chan, &count, &entries) != ERR_NONE || !entries))
        return;

    // The restore adds points itself and sends no notice; the flag keeps any
    // routine it reaches from announcing a change as well.
    char was_suppressed = x->mouse.notify_suppressed;
    x->mouse.notify_suppressed = 1;
    envel_lock(x);
    if (x->multichannel)
        restore_channels(x, count, entries);
    else if (envel_channel_valid(x, envel_display_channel(x)))
        restore_channel(x, d, envel_display_channel(x));
    envel_unlock(x);
    x->mouse.notify_suppressed = was_suppressed;
}
