// Old-style typed box arguments (left top right bottom [clickadd [clickmove
// [hide-legend [outputmode]]]]) turned into box dictionary entries.
#include "state/state.h"

#include <stdint.h>

// hi - lo, at least 0, without overflowing.
static t_atom_long extent(t_atom_long lo, t_atom_long hi)
{
    if (hi <= lo)
        return 0;
    uint64_t span = (uint64_t)hi - (uint64_t)lo;
    return span > (uint64_t)INT64_MAX ? INT64_MAX : (t_atom_long)span;
}

t_err envel_stdargs(t_dictionary *d, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    if (!d || !argv || argc <= 3)
        return 0;
    t_atom_long left = atom_getlong(argv), top = atom_getlong(argv + 1);
    t_atom rect[4];
    atom_setlong(rect, left);
    atom_setlong(rect + 1, top);
    atom_setlong(rect + 2, extent(left, atom_getlong(argv + 2)));
    atom_setlong(rect + 3, extent(top, atom_getlong(argv + 3)));
    dictionary_appendatoms(d, envel_common->s_patching_rect, 4, rect);

    if (argc > 4)
        dictionary_appendlong(d, envel_sym.clickadd, atom_getlong(argv + 4));
    if (argc > 5)
        dictionary_appendlong(d, envel_sym.clickmove, atom_getlong(argv + 5));
    if (argc > 6) {
        // The old argument says "hide the legend".
        t_atom_long hide = atom_getlong(argv + 6);
        dictionary_appendlong(d, envel_sym.legend, hide == INT64_MIN ? INT64_MAX : 1 - hide);
    }
    if (argc > 7)
        dictionary_appendlong(d, envel_sym.outputmode, atom_getlong(argv + 7));
    return 0;
}
