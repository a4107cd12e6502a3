// Presets: the lines a box writes into the host's preset buffer, and the two
// blends of stored presets. Handlers run on the caller's thread; `preset`
// takes mutex per channel, the blends read only the host's dictionaries and
// change the box through the apply routine (envel_setvalueof), which locks.
#include "state/state.h"

#include <limits.h>
#include <math.h>

#include "model/change_rule.h"

// A stored preset as the host hands it to a blend: its line dictionaries,
// which stay the host's. Only presets that passed preset_open are read.
typedef struct preset_view {
    long n;
    t_atom *lines;
} preset_view;

// One preset block: the channel it aims at and its point lines.
typedef struct preset_block {
    long channel;
    long first; // line index of the first point line
    long count; // number of point lines, never negative
} preset_block;

typedef struct blend_point {
    double x, y, curve;
    t_atom_long flags;
} blend_point;

// ---- writing ---------------------------------------------------------------

// Inserts one line: the box, its class name, msg, then argc further atoms.
static void insert_line(t_binbuf *b, envel_box *x, t_symbol *cls, t_symbol *msg, long argc,
                        const t_atom *args)
{
    t_atom line[7];
    atom_setobj(line, x);
    atom_setsym(line + 1, cls);
    atom_setsym(line + 2, msg);
    for (long i = 0; i < argc && i < 4; i++)
        line[3 + i] = args[i];
    binbuf_insert(b, NULL, 3 + argc, line);
}

void envel_preset(envel_box *x)
{
    const envel_symbols *s = &envel_sym;
    t_object *bound = envel_sym.preset->s_thing;
    if (!bound || !object_isbinbuf(bound))
        return;
    t_binbuf *b = (t_binbuf *)bound;
    t_symbol *cls = object_classname(x);
    t_atom args[4];
    for (long j = 1; j <= x->envelope.chans; j++) {
        if (x->envelope.chans > 1) {
            atom_setlong(args, j);
            insert_line(b, x, cls, s->target, 1, args);
        }
        envel_lock(x);
        int curve = x->attr.mode != ENVEL_MODE_LINEAR;
        insert_line(b, x, cls, s->clear, 0, NULL);
        if (envel_channel_valid(x, j - 1)) {
            t_linklist *points = envel_points(x, j - 1);
            t_atom_long size = linklist_getsize(points);
            for (t_atom_long i = 0; i < size; i++) {
                envelpair *p = channel_point(points, i);
                atom_setfloat(args, p->x);
                atom_setfloat(args + 1, p->y);
                atom_setlong(args + 2, p->flags);
                atom_setfloat(args + 3, p->curve);
                // Line mode writes the curve form for a point that holds a
                // curve, as a save does, so a recall keeps it.
                int with_curve = curve || p->curve != 0.;
                insert_line(b, x, cls, with_curve ? s->add_with_curve : s->add, with_curve ? 4 : 3,
                            args);
            }
        }
        envel_unlock(x);
    }
    atom_setfloat(args, x->attr.domain);
    insert_line(b, x, cls, s->domain, 1, args);
    atom_setfloat(args, x->attr.range[0]);
    atom_setfloat(args + 1, x->attr.range[1]);
    insert_line(b, x, cls, s->range, 2, args);
    atom_setlong(args, x->attr.mode);
    insert_line(b, x, cls, s->mode, 1, args);
}

// ---- reading stored lines --------------------------------------------------

static t_dictionary *line_at(const preset_view *p, long k)
{
    if (k < 0 || k >= p->n || atom_gettype(p->lines + k) != A_OBJ)
        return NULL;
    void *o = atom_getobj(p->lines + k);
    return o && object_isdictionary(o) ? (t_dictionary *)o : NULL;
}

static t_symbol *line_message(const preset_view *p, long k)
{
    t_dictionary *line = line_at(p, k);
    t_symbol *msg = NULL;
    if (!line || dictionary_getsym(line, envel_sym.message, &msg) != ERR_NONE)
        return NULL;
    return msg;
}

static long line_args(const preset_view *p, long k, t_atom **argv)
{
    long argc = 0;
    *argv = NULL;
    t_dictionary *line = line_at(p, k);
    if (line)
        dictionary_getatoms(line, envel_sym.args, &argc, argv);
    return argc;
}

static double line_number(const preset_view *p, long k, long i)
{
    t_atom *argv;
    long argc = line_args(p, k, &argv);
    return i < argc ? atom_getfloat(argv + i) : 0.;
}

// Non-zero when line k is msg with at least `need` leading number arguments.
static int line_is(const preset_view *p, long k, t_symbol *msg, long need)
{
    if (line_message(p, k) != msg)
        return 0;
    t_atom *argv;
    long argc = line_args(p, k, &argv);
    if (argc < need)
        return 0;
    for (long i = 0; i < need; i++)
        if (!envel_is_number(argv + i))
            return 0;
    return 1;
}

