// Placeholder multichannel handlers so the module links before the
// channels folder lands; they change nothing. Deleted when the real
// handlers arrive.
#include "channels/channels.h"

t_err envel_chans_set(envel_box *x, t_object *attr, long argc, t_atom *argv)
{
    (void)x, (void)attr, (void)argc, (void)argv;
    return 0;
}
t_err envel_displaychan_get(envel_box *x, t_object *attr, long *argc, t_atom **argv)
{
    (void)x, (void)attr, (void)argc, (void)argv;
    return 0;
}
t_err envel_displaychan_set(envel_box *x, t_object *attr, long argc, t_atom *argv)
{
    (void)x, (void)attr, (void)argc, (void)argv;
    return 0;
}
void envel_target(envel_box *x, t_atom_long n) { (void)x, (void)n; }
void envel_setvalue(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)x, (void)s, (void)argc, (void)argv;
}
void envel_clearchans(envel_box *x, t_symbol *s, long argc, t_atom *argv)
{
    (void)x, (void)s, (void)argc, (void)argv;
}
