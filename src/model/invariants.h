// What every edit leaves true, stated once: the channel array and counts
// in bounds, every list entry a point with finite coordinates, x not
// negative and the curve within the curve limit, sustain marks in their
// channel's marks window, a list that says it is in x order is, and the
// grabbed, active and hover points are points of some list. Debug builds
// assert it at the end of each edit; the fuzz targets and the tests check
// it after each step. Caller holds the instance mutex.
#pragma once

#include "binding/envel_box.h"

// The first invariant found broken: what, and where (channel and point
// index, -1 where it is not one point's or one channel's).
typedef struct envel_invariant_fault {
    const char *broken;
    long channel;
    t_atom_long point;
} envel_invariant_fault;

// Non-zero when x keeps every invariant; otherwise 0 and *fault (when not
// NULL) says which broke first. allow_disorder: a list may be out of x
// order ("set" leaves one so; the channel must then not say it is
// ordered). One walk over every point.
int envel_keeps_invariants(envel_box *x, int allow_disorder, envel_invariant_fault *fault);

// The part of envel_keeps_invariants about the lists and the points the
// mouse refers to, for a box whose channel array and counts are sound.
int envel_keeps_list_invariants(envel_box *x, int allow_disorder, envel_invariant_fault *fault);

// Debug builds: asserts envel_keeps_list_invariants (boxes with a list of
// more than a few thousand points left unchecked, so that debug runs stay
// linear); release builds: nothing. The counts are left to the code that
// reads them, which holds a displayed index beyond the channels off.
void envel_assert_invariants(envel_box *x);
