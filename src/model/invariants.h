// What every edit leaves true, stated once: a list that says it is in x
// order is, curves lie within the curve limit, sustain marks lie in their
// channel's marks window, and the grabbed, active and hover points are
// points of some list. Debug builds assert it at the end of each edit;
// release builds compile the check away. Caller holds the instance mutex.
#pragma once

#include "binding/envel_box.h"

void envel_assert_invariants(envel_box *x);
