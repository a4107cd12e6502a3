// Test environment of the model tests: the shared module environment, boxes
// made from a box dictionary, messages sent by name, point lists read back,
// and the log of every change notice, invalidation, redraw, touch, outlet
// call and console line. Main thread.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/points.h"

#include <string>
#include <vector>

namespace model_test {

using support::Atom;
using support::Atoms;
using support::attr_numbers;
using support::attr_set;
using support::box_new;
using support::expect_invariants;
using support::Point;
using support::points;
using support::raw;
using support::rec;
using support::send;

// The log lines of one box since the last clear_log, in order:
// "modified", "invalidate point_layer", "redraw", "touch domain",
// "out 2 fix 2 1", "error TEXT".
inline std::vector<std::string> log_of(t_object *box)
{
    using namespace support;
    return events().lines_of(box, ev_modified | ev_invalidate | ev_redraw | ev_touch | ev_outlet |
                                      ev_console);
}

using support::clear_log;

} // namespace model_test
