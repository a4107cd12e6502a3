// Sustain and fixed marks: the autosustain rule that keeps sustain marks
// consistent after edits, and the messages that set, clear and report the
// marks. Handlers lock mutex themselves; reports leave after it is released.
#include "model/sustain.h"

#include <assert.h>
#include <limits.h>

#include "model/change_rule.h"

static void set_flag(envelpair *p, int32_t bit, int on)
{
    if (on)
        p->flags |= bit;
    else
        p->flags &= ~bit;
}

static void clear_flag_on_all(t_linklist *points, int32_t bit, envelpair *except)
{
    t_atom_long size = linklist_getsize(points);
    for (t_atom_long i = 0; i < size; i++) {
        envelpair *p = channel_point(points, i);
        if (p != except)
            p->flags &= ~bit;
    }
}

#ifndef NDEBUG
// Debug builds check the marks window before each use: a mark outside it
// means an edit wrote flags without channel_note_mark. Long lists are left
// alone, so that debug runs stay linear.
static void check_marks_window(const channel_slot *slot)
{
    t_atom_long size = linklist_getsize(slot->points);
    if (size > 4096)
        return;
    for (t_atom_long i = 0; i < size; i++) {
        int marked = (channel_point(slot->points, i)->flags & ENVEL_SUSTAIN) != 0;
        int inside = i >= slot->marks_from && i < slot->marks_to;
        assert(!marked || inside);
        (void)marked, (void)inside;
    }
}
#else
static void check_marks_window(const channel_slot *slot) { (void)slot; }
#endif

// Clears SUSTAIN on every point of the marks window but keep (index
// keep_index, or NULL), marks keep, and narrows the window to it.
static void keep_single_mark(channel_slot *slot, envelpair *keep, t_atom_long keep_index)
{
    t_atom_long size = linklist_getsize(slot->points);
    t_atom_long to = slot->marks_to < size ? slot->marks_to : size;
    for (t_atom_long i = slot->marks_from > 0 ? slot->marks_from : 0; i < to; i++) {
        envelpair *p = channel_point(slot->points, i);
        if (p != keep)
            p->flags &= ~ENVEL_SUSTAIN;
    }
    slot->marks_from = slot->marks_to = 0;
    if (keep) {
        keep->flags |= ENVEL_SUSTAIN;
        channel_note_mark(slot, keep_index);
    }
}

void envel_apply_autosustain(envel_box *x, channel_slot *slot, t_atom_long n)
{
    check_marks_window(slot);
    t_atom_long size = linklist_getsize(slot->points);
    if (x->attr.autosustain == 1) {
        // The next-to-last point carries the only sustain mark.
        if (size <= 2)
            keep_single_mark(slot, NULL, -1);
        else
            keep_single_mark(slot, channel_point(slot->points, size - 2), size - 2);
    } else if (x->attr.autosustain == 2) {
        // At most one sustain mark: point n's, or the last one found.
        if (n == -1) {
            t_atom_long to = slot->marks_to < size ? slot->marks_to : size;
            for (t_atom_long i = to - 1; i >= slot->marks_from && i >= 0 && n == -1; i--)
                if (channel_point(slot->points, i)->flags & ENVEL_SUSTAIN)
                    n = i;
            if (n == -1) {
                slot->marks_from = slot->marks_to = 0;
                return;
            }
        }
        envelpair *keep = channel_point(slot->points, n);
        if (keep && (keep->flags & ENVEL_SUSTAIN)) {
            channel_note_mark(slot, n);
            keep_single_mark(slot, keep, n);
        }
    }
}

void envel_autosustain_before_adds(envel_box *x, envelpair **made, long n)
{
    // Rule 1 clears every mark the last add's run does not set, and that run
    // comes before the last point's own flags: only the last point's mark
    // can outlive it. Clearing here reads the points in the order they were
    // made, not in the order the list will hold them.
    if (x->attr.autosustain != 1)
        return;
    for (long k = 0; k + 1 < n; k++)
        made[k]->flags &= ~ENVEL_SUSTAIN;
}

void envel_autosustain_after_adds(envel_box *x, channel_slot *slot, envelpair *last, int prepared)
{
    // With rule 2 the point just added never carries a mark when the rule
    // runs, so nothing ever changes; rule 1 leaves its marks as the last
    // add's run left them, under the last point's own flags.
    if (x->attr.autosustain != 1 || !last)
        return;
    t_atom_long index = linklist_objptr2index(slot->points, last);
    if (index < 0)
        return;
    // Prepared: no point but the last carries a mark.
    if (prepared) {
        slot->marks_from = slot->marks_to = 0;
        if (last->flags & ENVEL_SUSTAIN)
            channel_note_mark(slot, index);
    }
    int32_t flags = last->flags;
    envel_apply_autosustain(x, slot, -1);
    last->flags = flags;
    channel_note_mark(slot, index);
}

static void sustain_channel(envel_box *x, t_atom_long ch, t_atom_long i, t_atom_long s)
{
    envelpair *p = envel_lock_point(x, ch, i);
    if (!p)
        return;
    set_flag(p, ENVEL_SUSTAIN, s != 0);
    channel_note_mark(envel_channel(x, ch), i);
    envel_apply_autosustain(x, envel_channel(x, ch), i);
    envel_edit_done(x, 0);
}