static int line_is_point(const preset_view *p, long k)
{
    return line_is(p, k, envel_sym.add, 3) || line_is(p, k, envel_sym.add_with_curve, 4);
}

// A preset ends with its domain, range and mode lines, in that order; the
// blocks of point lines come before them.
enum { PRESET_TAIL_LINES = 3 };
static long domain_line(const preset_view *p) { return p->n - 3; }
static long range_line(const preset_view *p) { return p->n - 2; }
static long mode_line(const preset_view *p) { return p->n - 1; }

// Opens a stored preset for blending. Only presets of the shape `preset`
// writes are taken: either one `clear` block, or `target`/`clear` blocks,
// then point lines, and domain, range and mode as the last three lines. Any
// other data is refused (returns 0), so the block reader never runs past a
// preset's lines.
static int preset_open(t_dictionary *d, preset_view *out)
{
    const envel_symbols *s = &envel_sym;
    out->n = 0;
    out->lines = NULL;
    if (!d || dictionary_getatoms(d, s->lines, &out->n, &out->lines) != ERR_NONE)
        return 0;
    long n = out->n;
    if (n < PRESET_TAIL_LINES + 1 || !out->lines || !line_is(out, domain_line(out), s->domain, 1) ||
        !line_is(out, range_line(out), s->range, 2) || !line_is(out, mode_line(out), s->mode, 1))
        return 0;
    long body = n - PRESET_TAIL_LINES;
    if (line_message(out, 0) == s->clear) {
        for (long k = 1; k < body; k++)
            if (!line_is_point(out, k))
                return 0;
        return 1;
    }
    long k = 0;
    while (k < body) {
        if (!line_is(out, k, s->target, 1) || k + 1 >= body || line_message(out, k + 1) != s->clear)
            return 0;
        for (k += 2; k < body && line_message(out, k) != s->target; k++)
            if (!line_is_point(out, k))
                return 0;
    }
    return 1;
}

static int preset_curve_form(const preset_view *p) { return line_number(p, mode_line(p), 0) != 0.; }

// Reads the block at *pos into b and returns non-zero when another block
// follows. A `target` block moves *pos to its first point line; a `clear`
// block (a preset without targets) aims at the displayed channel.
static int read_block(envel_box *x, const preset_view *p, long *pos, preset_block *b)
{
    const envel_symbols *s = &envel_sym;
    long at = *pos;
    b->channel = envel_display_channel(x);
    b->first = at;
    b->count = 0;
    t_symbol *msg = line_message(p, at);
    if (msg == s->target) {
        // The 1-based channel number as a long; numbers no channel can have
        // become -1, so the conversion never overflows.
        t_atom *argv;
        t_atom_long j = line_args(p, at, &argv) > 0 ? atom_getlong(argv) : 0;
        b->channel = j >= 1 && j <= LONG_MAX ? (long)(j - 1) : -1;
        long q = at + 1;
        while (q < p->n && line_message(p, q) != s->target && line_message(p, q) != s->domain)
            q++;
        if (q >= p->n)
            return 0;
        b->count = q - at - 2 > 0 ? q - at - 2 : 0;
        b->first = at + 2;
        *pos = at + 2;
        return line_message(p, q) == s->target;
    }
    if (msg == s->clear) {
        *pos = 1;
        b->first = 1;
        // Every line between the clear line and the tail is a point.
        b->count = domain_line(p) - 1 > 0 ? domain_line(p) - 1 : 0;
    }
    return 0;
}

static void read_point(const preset_view *p, const preset_block *b, long i, blend_point *out)
{
    long k = b->first + i;
    t_atom *argv;
    long argc = line_args(p, k, &argv);
    out->x = argc > 0 ? atom_getfloat(argv) : 0.;
    out->y = argc > 1 ? atom_getfloat(argv + 1) : 0.;
    out->flags = argc > 2 ? atom_getlong(argv + 2) : 0;
    out->curve =
        line_message(p, k) == envel_sym.add_with_curve && argc > 3 ? atom_getfloat(argv + 3) : 0.;
}

// ---- applying a blend --------------------------------------------------------

// m zeroed blend slots (one more, so that m = 0 still gets a block); NULL
// when memory runs out.
static blend_point *new_points(long m)
{
    return (blend_point *)sysmem_newptrclear(sizeof(blend_point) * (size_t)(m + 1));
}

static void set_displaychan(envel_box *x, long ch)
{
    envel_lock(x);
    envel_set_display_channel(x, (int32_t)ch);
    envel_unlock(x);
}

