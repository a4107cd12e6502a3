// Dumps and the point query: every point as its own list (dump), all points
// of a channel as one list (listdump), and one point's y (nth). Lists go to
// the dump outlet, or to the object bound to a given name. Handlers lock
// mutex themselves and follow the relock rule (model/change_rule.h) around
// every send, so receivers may message the box during a dump.
#include <float.h>
#include <math.h>

#include "output/output.h"

#include "model/change_rule.h"

// Most atoms in one list dump to a named receiver: a message carries up to
// 65535 (an outlet takes OUTLET_MAX_ATOMS).
#define LISTDUMP_MAX_ATOMS 65535

// The empty symbol (an absent optional symbol) means the dump outlet.
static int names_receiver(t_symbol *s) { return s && s->s_name && s->s_name[0]; }

// The symbol of a target_ form: its first atom when that is a symbol.
static t_symbol *target_symbol(long argc, t_atom *argv)
{
    return argc > 0 && argv && atom_gettype(argv) == A_SYM ? atom_getsym(argv) : NULL;
}

// Sends one list to the dump outlet or to the object bound to s (read now,
// since a receiver may have been unbound meanwhile). Returns 0 when the
// outlet refused the output or the name lost its receiver. Call without
// mutex.
static long send_list(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    if (!names_receiver(s)) {
        return outlet_list(x->dump_outlet, envel_common->s_list, (short)argc, argv);
    }
    t_object *receiver = s->s_thing;
    if (!receiver) {
        return 0;
    }
    object_method_typed(receiver, envel_common->s_list, argc, argv, NULL);
    return 1;
}

// Appends x, y and in curve mode the curve of p; returns the atoms written.
static long point_atoms(const envelpair *p, char mode, t_atom *out)
{
    atom_setfloat(out, p->x);
    atom_setfloat(out + 1, p->y);
    if (mode == ENVEL_MODE_CURVE) {
        atom_setfloat(out + 2, p->curve);
        return 3;
    }
    return 2;
}

// send_list for a caller that holds mutex. Relocks.
static long send_list_relocking(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    envel_unlock(x);
    long sent = send_list(x, s, argc, argv);
    envel_lock(x);
    return sent;
}

// The channel number ahead of a dump to the dump outlet (nx.envel). Caller
// holds mutex. Relocks.
static void announce_channel_relocking(envel_box *x, t_atom_long ch, t_symbol *s)
{
    if (!names_receiver(s) && x->channel_outlet)
        envel_output_channel_relocking(x, ch);
}

// One list per point of channel ch.
static void point_dump(envel_box *x, t_atom_long ch, t_symbol *s)
{
    int to_receiver = names_receiver(s);
    if (to_receiver && !s->s_thing) {
        return;
    }
    if (!envel_lock_channel(x, ch)) {
        return;
    }
    announce_channel_relocking(x, ch, s);
    t_atom_long count = envel_channel_valid(x, ch) ? linklist_getsize(envel_points(x, ch)) : 0;
    for (t_atom_long i = 0; i < count; i++) {
        // The channel may have gone while the lock was released.
        if (!envel_channel_valid(x, ch)) {
            break;
        }
        envelpair *p = (envelpair *)linklist_getindex(envel_points(x, ch), i);
        if (!p) {
            continue; // the list shrank meanwhile
        }
        t_atom atoms[3];
        long argc = point_atoms(p, x->attr.mode, atoms);
        if (!send_list_relocking(x, s, argc, atoms)) {
            break;
        }
    }
    envel_unlock(x);
}

// All points of channel ch as one list.
static void list_dump(envel_box *x, t_atom_long ch, t_symbol *s)
{
    int to_receiver = names_receiver(s);
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points) {
        return;
    }
    char mode = x->attr.mode;
    long per_point = output_atoms_per_point(mode);
    t_atom_long count = linklist_getsize(points);
    long max_atoms = to_receiver ? LISTDUMP_MAX_ATOMS : OUTLET_MAX_ATOMS;
    t_atom_long max_points = max_atoms / per_point;
    t_atom_long room = count > max_points ? max_points : count;
    // One spare atom so that an empty channel still gets a buffer.
    t_atom *atoms = (t_atom *)sysmem_newptr((size_t)(room * per_point + 1) * sizeof(t_atom));
    if (!atoms || (to_receiver && !s->s_thing)) {
        envel_unlock(x);
        sysmem_freeptr(atoms);
        return;
    }
    announce_channel_relocking(x, ch, s);
    long used = 0;
    int cut = 0;
    if (envel_channel_valid(x, ch)) {
        t_linklist *points = envel_points(x, ch);
        t_atom_long now = linklist_getsize(points);
        // Measured now: the list may have changed while the lock was released.
        cut = now > room;
        for (t_atom_long i = 0; i < now && i < room; i++) {
            used += point_atoms((envelpair *)linklist_getindex(points, i), mode, atoms + used);
        }
    }
    envel_unlock(x);

    if (cut) {
        object_warn(x, "listdump cut to %ld atoms (%ld points)", used, used / per_point);
    }
    // An empty channel sends no list, as dump does.
    if (used > 0) {
        send_list(x, s, used, atoms);
    }
    sysmem_freeptr(atoms);
}

void envel_dump(envel_box *x, t_symbol *s) { point_dump(x, envel_display_channel(x), s); }

void nxenvel_dump(envel_box *x, t_symbol *s) { envel_each_channel(x, point_dump, s); }

void envel_target_dump(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    point_dump(x, ch, target_symbol(argc, argv));
}

void envel_listdump(envel_box *x, t_symbol *s) { list_dump(x, envel_display_channel(x), s); }

void nxenvel_listdump(envel_box *x, t_symbol *s) { envel_each_channel(x, list_dump, s); }

void envel_target_listdump(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    list_dump(x, ch, target_symbol(argc, argv));
}

// Halfway between the largest float and the next power of two: from here
// on, rounding to single precision gives an infinity.
static const double SINGLE_OVERFLOW = 0x1.ffffffp127;

// y rounded to single precision, to nearest as the hardware rounds, and
// widened back. Values above the largest float but below the midpoint
// round down to it; only from the midpoint on do they become infinite.
static double single_precision(double y)
{
    if (fabs(y) >= SINGLE_OVERFLOW) {
        return copysign(INFINITY, y);
    }
    if (fabs(y) > FLT_MAX) {
        return copysign((double)FLT_MAX, y);
    }
    return (double)(float)y;
}

// The y of point n of channel ch, in single precision.
static void point_query(envel_box *x, t_atom_long ch, t_atom_long n)
{
    envelpair *p = envel_lock_point(x, ch, n);
    if (!p) {
        return;
    }
    double y = p->y;
    envel_unlock(x);

    envel_output_channel(x, ch);
    outlet_float(x->float_outlet, single_precision(y));
}

void envel_nth(envel_box *x, t_atom_long n) { point_query(x, envel_display_channel(x), n); }

void envel_target_nth(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    // The first atom read as a long (a symbol gives 0); no atom, no query.
    if (argc > 0 && argv) {
        point_query(x, ch, atom_getlong(argv));
    }
}
