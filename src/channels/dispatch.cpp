// setvalue: addresses one channel (1-based) or, with 0, every channel from
// the last down to the first, by forwarding the rest of the message to the
// box's internal target_ handlers. The handler is found once per message,
// among the names registered at class setup; each handler locks mutex
// itself, so the lock is held here only to read chans.
#include "channels/channels.h"

#include <stdio.h>
#include <string.h>

#include "model/change_rule.h"
#include "model/edit.h"
#include "output/output.h"

// Room for "target_" and the message name, with its terminating zero.
#define TARGET_NAME_SIZE 1024
#define TARGET_PREFIX    "target_"

// One forwarded message: the handler and the atoms it gets.
typedef struct target_call {
    envel_target_fn handler;
    long argc;
    t_atom *argv;
    t_atom value; // the float of a lone number
} target_call;

// The message names setvalue forwards, each beside the selector of its
// handler, interned once at class setup so that a forwarded message costs
// pointer compares, not a name built and interned. Both classes register the
// same names; each pair is kept once.
#define TARGET_NAMES_MAX 64
static struct {
    t_symbol *message, *selector;
} target_names[TARGET_NAMES_MAX];
static int target_name_count;

void envel_target_register(t_class *c, envel_target_fn fn, const char *name)
{
    char selector[TARGET_NAME_SIZE];
    snprintf(selector, sizeof(selector), TARGET_PREFIX "%s", name);
    class_addmethod(c, HOSTRA_METHOD(fn), selector, A_CANT, 0);
    t_symbol *message = gensym(name);
    for (int i = 0; i < target_name_count; i++)
        if (target_names[i].message == message)
            return;
    if (target_name_count < TARGET_NAMES_MAX) {
        target_names[target_name_count].message = message;
        target_names[target_name_count].selector = gensym(selector);
        target_name_count++;
    }
}

// The target_ handler named after message s, or NULL. A name that could
// not fit a selector is refused with a console message; a name the class
// has no target_ handler for gives NULL silently.
static envel_target_fn named_target(envel_box *x, t_symbol *s)
{
    t_symbol *selector = NULL;
    for (int i = 0; i < target_name_count && !selector; i++)
        if (target_names[i].message == s)
            selector = target_names[i].selector;
    if (!selector) {
        size_t length = strlen(s->s_name);
        if (length + sizeof(TARGET_PREFIX) > TARGET_NAME_SIZE)
            object_error(x, "setvalue: message name too long (%ld characters; at most %d)",
                         (long)length, (int)(TARGET_NAME_SIZE - sizeof(TARGET_PREFIX)));
        return NULL;
    }
    method m = object_getmethod(x, selector);
    // Every target_ handler is registered as an internal (A_CANT) routine
    // of the one envel_target_fn signature; nothing else is called.
    const short *kinds = object_getmethodtypes(x, selector);
    if (!m || !kinds || kinds[0] != A_CANT)
        return NULL;
    return HOSTRA_ROUTINE_CAST(envel_target_fn, m);
}

// Resolves the message of argc > 0 atoms into call. Returns 0 when there is
// nothing to call.
static int resolve(envel_box *x, long argc, t_atom *argv, target_call *call)
{
    if (envel_is_number(argv)) {
        if (argc == 1) {
            atom_setfloat(&call->value, atom_getfloat(argv));
            call->handler = envel_target_float;
            call->argc = 1;
            call->argv = &call->value;
        } else {
            call->handler = envel_target_list;
            call->argc = argc;
            call->argv = argv;
        }
        return 1;
    }
    if (atom_gettype(argv) != A_SYM || !atom_getsym(argv))
        return 0;
    call->handler = named_target(x, atom_getsym(argv));
    call->argc = argc - 1;
    call->argv = argc > 1 ? argv + 1 : NULL;
    return call->handler != NULL;
}

void envel_setvalue(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (argc < 2 || !argv || atom_gettype(argv) != A_LONG)
        return;
    t_atom_long n = atom_getlong(argv);
    envel_lock(x);
    long chans = x->envelope.chans;
    envel_unlock(x);
    target_call call;
    if (n < 0 || n > chans || !resolve(x, argc - 1, argv + 1, &call))
        return;
    if (n > 0) {
        call.handler(x, n - 1, call.argc, call.argv);
        return;
    }
    // A handler's output may reach a box that shrinks chans meanwhile (the
    // relock rule, model/change_rule.h): each channel is checked again just
    // before its turn, and gone ones skipped.
    for (long ch = chans - 1; ch >= 0; ch--) {
        if (envel_channel_exists(x, ch))
            call.handler(x, ch, call.argc, call.argv);
    }
}
