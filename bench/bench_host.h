// Shared set-up of the benchmark programs: one host record with the module
// loaded (made on first use), number atoms and envel boxes filled with
// points. Main thread only.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "binding/envel_box.h"
#include "model/change_rule.h"
#include "model/envelpair.h"

extern "C" void ext_main(void *r);

namespace bench {

inline void ensure_host()
{
    static hostra::Host *host = [] {
        hostra::Host *h = hostra::host_new();
        hostra::host_make_current(h);
        ext_main(nullptr);
        return h;
    }();
    (void)host;
}

inline t_atom number(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

// A box of class name made from box dictionary d (an empty one when NULL).
inline envel_box *make_box(const char *name, t_dictionary *d = nullptr)
{
    ensure_host();
    bool own = d == nullptr;
    if (own) {
        d = dictionary_new();
    }
    t_atom arg;
    atom_setobj(&arg, d);
    auto *x = (envel_box *)object_new_typed(CLASS_BOX, gensym(name), 1, &arg);
    if (own) {
        object_free(d);
    }
    return x;
}

// Appends count points in ascending x over 0 .. domain straight to channel
// ch, bypassing the add path so that large set-ups stay cheap.
inline void append_points(envel_box *x, long ch, long count, double domain)
{
    envel_lock(x);
    t_linklist *list = envel_points(x, ch);
    for (long i = 0; i < count; i++) {
        linklist_append(list, envelpair_make_values(domain * i / count, (i % 7) / 7.0, 0.3));
    }
    envel_unlock(x);
    envel_invalidate(x, 0);
}

} // namespace bench
