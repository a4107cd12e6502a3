// Placeholder persistence handlers so the module links before the state
// folder lands; they save, restore and exchange nothing. Deleted when the
// real handlers arrive.
#include "state/state.h"

void envel_preset(envel_box *x) { (void)x; }
void envel_presetinterp(envel_box *x, t_dictionary *a, t_dictionary *b, double t)
{
    (void)x, (void)a, (void)b, (void)t;
}
void envel_presetinterpmulti(envel_box *x, t_dictionary **presets, long n, t_atom *weights,
                             double factor)
{
    (void)x, (void)presets, (void)n, (void)weights, (void)factor;
}
void envel_copy(envel_box *x) { (void)x; }
void envel_target_copy(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)x, (void)ch, (void)argc, (void)argv;
}
void envel_paste(envel_box *x) { (void)x; }
void envel_target_paste(envel_box *x, t_atom_long ch, long argc, t_atom *argv)
{
    (void)x, (void)ch, (void)argc, (void)argv;
}
void envel_clipboard_quit(void *arg) { (void)arg; }
