// Test environment of the channel tests: the shared module environment,
// boxes made from a box dictionary, messages sent by name, a log of outlet
// calls and console lines, and a hook that runs inside every outlet call (to
// change a box while it is sending). Main thread.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/points.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace channels_test {

using support::Atom;
using support::Atoms;
using support::attr_set;
using support::point_at;
using support::point_count;
using support::rec;
using support::send;

// Outlet calls and console lines since the last clear_log, one per line:
// "out 4 int 3", "out 0 float 0.5", "error TEXT".
inline std::vector<std::string> log_lines()
{
    return support::events().all_lines(support::ev_outlet | support::ev_console);
}

using support::clear_log;

// Runs inside every outlet call, after it is logged; empty to turn off.
inline void on_outlet(std::function<void(t_object *box, long outlet)> hook)
{
    if (!hook) {
        support::outlet_hook() = nullptr;
        return;
    }
    support::outlet_hook() = [hook = std::move(hook)](const support::Event &e) {
        hook(e.box, e.outlet);
    };
}

// An nx.envel box whose dictionary holds "chans" n.
inline t_object *nx_box(long chans) { return support::box_new("nx.envel", {{"chans", {chans}}}); }

} // namespace channels_test
