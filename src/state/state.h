// Persistence and state exchange: saving in the patch, restoring in the
// constructor, old box arguments, the parameter value, presets, clipboard.
#pragma once

#include "binding/target_handler.h"

void envel_jsave(envel_box *x, t_dictionary *d);
void nxenvel_jsave(envel_box *x, t_dictionary *d);
// Constructor step: reads the saved points of the box dictionary.
void envel_restore_points(envel_box *x, t_dictionary *d);
t_err envel_stdargs(t_dictionary *d, t_symbol *s, long argc, t_atom *argv);

t_err envel_getvalueof(envel_box *x, long *argc, t_atom **argv);
t_err nxenvel_getvalueof(envel_box *x, long *argc, t_atom **argv);
t_err envel_setvalueof(envel_box *x, long argc, t_atom *argv);
t_err nxenvel_setvalueof(envel_box *x, long argc, t_atom *argv);

void envel_preset(envel_box *x);
void envel_presetinterp(envel_box *x, t_dictionary *a, t_dictionary *b, double t);
void envel_presetinterpmulti(envel_box *x, t_dictionary **presets, long n, t_atom *weights,
                             double factor);

void envel_copy(envel_box *x);
void envel_target_copy(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
void envel_paste(envel_box *x);
void envel_target_paste(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
// Makes the clipboard's module lock; called once from ext_main.
void envel_clipboard_init(void);
// Quit task: empties the clipboard.
void envel_clipboard_quit(void *arg);
