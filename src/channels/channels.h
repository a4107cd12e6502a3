// Multichannel addressing (nx.envel): channel count, displayed channel,
// target, setvalue dispatch and clearchans.
#pragma once

#include "binding/target_handler.h"

t_err envel_chans_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_displaychan_get(envel_box *x, t_object *attr, long *argc, t_atom **argv);
t_err envel_displaychan_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
void envel_target(envel_box *x, t_atom_long n);
void envel_setvalue(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_clearchans(envel_box *x, t_symbol *s, long argc, t_atom *argv);
