// Press and double click: what the next drag will do (move a point, shape
// a curve, or nothing), with adding, deleting, sustain toggling and channel
// switching on the way. UI thread. The press holds mutex from the plot test
// to its end, releasing it only around outputs (the relock rule,
// model/change_rule.h).
#include "mouse/mouse.h"

#include "model/change_rule.h"
#include "model/edit.h"
#include "model/sustain.h"
#include "mouse/mouse_state.h"

// nx.envel: a press in the channel strip shows the channel whose square it
// hits. The old mouse references point into another channel, so the press
// drops them.
static void press_channel_strip(envel_box *x, t_pt pt, const plot_area *p)
{
    envel_lock(x);
    envel_drop_gesture(x);
    long shown = channel_strip_hit(p, x->envelope.chans, pt);
    if (shown == envel_display_channel(x))
        shown = -1;
    if (shown >= 0)
        envel_set_display_channel(x, (int32_t)shown);
    envel_unlock(x);
    if (shown >= 0)
        envel_invalidate(x, 0);
}

// Flips p's sustain mark and applies the autosustain rule. Caller holds
// mutex; the flip's repaint waits for the lock to go, in
// mouse_sustain_change_output, which callers send next.
static void toggle_sustain(envel_box *x, channel_slot *slot, envelpair *p, long index)
{
    p->flags ^= ENVEL_SUSTAIN;
    channel_note_mark(slot, index);
    envel_apply_autosustain(x, slot, index);
}

// A press on point p (index i) of slot, which is the displayed channel.
// Caller holds mutex. May relock.
static void press_on_point(envel_box *x, channel_slot *slot, envelpair *p, long i, int shift,
                           int command)
{
    if (p->flags & ENVEL_FIXED) {
        // The drag that follows must move nothing, whatever an earlier
        // gesture left behind: a fixed point stays grabbed.
        x->mouse.grabbed_point = p;
        x->mouse.notify_suppressed = 0;
        return;
    }
    if (shift && x->attr.clickadd) {
        x->mouse.deleted_on_press = 1;
        channel_remove_point(x, slot, p);
        mouse_describe_point(x, NULL, -1);
        x->mouse.grabbed_point = NULL;
        envel_apply_autosustain(x, slot, -1);
        mouse_change_output(x);
        return;
    }
    if (!x->attr.clickmove) {
        x->mouse.grabbed_point = NULL;
        return;
    }
    x->mouse.grabbed_point = p;
    x->mouse.active_point = p;
    x->mouse.hover_point = NULL;
    mouse_describe_point(x, p, i);
    if (command && x->attr.clicksustain == ENVEL_CLICKSUSTAIN_COMMAND) {
        toggle_sustain(x, slot, p, i);
        mouse_sustain_change_output(x);
    }
}

// Adds a point at pt (already on the plot area) to the displayed channel.
// Caller holds mutex. Relocks.
static void press_add_point(envel_box *x, const plot_area *p, t_pt pt, int command)
{
    double vx = snap_x(x, px_to_value(p, pt.x));
    double vy = snap_y(x, py_to_value(p, pt.y));
    t_atom atoms[2];
    atom_setfloat(atoms, vx);
    atom_setfloat(atoms + 1, vy);
    t_atom_long index = envel_list_relocking(x, envel_display_channel(x), 2, atoms);
    if (index < 0)
        return;
    // The list routine relocked: find the new point again, and give up when
    // it has gone.
    channel_slot *slot = mouse_displayed_channel(x);
    envelpair *added = slot ? channel_point(slot->points, index) : NULL;
    if (!added || added->x != vx || added->y != vy)
        return;
    if (command && x->attr.clicksustain == ENVEL_CLICKSUSTAIN_COMMAND) {
        added->flags |= ENVEL_SUSTAIN;
        channel_note_mark(slot, index);
    }
    x->mouse.grabbed_point = added;
    x->mouse.active_point = added;
    x->mouse.hover_point = NULL;
    envel_apply_autosustain(x, slot, index);
    mouse_describe_point(x, added, (long)index);
    envel_notify_gesture_relocking(x);
}

