// Multichannel addressing (nx.envel): channel count, displayed channel,
// target, setvalue dispatch and clearchans.
#pragma once

#include "binding/target_handler.h"

t_err envel_chans_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
t_err envel_displaychan_get(envel_box *x, t_object *attr, long *argc, t_atom **argv);
t_err envel_displaychan_set(envel_box *x, t_object *attr, long argc, t_atom *argv);
void envel_target(envel_box *x, t_atom_long n);
void envel_setvalue(envel_box *x, t_symbol *s, long argc, t_atom *argv);
// Registers fn as the internal handler "target_" NAME of class c, the one
// setvalue forwards the message NAME to; class setup only, main thread.
void envel_target_register(t_class *c, envel_target_fn fn, const char *name);
void envel_clearchans(envel_box *x, t_symbol *s, long argc, t_atom *argv);
