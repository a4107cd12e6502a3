// Signature of the internal target_ handlers: the 0-based channel index,
// then the atoms of the plain message. Called by the module's own dispatch
// (setvalue) through object_getmethod, so the type here is the one used to
// register and to call them.
#pragma once

#include "binding/envel_box.h"

typedef void (*envel_target_fn)(envel_box *x, t_atom_long ch, long argc, t_atom *argv);
