// Test environment of the model tests: one host record with the module
// loaded for the whole program, boxes made from a box dictionary as a patch
// would make them, messages sent by name, and a log of every change notice,
// invalidation, redraw, touch, outlet call and console line. Main thread.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "binding/envel_box.h"

#include <math.h>

#include <string>
#include <utility>
#include <vector>

extern "C" void ext_main(void *r);

namespace model_test {

// One atom, built from a literal: integers are longs, doubles floats,
// texts symbols.
struct Atom {
    t_atom a;
    Atom(int v) { atom_setlong(&a, v); }
    Atom(long long v) { atom_setlong(&a, v); }
    Atom(double v) { atom_setfloat(&a, v); }
    Atom(const char *s) { atom_setsym(&a, gensym(s)); }
};
using Atoms = std::vector<Atom>;

inline std::vector<t_atom> raw(const Atoms &atoms)
{
    std::vector<t_atom> out;
    for (const Atom &a : atoms)
        out.push_back(a.a);
    return out;
}

// Everything the boxes did, one line per event, in order:
// "modified", "invalidate point_layer", "redraw", "touch domain",
// "out 2 fix 2 1", "error TEXT".
// The log lines of one box since the last clear_log.
std::vector<std::string> log_of(t_object *box);
void clear_log();

// A box of class cls whose dictionary holds the given attribute entries.
t_object *box_new(const char *cls, const std::vector<std::pair<const char *, Atoms>> &entries = {});

// Sends a message by name through the host's typed dispatch, as a patch
// would. Returns what the host returned (ERR_NONE when a routine ran).
t_err send(t_object *box, const char *selector, const Atoms &atoms = {});
t_err attr_set(t_object *box, const char *name, const Atoms &atoms);
std::vector<double> attr_numbers(t_object *box, const char *name);

struct Point {
    double x, y;
    int32_t flags;
    double curve;
};
inline bool operator==(const Point &a, const Point &b)
{
    auto near = [](double u, double v) { return fabs(u - v) <= 1e-6 * (1. + fabs(v)); };
    return near(a.x, b.x) && near(a.y, b.y) && a.flags == b.flags && near(a.curve, b.curve);
}
void PrintTo(const Point &p, std::ostream *os);

inline envel_box *rec(t_object *box) { return (envel_box *)box; }
// The points of channel ch (the displayed channel when ch is -1).
std::vector<Point> points(t_object *box, long ch = -1);
// Expects the list invariants: every curve within the limit, every x
// finite and not negative, and the list ordered (unless allow_disorder)
// with the box's ordered flag telling the truth whenever it is set.
void expect_invariants(t_object *box, bool allow_disorder = false);

} // namespace model_test
