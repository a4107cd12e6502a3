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

// The list routine, entered and left with mutex held (the mouse's
// click-to-add uses the two-atom form). Returns the new point's index, or -1
// when nothing was added. The routine releases the lock around its notice,
// so callers fetch the point again by index afterwards.
t_atom_long envel_list_locked(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
// The add / add_with_curve routine used by restoring, entered and left with
// mutex held.
void envel_add_locked(envel_box *x, t_atom_long ch, long argc, t_atom *argv, int with_curve);
