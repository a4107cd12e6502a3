// Drag, curve gesture and release: moving the point a press took, shaping
// the curve of the segment a curve press selected, and the release's bang.
// UI thread. Every drag finds the point it changes in the displayed list
// under mutex before touching it: a message, a clear or a channel switch
// from elsewhere may have taken it away.
#include "mouse/mouse.h"

#include <math.h>

#include "model/change_rule.h"
#include "model/sustain.h"
#include "mouse/mouse_state.h"

// Change of curve per unit of vertical drag-delta movement, and the factor
// while shift slows the gesture down.
static const double CURVE_PER_DY = 0.05;
static const double CURVE_SLOW = 0.1;

// Moves p (index i of points) towards the values under pt, within its
// neighbours and the range; in Shift mousemode the later points follow.
// Caller holds mutex.
static void drag_point(envel_box *x, t_linklist *points, envelpair *p, const plot_area *area,
                       t_pt pt)
{
    double old = p->x;
    double vx = snap_x(x, px_to_value(area, pt.x));
    double vy = snap_y(x, py_to_value(area, pt.y));
    double low, high;
    drag_bounds(x, points, p, &low, &high);
    vx = drag_clamp_x(vx, low, high);
    vy = clamp_y(x, vy);
    if (!(p->flags & ENVEL_X_FIXED))
        p->x = vx;
    if (!(p->flags & ENVEL_Y_FIXED))
        p->y = vy;

    if (x->attr.mousemode == 1) {
        double moved = p->x - old;
        t_atom_long n = linklist_getsize(points);
        envelpair *last = channel_point(points, n - 1);
        double room = (double)x->attr.domain - last->x;
        // A tail already beyond a shrunk domain gives no room, but never
        // pulls the later points left past the dragged one.
        if (room < 0)
            room = 0;
        if (moved > room)
            moved = room;
        // A list out of x order (after a "set") may hold later points left of
        // the dragged one: none of them is pulled below x 0.
        for (t_atom_long k = mouse_index_of(points, p) + 1; k < n && moved < 0; k++) {
            double later = channel_point(points, k)->x;
            if (moved < -later)
                moved = -later;
        }
        // Adding the movement to a far larger x may round the later point
        // left of the dragged one (1e19 - 1e19 + 1 is 0): a point that was
        // not left of it stays not left of it.
        if (moved != 0) {
            for (t_atom_long k = mouse_index_of(points, p) + 1; k < n; k++) {
                envelpair *later = channel_point(points, k);
                double shifted = later->x + moved;
                if (later->x >= old && shifted < p->x)
                    shifted = p->x;
                later->x = shifted;
            }
        }
    }
}

void envel_mousedrag(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)modifiers;
    plot_area area;
    plot_area_for_view(x, view, &area);
    envel_lock(x);
    x->mouse.dragging = 1; // read under mutex by edits and lookups on other threads
    if (!mouse_position_usable(&area, pt)) {
        envel_unlock(x);
        return;
    }
    t_linklist *points = mouse_displayed_points(x);
    envelpair *p = x->mouse.active_point;
    long index = mouse_index_of(points, p);
    int movable =
        x->mouse.grabbed_point && !(x->mouse.grabbed_point->flags & ENVEL_FIXED) && index >= 0;
    if (!movable) {
        mouse_report(x, &area, pt, 1);
        envel_unlock(x);
        return;
    }
    drag_point(x, points, p, &area, pt);
    mouse_describe_point(x, p, index);
    envel_apply_autosustain(x, mouse_displayed_channel(x), -1);
    mouse_report(x, &area, pt, 1);
    envel_edit_done(x, 0);
}

void envel_mousedragdelta(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)view;
    if (!isfinite(pt.y))
        return;
    double amount = pt.y * CURVE_PER_DY;
    if (modifiers & MOUSE_MOD_SHIFT)
        amount *= CURVE_SLOW;

    // active_point is read under mutex: an edit on another thread may drop it.
    envel_lock(x);
    t_linklist *points = mouse_displayed_points(x);
    envelpair *p = x->mouse.active_point;
    long index = p ? mouse_index_of(points, p) : -1;
    if (index < 0) {
        envel_unlock(x);
        return;
    }
    envelpair *before = index > 0 ? channel_point(points, index - 1) : NULL;
    double curve = (before && p->y > before->y) ? p->curve + amount : p->curve - amount;
    p->curve = envelpair_clamp_curve(curve);
    mouse_describe_point(x, p, index);
    envel_edit_done(x, 0);
}

void envel_mouseup(envel_box *x, t_object *view, t_pt pt, long modifiers)
{
    (void)pt, (void)modifiers;
    // Edits by message read dragging under mutex on their own thread.
    envel_lock(x);
    x->mouse.dragging = 0;
    char deleted = x->mouse.deleted_on_press;
    long ch = envel_display_channel(x);
    mouse_describe_point(x, NULL, -1);
    envel_unlock(x);
    mouse_set_cursor(x, view, MOUSE_CURSOR_POINTER);
    if (!deleted) {
        envel_output_channel(x, ch);
        outlet_bang(x->bang_outlet);
    }
    jbox_redraw(&x->ob);
}