void envel_sustain(envel_box *x, t_atom_long i, t_atom_long s)
{
    sustain_channel(x, envel_display_channel(x), i, s);
}

void envel_target_sustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    if (argc < 2 || !envel_is_number(argv) || !envel_is_number(argv + 1))
        return;
    sustain_channel(x, ch, atom_getlong(argv), atom_getlong(argv + 1));
}

// Clears one mark on every point of channel ch. No autosustain: clearing
// sustain marks must be able to leave the channel without any. Both marks
// change a point's look (a fixed point is drawn as a square), so clearfix
// repaints as clearsustain does.
static void clear_mark_channel(envel_box *x, t_atom_long ch, int32_t bit)
{
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    clear_flag_on_all(points, bit, NULL);
    if (bit == ENVEL_SUSTAIN)
        envel_channel(x, ch)->marks_from = envel_channel(x, ch)->marks_to = 0;
    envel_edit_done(x, 0);
}

void envel_clearsustain(envel_box *x)
{
    clear_mark_channel(x, envel_display_channel(x), ENVEL_SUSTAIN);
}

void envel_target_clearsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    clear_mark_channel(x, ch, ENVEL_SUSTAIN);
}

void envel_clearfix(envel_box *x) { clear_mark_channel(x, envel_display_channel(x), ENVEL_FIXED); }

void envel_target_clearfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc;
    (void)argv;
    clear_mark_channel(x, ch, ENVEL_FIXED);
}

// fix i f: FIXED on or off, axis marks cleared. fix i fx fy with fx != fy:
// the axis marks, FIXED cleared. Only long atoms count; any other form
// changes nothing but still repaints.
static void fix_channel(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    int changed = 0;
    envel_lock(x);
    int longs = argc == 2 || argc == 3;
    for (long k = 0; k < argc && longs; k++)
        longs = atom_gettype(argv + k) == A_LONG;
    envelpair *p = NULL;
    if (longs && envel_channel_valid(x, ch))
        p = channel_point(envel_points(x, ch), atom_getlong(argv));
    if (p) {
        t_atom_long fx = atom_getlong(argv + 1);
        t_atom_long fy = argc == 3 ? atom_getlong(argv + 2) : fx;
        if (fx == fy) {
            set_flag(p, ENVEL_FIXED, fx != 0);
            p->flags &= ~(ENVEL_X_FIXED | ENVEL_Y_FIXED);
        } else {
            set_flag(p, ENVEL_X_FIXED, fx != 0);
            set_flag(p, ENVEL_Y_FIXED, fy != 0);
            p->flags &= ~ENVEL_FIXED;
        }
        changed = 1;
    }
    envel_unlock(x);
    if (changed)
        envel_notify_modified(x);
    envel_invalidate(x, 0);
}

void envel_fix(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    fix_channel(x, envel_display_channel(x), argc, argv);
}

void envel_target_fix(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    fix_channel(x, ch, argc, argv);
}

// Reports the marks selected by mask: one 0/1 per point, or "i mark" for one
// point. The atom buffer is taken per call and released after the output.
static void report_marks(envel_box *x, t_atom_long ch, int32_t mask, t_symbol *selector, long argc,
                         t_atom *argv)
{
    if (argc == 0) {
        t_linklist *points = envel_lock_channel(x, ch);
        if (!points)
            return;
        t_atom_long count = linklist_getsize(points);
        // An outlet carries at most this many atoms.
        t_atom_long size = count > SHRT_MAX ? SHRT_MAX : count;
        t_atom *marks = (t_atom *)sysmem_newptr((size_t)(size > 0 ? size : 1) * sizeof(t_atom));
        if (!marks) {
            envel_unlock(x);
            return;
        }
        for (t_atom_long i = 0; i < size; i++)
            atom_setlong(marks + i, (channel_point(points, i)->flags & mask) ? 1 : 0);
        envel_unlock(x);
        if (size < count)
            object_warn(x, "%s report cut to %ld atoms (%ld points)", selector->s_name, (long)size,
                        (long)size);
        envel_output_channel(x, ch);
        outlet_anything(x->dump_outlet, selector, (short)size, marks);
        sysmem_freeptr(marks);
        return;
    }
    if (!envel_is_number(argv)) {
        object_error(x, "bad argument for message getsustain");
        return;
    }
    t_atom_long i = atom_getlong(argv);
    if (i < 0)
        return;
    envelpair *p = envel_lock_point(x, ch, i);
    if (!p)
        return;
    t_atom out[2];
    atom_setlong(out, i);
    atom_setlong(out + 1, (p->flags & mask) ? 1 : 0);
    envel_unlock(x);
    envel_output_channel(x, ch);
    outlet_anything(x->dump_outlet, selector, 2, out);
}

void envel_getsustain(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    if (s == envel_sym.getsustain)
        report_marks(x, envel_display_channel(x), ENVEL_SUSTAIN, envel_sym.sustain, argc, argv);
    else
        report_marks(x, envel_display_channel(x), ENVEL_FIXED, envel_sym.fix, argc, argv);
}

void envel_target_getsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    report_marks(x, ch, ENVEL_SUSTAIN, envel_sym.sustain, argc, argv);
}

void envel_target_getfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    report_marks(x, ch, ENVEL_FIXED, envel_sym.fix, argc, argv);
}
