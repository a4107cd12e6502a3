// Test environment of the mouse tests: the shared module environment, boxes
// made as a patch makes them, messages sent by name, mouse events delivered
// through a view, and a log of what the boxes did. Main thread only.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"
#include "support/points.h"

#include "mouse/mouse.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace mouse_test {

// Every outlet call, notice, invalidation, redraw, cursor change and
// console line since the last clear_log: "out 3 bang", "out 2 list 50 40 0",
// "modified", "invalidate point_layer", "redraw", "cursor 9", "error TEXT".
inline std::vector<std::string> log_lines()
{
    using namespace support;
    return events().all_lines(ev_modified | ev_invalidate | ev_redraw | ev_cursor | ev_outlet |
                              ev_console);
}

using support::clear_log;

// A box of class cls (envel or nx.envel) with the given attributes in its
// dictionary (every value a float), and a view to deliver mouse events
// through.
struct Box {
    t_object *box = nullptr;
    t_object *view = nullptr;
    envel_box *rec() const { return (envel_box *)box; }
};

inline Box box_new(const char *cls,
                   const std::vector<std::pair<const char *, std::vector<double>>> &attrs)
{
    support::Entries entries;
    for (const auto &[name, values] : attrs)
        entries.push_back({name, support::Atoms(values.begin(), values.end())});
    Box b;
    b.box = support::box_new(cls, entries);
    if (b.box)
        b.view = hostra::view_new(b.box);
    return b;
}

inline void box_free(Box &b)
{
    if (b.view)
        hostra::view_free(b.view);
    if (b.box)
        object_free(b.box);
    b = Box{};
}

// Whole numbers are sent as longs (fix needs longs), others as floats.
inline t_err send(const Box &b, const char *selector, std::initializer_list<double> values = {})
{
    return support::send_atoms(b.box, selector, support::typed_atoms(values));
}

using mouse_fn = void (*)(envel_box *, t_object *, t_pt, long);
inline void mouse(const Box &b, mouse_fn fn, double px, double py, long mods = 0)
{
    fn(b.rec(), b.view, t_pt{px, py}, mods);
}

// Channel ch's points as (x, y) pairs (displayed channel when ch is -1).
inline std::vector<std::pair<double, double>> points(const Box &b, long ch = -1)
{
    std::vector<std::pair<double, double>> out;
    for (const support::Point &p : support::points(b.box, ch))
        out.push_back({p.x, p.y});
    return out;
}

} // namespace mouse_test
