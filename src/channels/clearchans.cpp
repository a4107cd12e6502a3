// clearchans: empties every channel, or the channels named by 1-based
// numbers. One change for the whole message: one notice and one repaint.
#include "channels/channels.h"

#include "model/change_rule.h"

void envel_clearchans(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)s;
    envel_lock(x);
    if (argc <= 0 || !argv) {
        for (long ch = 0; ch < x->envelope.chans; ch++)
            channel_empty(x, ch);
    } else {
        for (long k = 0; k < argc; k++) {
            if (!envel_is_number(argv + k))
                continue;
            t_atom_long n = atom_getlong(argv + k);
            if (n >= 1 && n <= x->envelope.chans)
                channel_empty(x, (long)(n - 1));
        }
    }
    envel_edit_done(x, 0);
}
