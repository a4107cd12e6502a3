// Editing by message: list, add, add_with_curve, xyc, set, setcurve, clear
// and color. Plain handlers act on displaychan, target_ twins on a given
// channel. Each edit follows the change rule: lock, change, autosustain,
// unlock, modified notice, invalidate "point_layer", redraw.
#include "model/edit.h"

#include <math.h>

#include "model/change_rule.h"
#include "model/clamp.h"
#include "model/sustain.h"

// New x for "list i x y" while constrainpointchanges is on: kept between
// the neighbours, at most 0.01 below the next one. Neighbours closer than
// 0.01 keep it at the previous one, so the x order is never broken.
static double constrained_x(envel_box *x, t_linklist *points, t_atom_long i, double want)
{
    envelpair *before = channel_point(points, i - 1);
    envelpair *after = channel_point(points, i + 1);
    double prev = before ? before->x : 0.;
    double next = after ? after->x : (double)x->attr.domain;
    if (!(want > prev))
        return prev;
    if (want >= next - 0.01)
        return next - 0.01 > prev ? next - 0.01 : prev;
    return want;
}

t_atom_long envel_list_relocking(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    if (x->mouse.dragging || argc < 2 || !envel_channel_valid(x, ch))
        return -1;
    if (!envel_is_number(argv) || !envel_is_number(argv + 1))
        return -1;
    channel_slot *slot = envel_channel(x, ch);
    t_linklist *points = slot->points;
    envelpair *p;
    if (argc == 2) {
        p = envelpair_make(argv, argv + 1, NULL);
        if (!p)
            return -1;
    } else {
        if (!envel_is_number(argv + 2))
            return -1;
        t_atom_long i = atom_getlong(argv);
        envelpair *old = channel_point(points, i);
        double want = atom_getfloat(argv + 1);
        if (!old || !isfinite(want) || want < 0.)
            return -1;
        if (x->attr.constrainpointchanges)
            want = constrained_x(x, points, i, want);
        // The replacement starts with flags 0: the old point's marks and
        // curve are not carried over.
        double curve = argc >= 4 ? atom_getfloat(argv + 3) : 0.;
        p = envelpair_make_values(want, atom_getfloat(argv + 2), curve);
        if (!p)
            return -1;
        channel_remove_point(x, slot, old);
    }
    t_atom_long index = channel_insert(slot, p);
    if (index < 0) {
        // The old point is gone: that is a change, announced as one.
        if (argc > 2)
            envel_edit_done_relocking(x, 0);
        return -1;
    }
    envel_apply_autosustain(x, slot, index);
    envel_edit_done_relocking(x, 0);
    return index;
}

void envel_target_list(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    envel_lock(x);
    envel_list_relocking(x, ch, argc, argv);
    envel_unlock(x);
}

void envel_list(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    envel_target_list(x, envel_display_channel(x), argc, argv);
}

void envel_add_relocking(envel_box *x, t_atom_long ch, long argc, t_atom *argv, int with_curve)
{
    if (argc < (with_curve ? 3 : 2) || x->mouse.dragging || !envel_channel_valid(x, ch))
        return;
    if (!envel_is_number(argv) || !envel_is_number(argv + 1))
        return;
    envelpair *p = envelpair_make(argv, argv + 1, NULL);
    if (!p)
        return;
    channel_slot *slot = envel_channel(x, ch);
    t_atom_long index = channel_insert(slot, p);
    if (index < 0)
        return;
    envel_apply_autosustain(x, slot, index);
    // Flags and curve are written after the autosustain rule ran, so a
    // sustain mark given here stays; still under the lock, so no reader
    // sees the point half made.
    if (with_curve || argc == 3) {
        p->flags = (int32_t)atom_getlong(argv + 2);
        channel_note_mark(slot, index);
    }
    if (with_curve && argc >= 4)
        p->curve = envelpair_clamp_curve(atom_getfloat(argv + 3));
    envel_edit_done_relocking(x, 0);
}

static void add_on_channel(envel_box *x, t_atom_long ch, long argc, t_atom *argv, int with_curve)
{
    envel_lock(x);
    envel_add_relocking(x, ch, argc, argv, with_curve);
    envel_unlock(x);
}

void envel_target_add(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    add_on_channel(x, ch, argc, argv, 0);
}

void envel_add(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (envel_skip_point_line(x))
        return;
    envel_target_add(x, envel_display_channel(x), argc, argv);
}

void envel_target_add_with_curve(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    add_on_channel(x, ch, argc, argv, 1);
}

void envel_add_with_curve(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (envel_skip_point_line(x))
        return;
    envel_target_add_with_curve(x, envel_display_channel(x), argc, argv);
}

