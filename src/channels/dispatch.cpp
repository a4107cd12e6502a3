// setvalue: addresses one channel (1-based) or, with 0, every channel from
// the last down to the first, by forwarding the rest of the message to the
// box's internal target_ handlers. Each handler locks mutex itself, so the
// lock is held here only to read chans.
#include "channels/channels.h"

#include <stdio.h>
#include <string.h>

#include "model/edit.h"
#include "output/output.h"

// Room for "target_" and the message name, with its terminating zero.
#define TARGET_NAME_SIZE 1024

static int is_number(const t_atom *a)
{
    long type = atom_gettype(a);
    return type == A_LONG || type == A_FLOAT;
}

// Calls the target_ handler named after the message s on channel ch. A name
// that does not fit the buffer is refused with a console message; a name
// the class has no target_ handler for does nothing.
static void call_named_target(envel_box *x, long ch, t_symbol *s, long argc, t_atom *argv)
{
    char name[TARGET_NAME_SIZE];
    int length = snprintf(name, sizeof(name), "target_%s", s->s_name);
    if (length < 0 || (size_t)length >= sizeof(name)) {
        object_error(x, "setvalue: message name too long (%ld characters; at most %d)",
                     (long)strlen(s->s_name), TARGET_NAME_SIZE - 8);
        return;
    }
    t_symbol *selector = gensym(name);
    method m = object_getmethod(x, selector);
    // Every target_ handler is registered as an internal (A_CANT) routine
    // of one signature; anything else under such a name is not called.
    const short *kinds = object_getmethodtypes(x, selector);
    if (!m || !kinds || kinds[0] != A_CANT)
        return;
    envel_target_fn handler = (envel_target_fn)(void (*)(void))m;
    handler(x, (t_atom_long)ch, argc, argc > 0 ? argv : NULL);
}

// Forwards one message (argc > 0 atoms) to channel ch.
static void dispatch(envel_box *x, long ch, long argc, t_atom *argv)
{
    if (is_number(argv)) {
        if (argc == 1) {
            t_atom value;
            atom_setfloat(&value, atom_getfloat(argv));
            envel_target_float(x, (t_atom_long)ch, 1, &value);
        } else {
            envel_target_list(x, (t_atom_long)ch, argc, argv);
        }
    } else if (atom_gettype(argv) == A_SYM && atom_getsym(argv)) {
        call_named_target(x, ch, atom_getsym(argv), argc - 1, argv + 1);
    }
}

static int channel_exists(envel_box *x, long ch)
{
    envel_lock(x);
    int exists = envel_channel_valid(x, ch);
    envel_unlock(x);
    return exists;
}

void envel_setvalue(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc < 2 || !argv || atom_gettype(argv) != A_LONG)
        return;
    t_atom_long n = atom_getlong(argv);
    envel_lock(x);
    long chans = x->chans;
    envel_unlock(x);
    if (n < 0 || n > chans)
        return;
    if (n > 0) {
        dispatch(x, (long)(n - 1), argc - 1, argv + 1);
        return;
    }
    // A handler's output may reach a box that shrinks chans meanwhile: each
    // channel is checked again just before its turn, and gone ones skipped.
    for (long ch = chans - 1; ch >= 0; ch--) {
        if (channel_exists(x, ch))
            dispatch(x, ch, argc - 1, argv + 1);
    }
}
