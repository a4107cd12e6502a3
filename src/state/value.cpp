// The parameter value of both classes. A channel block is domain, range
// low, range high, then x y flags (curve) per point, then "curve" or
// "linear"; nx.envel sends one block per channel, each behind a header of
// the channel key, the channel index and the block's length.
//
// setvalueof reads a block as the host's parameter system hands it: whole
// points are applied and atoms left over at the end dropped; a point with a
// negative x ends the reading and the points before it stay. A block whose
// window could not be shown (domain not above 0, empty range, beyond single
// precision), that holds a number that is not finite in what is read, or
// that starts with a symbol is refused before anything changes, with a
// console error saying why. A domain below 0.01 is stored as 0.01 and a
// reversed range in order, as the attributes store them.
#include "state/state.h"

#include <math.h>

#include "model/change_rule.h"
#include "mouse/point_columns.h"
#include "state/point_atoms.h"

#define HEADER_SIZE 3 // channel key, index, block length
#define WINDOW_SIZE 3 // domain, range low, range high

// ---- getvalueof ------------------------------------------------------------

// Atoms in channel ch's block. Caller holds mutex.
static long block_size(envel_box *x, long ch)
{
    return channel_point_count(x, ch) * point_group_size(x->attr.mode != ENVEL_MODE_LINEAR) +
           WINDOW_SIZE + 1;
}

// Writes channel ch's block into out; returns the position after it.
// Caller holds mutex.
static t_atom *write_block(envel_box *x, long ch, t_atom *out)
{
    int with_curve = x->attr.mode != ENVEL_MODE_LINEAR;
    atom_setfloat(out++, x->attr.domain);
    atom_setfloat(out++, x->attr.range[0]);
    atom_setfloat(out++, x->attr.range[1]);
    out = write_point_atoms(x, ch, with_curve, out);
    atom_setsym(out++, with_curve ? envel_sym.curve : envel_sym.linear);
    return out;
}

t_err envel_getvalueof(envel_box *x, long *argc, t_atom **argv)
{
    if (!argc || !argv)
        return ERR_GENERIC;
    if (*argc && *argv) {
        object_error(x, "cannot use pre-allocated memory with getvalueof");
        return ERR_GENERIC;
    }
    if (!envel_lock_channel(x, envel_display_channel(x)))
        return ERR_GENERIC;
    long count = block_size(x, envel_display_channel(x));
    t_atom *atoms = (t_atom *)sysmem_newptr((size_t)count * sizeof(t_atom));
    if (!atoms) {
        envel_unlock(x);
        return ERR_GENERIC;
    }
    write_block(x, envel_display_channel(x), atoms);
    envel_unlock(x);
    *argc = count;
    *argv = atoms;
    return ERR_NONE;
}

// Memory the caller offers is not used: the result is always a new array,
// which the caller owns.
t_err nxenvel_getvalueof(envel_box *x, long *argc, t_atom **argv)
{
    if (!argc || !argv)
        return ERR_GENERIC;
    envel_lock(x);
    long chans = x->envelope.channels ? x->envelope.chans : 0;
    long count = 0;
    for (long ch = 0; ch < chans; ch++)
        count += HEADER_SIZE + block_size(x, ch);
    t_atom *atoms = count ? (t_atom *)sysmem_newptr((size_t)count * sizeof(t_atom)) : NULL;
    if (!atoms) {
        envel_unlock(x);
        return ERR_GENERIC;
    }
    t_atom *out = atoms;
    for (long ch = 0; ch < chans; ch++) {
        atom_setsym(out++, envel_common->s_chan);
        atom_setlong(out++, ch);
        atom_setlong(out++, block_size(x, ch));
        out = write_block(x, ch, out);
    }
    envel_unlock(x);
    *argc = count;
    *argv = atoms;
    return ERR_NONE;
}

// ---- setvalueof ------------------------------------------------------------

// A channel block read and checked, with its points already in a list of
// their own, so that applying it cannot fail half way.
typedef struct channel_value {
    char mode;
    float domain;
    float range[2];
    t_linklist *points; // owned until applied or dropped
} channel_value;

static void drop_points(t_linklist *points)
{
    if (!points)
        return;
    linklist_clear(points);
    object_free(points);
}

