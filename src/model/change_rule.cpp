// The change rule's tail and the channel guard, shared by every handler
// that edits or reads a channel.
#include "model/change_rule.h"

#include "model/envelpair.h"
#include "model/invariants.h"
#include "mouse/point_columns.h"

void envel_notify_modified(envel_box *x)
{
    // A mouse press on the UI thread sets the flag under mutex while
    // messages may arrive on another thread: read it under mutex too.
    envel_lock(x);
    char suppressed = x->mouse.notify_suppressed;
    envel_unlock(x);
    if (!suppressed)
        object_notify(x, envel_common->s_modified, NULL);
}

void envel_invalidate(envel_box *x, int grid_too)
{
    envel_lock(x);
    point_columns_forget(x);
    envel_unlock(x);
    envel_invalidate_display(x, grid_too);
}

void envel_invalidate_display(envel_box *x, int grid_too)
{
    // Every edit ends here, so this is where debug builds check what edits
    // must leave true.
#ifndef NDEBUG
    envel_lock(x);
    envel_assert_invariants(x);
    envel_unlock(x);
#endif
    // An edit may have moved or renumbered the point the legend describes;
    // the redraw below shows the new text.
    envel_refresh_legend(x);
    jbox_invalidate_layer((t_object *)x, NULL, envel_sym.point_layer);
    if (grid_too)
        jbox_invalidate_layer((t_object *)x, NULL, envel_sym.grid_layer);
    jbox_redraw(&x->ob);
}

void envel_edit_done(envel_box *x, int grid_too)
{
    // Out of date before another thread can take the mutex and hover.
    point_columns_forget(x);
    envel_unlock(x);
    envel_changed(x, grid_too);
}

void envel_changed(envel_box *x, int grid_too)
{
    envel_skip_end(x);
    envel_notify_modified(x);
    envel_invalidate(x, grid_too);
}

void envel_edit_done_relocking(envel_box *x, int grid_too)
{
    envel_edit_done(x, grid_too);
    envel_lock(x);
}

void envel_invalidate_relocking(envel_box *x, int grid_too)
{
    envel_unlock(x);
    envel_invalidate(x, grid_too);
    envel_lock(x);
}

void envel_output_channel_relocking(envel_box *x, long ch)
{
    envel_unlock(x);
    envel_output_channel(x, ch);
    envel_lock(x);
}

void envel_notify_gesture_relocking(envel_box *x)
{
    envel_unlock(x);
    object_notify(x, envel_common->s_modified, NULL);
    envel_lock(x);
}

t_linklist *envel_lock_channel(envel_box *x, t_atom_long ch)
{
    envel_lock(x);
    t_linklist *points = envel_channel_valid(x, ch) ? envel_points(x, ch) : NULL;
    if (!points)
        envel_unlock(x);
    return points;
}

envelpair *envel_lock_point(envel_box *x, t_atom_long ch, t_atom_long i)
{
    t_linklist *points = envel_lock_channel(x, ch);
    envelpair *p = points ? channel_point(points, i) : NULL;
    if (points && !p)
        envel_unlock(x);
    return p;
}

int envel_channel_exists(envel_box *x, t_atom_long ch)
{
    envel_lock(x);
    int exists = envel_channel_valid(x, ch);
    envel_unlock(x);
    return exists;
}

void envel_each_channel(envel_box *x, void (*each)(envel_box *x, t_atom_long ch, t_symbol *s),
                        t_symbol *s)
{
    for (t_atom_long ch = 0; envel_channel_exists(x, ch); ch++)
        each(x, ch, s);
}
