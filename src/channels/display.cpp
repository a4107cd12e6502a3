// The displayed channel: the displaychan attribute (1-based outside,
// 0-based in the record) and the target message. Changing it repaints the
// point layer; it edits nothing, so no modified notice goes out.
#include "channels/channels.h"

#include "model/change_rule.h"

// Shows channel n (1-based) when it exists and is not already shown.
// Returns non-zero when the display changed.
static int show_channel(envel_box *x, t_atom_long n)
{
    envel_lock(x);
    int changed = n >= 1 && n <= x->envelope.chans && n - 1 != envel_display_channel(x);
    if (changed)
        envel_set_display_channel(x, (int32_t)(n - 1));
    envel_unlock(x);
    if (changed)
        envel_invalidate(x, 0);
    return changed;
}

t_err envel_displaychan_get(envel_box *x, t_object *attr, long *argc, t_atom **argv)
{
    (void)attr;
    char alloc = 0;
    if (atom_alloc(argc, argv, &alloc) != ERR_NONE)
        return ERR_OUT_OF_MEM;
    atom_setlong(*argv, (t_atom_long)envel_display_channel(x) + 1);
    return ERR_NONE;
}

t_err envel_displaychan_set(envel_box *x, t_object *attr, long argc, t_atom *argv)
{
    (void)attr;
    if (argc >= 1 && argv && envel_is_number(argv))
        show_channel(x, atom_getlong(argv));
    return ERR_NONE;
}

void envel_target(envel_box *x, t_atom_long n)
{
    if (n == 0) {
        object_error(x, "to address all envels, use setvalue 0");
        return;
    }
    show_channel(x, n);
    envel_lock(x);
    int exists = n >= 1 && n <= x->envelope.chans;
    envel_unlock(x);
    envel_skip_after_target(x, exists);
}
