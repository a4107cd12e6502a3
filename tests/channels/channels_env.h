// Test environment of the channel tests: one host record with the module
// loaded for the whole program, boxes made from a box dictionary, messages
// sent by name, a log of outlet calls, and a hook that runs inside every
// outlet call (to change a box while it is sending). Main thread.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "binding/envel_box.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

extern "C" void ext_main(void *r);

namespace channels_test {

struct Atom {
    t_atom a;
    Atom(int v) { atom_setlong(&a, v); }
    Atom(double v) { atom_setfloat(&a, v); }
    Atom(const char *s) { atom_setsym(&a, gensym(s)); }
};
using Atoms = std::vector<Atom>;

// Outlet calls and console lines since the last clear_log, one per line:
// "out 4 int 3", "out 0 float 0.5", "error TEXT".
std::vector<std::string> log_lines();
void clear_log();
// Runs inside every outlet call, after it is logged; empty to turn off.
void on_outlet(std::function<void(t_object *box, long outlet)> hook);

// An nx.envel box whose dictionary holds "chans" n.
t_object *nx_box(long chans);
t_err send(t_object *box, const char *selector, const Atoms &atoms = {});
t_err attr_set(t_object *box, const char *name, const Atoms &atoms);

inline envel_box *rec(t_object *box) { return (envel_box *)box; }
// Point i of channel ch, or NULL.
envelpair *point_at(t_object *box, long ch, long i);
long point_count(t_object *box, long ch);

} // namespace channels_test
