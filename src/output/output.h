// Evaluation and output handlers: value lookup, playback walk, dumps and the
// point query. Message handlers lock mutex themselves and send output only
// after releasing it.
#pragma once

#include "binding/target_handler.h"

// outlet_list counts atoms in a signed 16-bit number: no list sent on an
// outlet is longer.
#define OUTLET_MAX_ATOMS 32767

// Atoms per point in a playback or list dump: x and y, and the curve in
// curve mode.
static inline long output_atoms_per_point(char mode) { return mode == ENVEL_MODE_CURVE ? 3 : 2; }

void envel_float(envel_box *x, double f);
void envel_int(envel_box *x, t_atom_long n);
void envel_target_float(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_bang(envel_box *x);
void nxenvel_bang(envel_box *x);
void envel_lineout(envel_box *x, t_atom_long n);
// Registered for both target_bang and target_lineout.
void envel_target_lineout(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_next(envel_box *x);
void envel_target_next(envel_box *x, t_atom_long ch, long argc, t_atom *argv);

void envel_dump(envel_box *x, t_symbol *s);
void nxenvel_dump(envel_box *x, t_symbol *s);
void envel_target_dump(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_listdump(envel_box *x, t_symbol *s);
void nxenvel_listdump(envel_box *x, t_symbol *s);
void envel_target_listdump(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_nth(envel_box *x, t_atom_long n);
void envel_target_nth(envel_box *x, t_atom_long ch, long argc, t_atom *argv);

// The lookup and the walk on one channel, for other folders.
void envel_lookup(envel_box *x, t_atom_long ch, double value);
void envel_playback(envel_box *x, t_atom_long ch, t_atom_long start);