void envel_target_xyc(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    if (argc != 3) {
        object_error(x, "wrong argument for message xyc");
        return;
    }
    if (!envel_is_number(argv) || !envel_is_number(argv + 1) || !envel_is_number(argv + 2))
        return;
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    envelpair *p = envelpair_make(argv, argv + 1, argv + 2);
    if (!p) {
        envel_unlock(x);
        return;
    }
    channel_slot *slot = envel_channel(x, ch);
    t_atom_long index = channel_insert(slot, p);
    if (index < 0) {
        envel_unlock(x);
        return;
    }
    envel_apply_autosustain(x, slot, index);
    envel_edit_done(x, 0);
}

void envel_xyc(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    envel_target_xyc(x, envel_display_channel(x), argc, argv);
}

void envel_target_set(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    // The x values must not decrease; any other atom kind reads as 0.
    float prev = -1.f;
    for (long k = 0; k < argc; k += 2) {
        float v = (float)atom_getfloat(argv + k);
        if (v < prev)
            return;
        prev = v;
    }
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    // Points are moved in place and not re-sorted: a pair list shorter than
    // the point list may leave later points left of earlier ones.
    channel_slot *slot = envel_channel(x, ch);
    long moved = 0;
    for (long j = 0; 2 * j + 1 < argc; j++) {
        envelpair *p = channel_point(points, j);
        if (!p)
            break;
        p->x = (float)clamp_from_low((float)atom_getfloat(argv + 2 * j), 0.f, x->attr.domain);
        p->y = envel_plus_zero((float)clamp_from_low((float)atom_getfloat(argv + 2 * j + 1),
                                                     x->attr.range[0], x->attr.range[1]));
        moved = j + 1;
    }
    envel_apply_autosustain(x, slot, -1);
    // An ordered list can only lose its order among the moved points and
    // the first one after them; a list out of order may be mended anywhere.
    if (!slot->ordered) {
        channel_check_order(slot);
    } else {
        for (long j = 1; j <= moved && slot->ordered; j++) {
            envelpair *next = channel_point(points, j);
            if (next && next->x < channel_point(points, j - 1)->x)
                slot->ordered = 0;
        }
    }
    envel_edit_done(x, 0);
}

void envel_set(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    envel_target_set(x, envel_display_channel(x), argc, argv);
}

void envel_setcurve(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc != 2 || atom_gettype(argv) != A_LONG)
        return;
    envel_lock(x);
    t_atom_long ch = envel_display_channel(x);
    envelpair *p =
        envel_channel_valid(x, ch) ? channel_point(envel_points(x, ch), atom_getlong(argv)) : NULL;
    if (p)
        p->curve = envelpair_clamp_curve(atom_getfloat(argv + 1));
    char mode = x->attr.mode; // written under mutex by its setter
    envel_unlock(x);
    // A curve only shows in curve mode; in linear mode nothing is redrawn,
    // but a save keeps the curve, so the box is still modified.
    if (mode != ENVEL_MODE_LINEAR)
        envel_changed(x, 0);
    else if (p)
        envel_notify_modified(x);
}

void envel_target_clear(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    t_linklist *points = envel_lock_channel(x, ch);
    if (!points)
        return;
    if (argc == 0) {
        channel_empty(x, (long)ch);
    } else {
        // Each index counts in the list as left by the deletions before it.
        channel_slot *slot = envel_channel(x, ch);
        int removed = 0;
        for (long k = 0; k < argc; k++) {
            double v = envel_is_number(argv + k) ? atom_getfloat(argv + k) : -1.;
            double index = trunc(v);
            if (!(index >= 0.) || index >= (double)linklist_getsize(points))
                continue;
            channel_remove_point(x, slot, channel_point(points, (t_atom_long)index));
            removed = 1;
        }
        // As after a deletion by the mouse: with the next-to-last rule the
        // mark moves to the new next-to-last point.
        if (removed)
            envel_apply_autosustain(x, slot, -1);
    }
    // Also when reached through setvalue: the channel emptied there may be
    // the shown one or a drawn shadow, and a kept point layer would go on
    // showing the deleted points.
    envel_edit_done(x, 0);
}

void envel_clear(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (envel_skip_clear(x))
        return;
    envel_target_clear(x, envel_display_channel(x), argc, argv);
}

void envel_color(envel_box *x, t_atom_long n)
{
    if (n < 0 || n > 15)
        return;
    // Colour 0 is the box's own dark grey, 1 to 15 the host palette's
    // entries 2 to 16; patches that send "color" rely on these values.
    t_jrgba line = {0.32157, 0.32157, 0.32157, 1.};
    if (n > 0)
        set_jrgba_from_boxcolor_index((long)n + 1, &line);
    const t_jrgba background = {0.8, 0.8, 0.8, 1.};
    const t_jrgba grid = {1., 1., 1., 1.};
    const t_jrgba text = {0., 0., 0., 1.};
    // Through the attribute path, so notify drops the layers concerned.
    object_attr_setjrgba(x, envel_sym.bgcolor, &background);
    object_attr_setjrgba(x, envel_sym.linecolor, &line);
    object_attr_setjrgba(x, envel_sym.gridcolor, &grid);
    object_attr_setjrgba(x, envel_sym.textcolor, &text);
    envel_invalidate(x, 0);
}