// The curve press: selects the segment under the pointer for the
// drag-delta gesture. Caller holds mutex.
static void press_curve(envel_box *x, t_object *view, channel_slot *slot, const plot_area *p,
                        t_pt pt)
{
    envelpair *end = NULL;
    segment_at_x(slot, pt, p, &end);
    if (end) {
        x->mouse.active_point = end;
        mouse_set_cursor(x, view, MOUSE_CURSOR_CURVE);
        jbox_set_mousedragdelta((t_object *)x, 1);
    } else {
        x->mouse.active_point = NULL;
        mouse_set_cursor(x, view, MOUSE_CURSOR_POINTER);
    }
}

// nx.envel: a press on another channel's point or segment. Returns non-zero
// when the press ends here; on zero it goes on adding to the channel, which
// is now the displayed one. Caller holds mutex. Relocks: the switch's
// repaint comes at once, before anything else the press sends.
static int press_inactive(envel_box *x, t_pt pt, const plot_area *p, int shift, int command)
{
    envelpair *hit = NULL;
    long hit_index = -1;
    long k = hit_test_inactive(x, pt, p, &hit, &hit_index);
    if (k < 0)
        return 0;
    // The old references point into another channel.
    envel_drop_gesture(x);
    if (k != envel_display_channel(x)) {
        envel_set_display_channel(x, (int32_t)k);
        envel_invalidate_relocking(x, 0);
        // A message may have changed the channels meanwhile.
        if (!envel_channel_valid(x, k))
            return 1;
        if (hit)
            hit_index = mouse_index_of(envel_points(x, k), hit);
    }
    if (x->attr.clickinactive == ENVEL_CLICKINACTIVE_EDIT) {
        if (!hit)
            return 0;
        if (hit_index >= 0)
            press_on_point(x, envel_channel(x, k), hit, hit_index, shift, command);
    }
    return 1;
}

void envel_mousedown(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    x->mouse.deleted_on_press = 0;
    plot_area p;
    plot_area_for_view(x, view, &p);
    if (channel_strip_holds(x, &p, pt)) {
        press_channel_strip(x, pt, &p);
        return;
    }
    int shift = (modifiers & MOUSE_MOD_SHIFT) != 0;
    int command = (modifiers & MOUSE_MOD_COMMAND) != 0;

    envel_lock(x);
    channel_slot *slot = mouse_displayed_channel(x);
    if (!slot || !mouse_position_usable(&p, pt)) {
        // No mapping for this box size or position: the drag moves nothing.
        envel_drop_gesture(x);
        envel_unlock(x);
        return;
    }
    x->mouse.notify_suppressed = 1;

    if (x->attr.mode == ENVEL_MODE_CURVE && (modifiers & MOUSE_MOD_CURVE)) {
        press_curve(x, view, slot, &p, pt);
        x->mouse.notify_suppressed = 0;
        envel_unlock(x);
        return;
    }
    jbox_set_mousedragdelta((t_object *)x, 0);

    envelpair *hit = NULL;
    long index = hit_test_point(x, slot, pt, &p, &hit);
    if (hit) {
        press_on_point(x, slot, hit, index, shift, command);
    } else if (x->multichannel && x->attr.clickinactive != ENVEL_CLICKINACTIVE_OFF &&
               press_inactive(x, pt, &p, shift, command)) {
        x->mouse.notify_suppressed = 0;
        envel_unlock(x);
        return;
    } else if (!x->attr.clickadd) {
        x->mouse.grabbed_point = NULL;
    } else {
        pt = clamp_to_plot(&p, pt);
        press_add_point(x, &p, pt, command);
    }

    x->mouse.notify_suppressed = 0;
    mouse_report(x, &p, pt, 1);
    envel_unlock(x);
}

void envel_mousedoubleclick(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)modifiers;
    if (x->attr.clicksustain != ENVEL_CLICKSUSTAIN_DOUBLE)
        return;
    plot_area p;
    plot_area_for_view(x, view, &p);
    envel_lock(x);
    channel_slot *slot = mouse_displayed_channel(x);
    envelpair *hit = NULL;
    long index = -1;
    if (slot && mouse_position_usable(&p, pt))
        index = hit_test_point(x, slot, pt, &p, &hit);
    if (hit) {
        if (hit->flags & ENVEL_FIXED) {
            x->mouse.notify_suppressed = 0;
        } else {
            toggle_sustain(x, slot, hit, index);
            mouse_sustain_change_output(x);
        }
    }
    envel_unlock(x);
}
