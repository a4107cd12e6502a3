// Test environment of the state tests: the shared module environment, boxes
// made from box dictionaries as a patch makes them, the box's internal
// jsave / getvalueof / setvalueof routines called as the host calls them,
// and a log of what the boxes announced. Main thread.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/points.h"

#include <string>
#include <vector>

namespace state_test {

using support::Atom;
using support::Atoms;
using support::box_from;
using support::box_new;
using support::dictionary_of;
using support::Entries;
using support::entry;
using support::getvalueof;
using support::Point;
using support::raw;
using support::rec;
using support::saved;
using support::send;
using support::setvalueof;
using support::value_of;

// Atoms as text: longs plain, floats with a '.', symbols as is,
// dictionaries as "{dict}".
inline std::string text(long argc, const t_atom *argv) { return support::value_text(argc, argv); }
inline std::string text(const std::vector<t_atom> &atoms) { return support::value_text(atoms); }

// Log of one box since clear_log(): "modified", "invalidate LAYER",
// "redraw", "touch ATTR", "error TEXT"; console posts without a box are
// logged for box NULL as "post TEXT".
inline std::vector<std::string> log_of(t_object *box)
{
    using namespace support;
    return events().lines_of(box, ev_modified | ev_invalidate | ev_redraw | ev_touch | ev_console);
}

using support::clear_log;

// The internal target_ twin of a message on channel ch.
inline void send_to_channel(t_object *box, long ch, const char *selector, const Atoms &atoms)
{
    support::send_target(box, (std::string("target_") + selector).c_str(), ch, raw(atoms));
}

// The points of channel ch (empty for a channel the box does not have).
inline std::vector<Point> points(t_object *box, long ch = 0) { return support::points(box, ch); }

// Fills channel ch with pts through add_with_curve (x y flags curve).
inline void fill(t_object *box, long ch, const std::vector<Point> &pts)
{
    for (const Point &p : pts)
        send_to_channel(box, ch, "add_with_curve", {p.x, p.y, (long long)p.flags, p.curve});
}

} // namespace state_test
