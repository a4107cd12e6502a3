// Editing by message on one channel: list, add, add_with_curve, xyc, set,
// setcurve, clear, color. Plain handlers act on displaychan; the target_
// twins take a channel index. Handlers lock mutex themselves.
#pragma once

#include "binding/target_handler.h"

void envel_list(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_list(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_add(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_add(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_add_with_curve(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_add_with_curve(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_xyc(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_xyc(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_set(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_set(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_setcurve(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_clear(envel_box *x, t_symbol *s, long argc, t_atom *argv);
void envel_target_clear(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_color(envel_box *x, t_atom_long n);

// The list routine for a caller that holds mutex (the mouse's click-to-add
// uses the two-atom form). Returns the new point's index, or -1 when
// nothing was added. Relocks (model/change_rule.h): callers fetch the point
// again by index.
t_atom_long envel_list_relocking(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
// The add / add_with_curve routine for a caller that holds mutex. Relocks.
void envel_add_relocking(envel_box *x, t_atom_long ch, long argc, t_atom *argv, int with_curve);
