// The paint handler, called by the host on its user-interface thread.
#pragma once

#include "binding/envel_box.h"

void envel_paint(envel_box *x, t_object *view);
