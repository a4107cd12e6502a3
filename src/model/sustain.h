// Sustain and fixed marks: the autosustain rule and the messages that set,
// clear and report the marks.
#pragma once

#include "binding/handlers.h"

// Caller holds mutex. n is the index of the point concerned, or -1.
void envel_apply_autosustain(envel_box *x, t_linklist *points, t_atom_long n);

void envel_sustain(envel_box *x, t_atom_long i, t_atom_long s);
void envel_target_sustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_clearsustain(envel_box *x);
void envel_target_clearsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_fix(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_fix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_clearfix(envel_box *x);
void envel_target_clearfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
// Registered for both getsustain and getfix; tells them apart by s.
void envel_getsustain(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_getsustain(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_target_getfix(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