// A float atom must hold a finite number; longs and symbols (read as 0)
// always do.
static int finite_atom(const t_atom *a)
{
    return atom_gettype(a) != A_FLOAT || isfinite(atom_getfloat(a));
}

// Where the reading of the points in argv[0 .. end) stops: at the first group
// whose x is negative (its atoms are not read), or at end.
static long reading_end(const t_atom *argv, long end, long group)
{
    for (long k = 0; k + group <= end; k += group)
        if (atom_getfloat(argv + k) < 0.)
            return k;
    return end;
}

// Makes the points of argc atoms of groups of group atoms into the empty
// list points, in x order (after the points of equal x, as the ordered
// insert puts them): one stable sort and an append, so that a value written
// from a list out of order reads back in n log n. The caller has cut argc
// at a negative x. Returns 0; non-zero when memory runs out, with points
// left for the caller to drop.
static int read_points(const t_atom *argv, long argc, long group, t_linklist *points)
{
    long most = argc / group;
    envelpair **made =
        (envelpair **)sysmem_newptr((size_t)(most > 0 ? most : 1) * sizeof(envelpair *));
    if (!made)
        return 1;
    long n = 0;
    int failed = 0;
    for (long k = 0; k + group <= argc && !failed; k += group) {
        const t_atom *a = argv + k;
        double curve = group == 4 ? atom_getfloat(a + 3) : 0.;
        envelpair *p = envelpair_make_values(atom_getfloat(a), atom_getfloat(a + 1), curve);
        if (p) {
            p->flags = (int32_t)atom_getlong(a + 2);
            made[n++] = p;
        }
        failed = !p;
    }
    channel_slot building;
    channel_slot_init(&building, points);
    long in = 0; // made[0 .. in) are in the list or freed
    if (!failed && points_stable_sort(made, n) == 0) {
        in = channel_append_sorted(&building, made, n);
        failed = in < n;
    } else if (!failed) {
        // No memory to sort in: one ordered insert per point.
        while (in < n && channel_insert(&building, made[in]) >= 0)
            in++;
        if (in < n) {
            in++; // channel_insert freed the point it could not take
            failed = 1;
        }
    }
    for (long k = in; k < n; k++)
        object_free(made[k]);
    sysmem_freeptr(made);
    return failed;
}

// Reads a block into v. Returns 0 when it reads; otherwise non-zero, with
// why the block is refused in *why (NULL for a block too short to hold a
// window), and nothing is held. Without a trailing mode word the box's mode decides the point size;
// an unknown word keeps the box's mode. Atoms are read as numbers, a symbol
// as 0, except a symbol first, which would leave no window to read.
static int read_block(envel_box *x, long argc, const t_atom *argv, channel_value *v,
                      const char **why)
{
    v->points = NULL;
    *why = NULL;
    if (argc < WINDOW_SIZE || !argv)
        return 1;
    if (atom_gettype(argv) == A_SYM) {
        *why = "a symbol where the domain belongs";
        return 1;
    }
    long end = argc;
    envel_lock(x); // the mode setter writes it under mutex on its own thread
    v->mode = x->attr.mode;
    envel_unlock(x);
    if (atom_gettype(argv + argc - 1) == A_SYM) {
        t_symbol *word = atom_getsym(argv + argc - 1);
        if (word == envel_sym.curve)
            v->mode = 1;
        else if (word == envel_sym.linear)
            v->mode = 0;
        end = argc - 1;
    }
    if (end < WINDOW_SIZE)
        return 1;
    long group = point_group_size(v->mode != ENVEL_MODE_LINEAR);
    // Only whole points are read, and none from a negative x on: what is
    // not read is not checked.
    end = WINDOW_SIZE + (end - WINDOW_SIZE) / group * group;
    end = WINDOW_SIZE + reading_end(argv + WINDOW_SIZE, end - WINDOW_SIZE, group);
    for (long k = 0; k < end; k++) {
        if (!finite_atom(argv + k)) {
            *why = "a value is not finite";
            return 1;
        }
    }

    // The window is stored in single precision: it must fit there, with a
    // domain above 0 and two different range ends, so that the picture can
    // map it. The domain takes the attribute's least value as its floor,
    // and the range ends are ordered as the range attribute orders them.
    double window[WINDOW_SIZE];
    for (long k = 0; k < WINDOW_SIZE; k++) {
        window[k] = envel_plus_zero(atom_getfloat(argv + k));
        if (!envel_fits_float32(window[k])) {
            *why = "a value is beyond single precision";
            return 1;
        }
    }
    v->domain = (float)window[0];
    float low = (float)window[1];
    float high = (float)window[2];
    if (!(v->domain > 0.f)) {
        *why = "the domain is not above 0";
        return 1;
    }
    if (low == high) {
        *why = "the range ends are equal";
        return 1;
    }
    if (v->domain < (float)ENVEL_DOMAIN_LEAST)
        v->domain = (float)ENVEL_DOMAIN_LEAST;
    v->range[0] = low < high ? low : high;
    v->range[1] = low < high ? high : low;

    v->points = linklist_new();
    if (!v->points)
        return 1;
    if (read_points(argv + WINDOW_SIZE, end - WINDOW_SIZE, group, v->points) != 0) {
        drop_points(v->points);
        v->points = NULL;
        return 1;
    }
    return 0;
}