// Applies m blended points with the blended window to channel ch through the
// parameter value routine. A window the box cannot show (domain not above
// 0, equal range ends, not finite) keeps the current window, a reversed
// range is put in order; a blended end of 0 is a value like any other. A
// channel outside the box, or a point the box cannot hold, leaves the
// channel as it was. Returns non-zero when the block was applied.
static int apply_blend(envel_box *x, long ch, const blend_point *points, long m, double domain,
                       double low, double high, int curve)
{
    if (ch < 0 || ch >= x->envelope.chans)
        return 0;
    // A negative x ends the points, as it ends the reading of a value.
    for (long i = 0; i < m; i++) {
        if (points[i].x < 0.) {
            m = i;
            break;
        }
        if (!isfinite(points[i].x) || !isfinite(points[i].y))
            return 0;
    }
    float d = envel_fits_float32(domain) ? (float)domain : 0.f;
    float lo = envel_fits_float32(low) ? (float)low : 0.f;
    float hi = envel_fits_float32(high) ? (float)high : 0.f;
    if (!(d > 0.f))
        d = x->attr.domain;
    if (!envel_fits_float32(low) || !envel_fits_float32(high) || lo == hi) {
        lo = x->attr.range[0];
        hi = x->attr.range[1];
    } else if (lo > hi) {
        float t = lo;
        lo = hi;
        hi = t;
    }
    long w = curve ? 4 : 3;
    long count = 4 + w * m;
    t_atom *block = (t_atom *)sysmem_newptr(sizeof(t_atom) * (size_t)count);
    if (!block)
        return 0;
    atom_setfloat(block, d);
    atom_setfloat(block + 1, lo);
    atom_setfloat(block + 2, hi);
    t_atom *a = block + 3;
    for (long i = 0; i < m; i++) {
        atom_setfloat(a++, points[i].x);
        atom_setfloat(a++, points[i].y);
        atom_setlong(a++, points[i].flags);
        if (curve)
            atom_setfloat(a++, points[i].curve);
    }
    atom_setsym(a, curve ? envel_sym.curve : envel_sym.linear);
    set_displaychan(x, ch);
    envel_setvalueof(x, count, block);
    sysmem_freeptr(block);
    return 1;
}

// ---- presetinterp ------------------------------------------------------------

static double blend_value(double a, double b, double t) { return a + (b - a) * t; }

void envel_presetinterp(envel_box *x, t_dictionary *a, t_dictionary *b, double t)
{
    preset_view pa, pb;
    if (!isfinite(t) || !preset_open(a, &pa) || !preset_open(b, &pb))
        return;
    long remembered = envel_display_channel(x);
    int curve = preset_curve_form(&pa) || preset_curve_form(&pb);
    double domain = blend_value(line_number(&pa, domain_line(&pa), 0),
                                line_number(&pb, domain_line(&pb), 0), t);
    double low =
        blend_value(line_number(&pa, range_line(&pa), 0), line_number(&pb, range_line(&pb), 0), t);
    double high =
        blend_value(line_number(&pa, range_line(&pa), 1), line_number(&pb, range_line(&pb), 1), t);
    long pos_a = 0, pos_b = 0;
    int changed = 0;
    for (;;) {
        preset_block ba, bb;
        int more_a = read_block(x, &pa, &pos_a, &ba);
        int more_b = read_block(x, &pb, &pos_b, &bb);
        long m = ba.count > bb.count ? ba.count : bb.count;
        long shorter = ba.count < bb.count ? ba.count : bb.count;
        blend_point *points = new_points(m);
        if (!points)
            break;
        for (long i = 0; i < m; i++) {
            blend_point pta, ptb;
            if (i >= shorter) {
                // Beyond the shorter block: the longer block's point as it is.
                if (ba.count > bb.count)
                    read_point(&pa, &ba, i, &points[i]);
                else
                    read_point(&pb, &bb, i, &points[i]);
                continue;
            }
            read_point(&pa, &ba, i, &pta);
            read_point(&pb, &bb, i, &ptb);
            points[i].x = blend_value(pta.x, ptb.x, t);
            points[i].y = blend_value(pta.y, ptb.y, t);
            points[i].flags = pta.flags ? pta.flags : ptb.flags;
            points[i].curve = blend_value(pta.curve, ptb.curve, t);
        }
        changed |= apply_blend(x, ba.channel, points, m, domain, low, high, curve);
        sysmem_freeptr(points);
        if (!more_a || !more_b)
            break;
        pos_a += ba.count;
        pos_b += bb.count;
    }
    if (changed && envel_display_channel(x) != remembered) {
        set_displaychan(x, remembered);
        envel_invalidate(x, 0);
    }
}

// ---- presetinterpmulti -------------------------------------------------------

typedef struct multi_entry {
    preset_view view;
    double weight;
    long pos;
    preset_block block;
    char taking_part; // a readable preset with a finite number weight
    char active;      // blocks remain
    char read;        // read a block in this pass
} multi_entry;

