// Test environment of the state tests: one host record with the module
// loaded for the whole program, boxes made from box dictionaries as a patch
// makes them, the box's internal jsave / getvalueof / setvalueof routines
// called as the host calls them, and a log of what the boxes announced.
// Main thread.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "binding/envel_box.h"

#include <math.h>

#include <string>
#include <utility>
#include <vector>

namespace state_test {

// One atom from a literal: integers are longs, doubles floats, texts
// symbols.
struct Atom {
    t_atom a;
    Atom(int v) { atom_setlong(&a, v); }
    Atom(long long v) { atom_setlong(&a, v); }
    Atom(double v) { atom_setfloat(&a, v); }
    Atom(const char *s) { atom_setsym(&a, gensym(s)); }
};
using Atoms = std::vector<Atom>;
using Entries = std::vector<std::pair<const char *, Atoms>>;

std::vector<t_atom> raw(const Atoms &atoms);
// Atoms as text: longs plain, floats with a '.', symbols as is,
// dictionaries as "{...}".
std::string text(long argc, const t_atom *argv);
inline std::string text(const std::vector<t_atom> &atoms)
{
    return text((long)atoms.size(), atoms.data());
}

// Log of one box since clear_log(): "modified", "invalidate LAYER",
// "redraw", "touch ATTR", "error TEXT"; console posts without a box are
// logged for box NULL as "post TEXT".
std::vector<std::string> log_of(t_object *box);
void clear_log();

// A dictionary holding the given entries; the caller frees it.
t_dictionary *dictionary_of(const Entries &entries);
// A box of class cls made from d (which stays the caller's), or NULL.
t_object *box_from(const char *cls, t_dictionary *d);
t_object *box_new(const char *cls, const Entries &entries = {});

t_err send(t_object *box, const char *selector, const Atoms &atoms = {});
// The internal target_ twin of a message on channel ch.
void send_to_channel(t_object *box, long ch, const char *selector, const Atoms &atoms);

// jsave into a new dictionary that already holds entries (the caller frees
// it).
t_dictionary *saved(t_object *box, const Entries &entries = {});
// The atoms stored under key in d (empty when absent).
std::vector<t_atom> entry(t_dictionary *d, const char *key);

t_err getvalueof(t_object *box, long *argc, t_atom **argv);
// The whole value, or an empty list when getvalueof fails.
std::vector<t_atom> value_of(t_object *box);
t_err setvalueof(t_object *box, const Atoms &atoms);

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
std::vector<Point> points(t_object *box, long ch = 0);
// Fills channel ch with pts through add_with_curve (x y flags curve).
void fill(t_object *box, long ch, const std::vector<Point> &pts);

} // namespace state_test