// Replaces channel ch's point list with v's and sets mode, domain and range
// directly (no setter, no notice): the points go in as given, without the
// autosustain rule. The caller then invalidates both layers, since the
// grid follows the window. Caller holds mutex and has checked ch.
static void apply_block(envel_box *x, long ch, channel_value *v)
{
    channel_empty(x, ch);
    object_free(x->envelope.channels[ch].points);
    // Built by the ordered insert into an empty list: in order, marks
    // anywhere. Playback's resume_index stays.
    channel_slot *slot = envel_channel(x, ch);
    slot->points = v->points;
    slot->ordered = 1;
    channel_note_all_marks(slot);
    v->points = NULL;
    x->attr.mode = v->mode;
    x->attr.domain = v->domain;
    x->attr.range[0] = v->range[0];
    x->attr.range[1] = v->range[1];
}

// Reads one block and applies it to channel ch when that is a channel of
// the box; the points read are dropped when it is not.
static void apply_to_channel(envel_box *x, t_atom_long ch, long argc, const t_atom *argv)
{
    channel_value v;
    const char *why;
    if (read_block(x, argc, argv, &v, &why) != 0) {
        // Nothing changes: say so rather than pass for a value taken.
        if (why)
            object_error(x, "setvalueof: value refused, %s", why);
        return;
    }
    envel_lock(x);
    int valid = envel_channel_valid(x, ch);
    if (valid) {
        apply_block(x, ch, &v);
        point_columns_forget(x); // before another thread may hover
    }
    envel_unlock(x);
    if (valid)
        envel_invalidate(x, 1);
    else
        drop_points(v.points);
}

// Observers of domain, range and mode are told to re-read them whether or
// not the list applied.
t_err envel_setvalueof(envel_box *x, long argc, t_atom *argv)
{
    apply_to_channel(x, envel_display_channel(x), argc, argv);
    envel_touch_state(x);
    return ERR_NONE;
}

static int is_channel_key(const t_atom *a)
{
    return atom_gettype(a) == A_SYM && atom_getsym(a) == envel_common->s_chan;
}

// Index of the next channel key at or after from, or argc.
static long next_header(long argc, const t_atom *argv, long from)
{
    while (from < argc && !is_channel_key(argv + from))
        from++;
    return from;
}

// Blocks apply one by one: a block whose header is incomplete or whose
// announced length does not match is reported and skipped, a block that
// does not read or names no channel of the box changes nothing (its
// attribute touches still go out), and the blocks after either still
// apply. Index and length are read as longs, a symbol as 0. A list that
// does not start with the channel key changes nothing.
t_err nxenvel_setvalueof(envel_box *x, long argc, t_atom *argv)
{
    if (argc <= 0 || !argv)
        return ERR_NONE;
    long pos = 0;
    while (pos < argc && is_channel_key(argv + pos)) {
        long end = next_header(argc, argv, pos + 1);
        long len = end - pos;
        const t_atom *header = argv + pos;
        pos = end;
        if (len < HEADER_SIZE || atom_getlong(header + 2) != len - HEADER_SIZE) {
            cpost("rejected\n");
            continue;
        }
        apply_to_channel(x, atom_getlong(header + 1), len - HEADER_SIZE, header + HEADER_SIZE);
        envel_touch_state(x);
    }
    return ERR_NONE;
}