// What every taking preset adds to the blend as a whole: its weighted
// domain and range, and whether any stores curves.
typedef struct multi_frame {
    int curve;
    double domain, low, high;
} multi_frame;

// One pass over the presets: the longest block read, the channel the blend
// goes to, which entry named it, and whether any preset has blocks left.
typedef struct multi_pass {
    long longest;
    long reference;
    long reference_from; // -1: no preset was read
    int reference_default;
    int more;
} multi_pass;

// Opens the presets that take part (readable, with a finite number weight;
// a weight's whole part is dropped before the factor scales it) and sums
// their frame. Returns non-zero when any takes part.
static int multi_open(t_dictionary **presets, long n, t_atom *weights, double factor,
                      multi_entry *e, multi_frame *frame)
{
    int any = 0;
    frame->curve = 0;
    frame->domain = frame->low = frame->high = 0.;
    for (long k = 0; k < n; k++) {
        if (!preset_open(presets[k], &e[k].view))
            continue;
        if (!envel_is_number(weights + k))
            continue;
        double v = atom_getfloat(weights + k);
        double w = (v - trunc(v)) * factor;
        if (!isfinite(w))
            continue;
        const preset_view *p = &e[k].view;
        e[k].weight = w;
        e[k].taking_part = e[k].active = 1;
        any = 1;
        frame->curve |= preset_curve_form(p);
        frame->domain += w * line_number(p, domain_line(p), 0);
        frame->low += w * line_number(p, range_line(p), 0);
        frame->high += w * line_number(p, range_line(p), 1);
    }
    return any;
}

// Reads the next block of every preset with blocks left and picks the
// channel: preset 0 gives it, channel 0 when it has no lines; once its
// blocks are used up the first preset still going does. Returns 0 when no
// preset was read.
static int multi_read_pass(envel_box *x, multi_entry *e, long n, multi_pass *pass)
{
    pass->longest = 0;
    pass->reference = 0;
    pass->reference_from = -1;
    pass->reference_default = 0;
    pass->more = 0;
    for (long k = 0; k < n; k++) {
        e[k].read = 0;
        if (!e[k].active)
            continue;
        e[k].read = 1;
        if (read_block(x, &e[k].view, &e[k].pos, &e[k].block))
            pass->more = 1;
        else
            e[k].active = 0;
        if (e[k].block.count > pass->longest)
            pass->longest = e[k].block.count;
        if (pass->reference_from < 0) {
            pass->reference_from = k;
            pass->reference_default = k > 0 && !e[0].taking_part;
            pass->reference = pass->reference_default ? 0 : e[k].block.channel;
        }
    }
    return pass->reference_from >= 0;
}

// One warning per block read in this pass that names another channel than
// the one the blend goes to.
static void multi_warn_targets(envel_box *x, const multi_entry *e, long n, const multi_pass *pass)
{
    for (long k = 0; k < n; k++)
        if (e[k].read && (k != pass->reference_from || pass->reference_default) &&
            e[k].block.channel != pass->reference)
            object_warn(x, "interpmulti: inconsistent targets");
}

// Adds each block read in this pass, weighted, to points (m of them, zeroed
// by the caller): a point takes the first marks any block gives it. Each
// entry then moves past its block.
static void multi_add_blocks(multi_entry *e, long n, blend_point *points, long m)
{
    for (long k = 0; k < n; k++) {
        if (!e[k].read)
            continue;
        double w = e[k].weight;
        for (long i = 0; i < m && i < e[k].block.count; i++) {
            blend_point pt;
            read_point(&e[k].view, &e[k].block, i, &pt);
            points[i].x += w * pt.x;
            points[i].y += w * pt.y;
            points[i].curve += w * pt.curve;
            if (pt.flags && !points[i].flags)
                points[i].flags = pt.flags;
        }
        e[k].pos += e[k].block.count;
    }
}

void envel_presetinterpmulti(envel_box *x, t_dictionary **presets, long n, t_atom *weights,
                             double factor)
{
    if (n <= 0 || !presets || !weights || !isfinite(factor))
        return;
    multi_entry *e = (multi_entry *)sysmem_newptrclear(sizeof(multi_entry) * (size_t)n);
    if (!e)
        return;
    multi_frame frame;
    int more = multi_open(presets, n, weights, factor, e, &frame);
    while (more) {
        multi_pass pass;
        if (!multi_read_pass(x, e, n, &pass))
            break;
        multi_warn_targets(x, e, n, &pass);
        blend_point *points = new_points(pass.longest);
        if (!points)
            break;
        multi_add_blocks(e, n, points, pass.longest);
        apply_blend(x, pass.reference, points, pass.longest, frame.domain, frame.low, frame.high,
                    frame.curve);
        sysmem_freeptr(points);
        more = pass.more;
    }
    sysmem_freeptr(e);
}
