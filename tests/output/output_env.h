// Test environment of the output tests: the shared module environment
// (which fails the run on any console error), boxes made as a patch would
// make them, and the record of every outlet call and console line. Main
// thread only.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"

#include "app/receiver.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace output_test {

// One outlet call (outlet -1: a message that reached a named receiver).
using Output = support::Event;

using support::send;
using support::send_atoms;
using support::send_target;

using support::float_atom;
using support::long_atom;

// Console warnings since the last clear_log or take.
inline std::vector<std::string> warnings() { return support::events().console_texts("warn"); }
using support::clear_log;

// Called inside every outlet call; a test may react to an output (change
// the box from "downstream") by setting it.
inline std::function<void(const Output &)> &on_output() { return support::outlet_hook(); }

// A box of class name ("envel" or "nx.envel") with the given attributes in
// its box dictionary, each a float, e.g. {{"chans", 4}}.
inline envel_box *make_box(const char *name,
                           std::vector<std::pair<const char *, double>> attrs = {})
{
    support::Entries entries;
    for (auto &[key, value] : attrs)
        entries.push_back({key, {value}});
    return (envel_box *)support::box_new(name, entries);
}

inline void set_attr(envel_box *x, const char *name, double v)
{
    support::attr_set_atoms(x, name, {float_atom(v)});
}

// Adds a point with curve and flags to the displayed channel.
inline void add_point(envel_box *x, double px, double py, double curve = 0, long flags = 0)
{
    send(x, "add_with_curve",
         {float_atom(px), float_atom(py), long_atom(flags), float_atom(curve)});
}

// The envelope of the worked example of the output tests: (0, 0),
// (100, 1) curve 0.5, (300, 0.6) curve -0.3 holding the sustain point,
// (700, 0) curve 0.2.
inline void add_example_points(envel_box *x)
{
    add_point(x, 0, 0, 0);
    add_point(x, 100, 1, 0.5);
    add_point(x, 300, 0.6, -0.3, ENVEL_SUSTAIN);
    add_point(x, 700, 0, 0.2);
}

// Outputs of x only (receivers excluded), from the record; clears it.
inline std::vector<Output> take(envel_box *x)
{
    std::vector<Output> mine = support::events().outputs_of((t_object *)x);
    clear_log();
    return mine;
}

} // namespace output_test
