// The module-wide clipboard: one list of point clones that any box of either
// class copies one channel into and pastes from. The clipboard list owns its
// clones (clearing it frees them). One module lock, made in ext_main, guards
// the list; it is taken before a box's mutex, never after.
#include "state/state.h"

#include "model/change_rule.h"
#include "mouse/point_columns.h"

static t_linklist *clipboard = NULL; // absent until the first copy
static t_systhread_mutex clipboard_lock = NULL;

void envel_clipboard_init(void)
{
    if (!clipboard_lock)
        systhread_mutex_new(&clipboard_lock, 0);
}

static void clipboard_enter(void)
{
    if (clipboard_lock)
        systhread_mutex_lock(clipboard_lock);
}

static void clipboard_leave(void)
{
    if (clipboard_lock)
        systhread_mutex_unlock(clipboard_lock);
}

// Appends a clone of every point of `from` to `to`; a clone that cannot be
// made is left out.
static void append_clones(t_linklist *to, t_linklist *from)
{
    t_atom_long size = linklist_getsize(from);
    for (t_atom_long i = 0; i < size; i++) {
        t_object *copy = object_clone((t_object *)linklist_getindex(from, i));
        if (copy)
            linklist_append(to, copy);
    }
}

void envel_target_copy(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc, (void)argv;
    clipboard_enter();
    if (clipboard)
        linklist_clear(clipboard);
    else
        clipboard = linklist_new();
    if (clipboard) {
        envel_lock(x);
        if (envel_channel_valid(x, ch))
            append_clones(clipboard, envel_points(x, ch));
        envel_unlock(x);
    }
    clipboard_leave();
}

void envel_copy(envel_box *x) { envel_target_copy(x, envel_display_channel(x), 0, NULL); }

void envel_target_paste(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)argc, (void)argv;
    clipboard_enter();
    if (!clipboard) {
        clipboard_leave();
        return;
    }
    envel_lock(x);
    int pasted = envel_channel_valid(x, ch);
    if (pasted) {
        channel_empty(x, ch);
        channel_slot *slot = envel_channel(x, ch);
        append_clones(slot->points, clipboard);
        channel_check_order(slot);
        channel_note_all_marks(slot);
        point_columns_forget(x); // before another thread may hover
    }
    envel_unlock(x);
    clipboard_leave();
    if (!pasted)
        return;
    envel_changed(x, 0);
}

void envel_paste(envel_box *x) { envel_target_paste(x, envel_display_channel(x), 0, NULL); }

void envel_clipboard_quit(void *arg)
{
    (void)arg;
    clipboard_enter();
    if (clipboard)
        linklist_clear(clipboard);
    clipboard_leave();
}
