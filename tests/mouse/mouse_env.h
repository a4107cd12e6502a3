// Test environment of the mouse tests: one host record with the module
// loaded for the whole program, boxes made as a patch makes them, messages
// sent by name, mouse events delivered through a view, and a log of what
// the boxes sent out. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "binding/envel_box.h"
#include "mouse/mouse.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace mouse_test {

// Every outlet call, notice, invalidation, redraw, cursor change and
// console line since the last clear_log: "out 3 bang", "out 2 list 50 40 0",
// "modified", "invalidate point_layer", "redraw", "cursor 9", "error TEXT".
std::vector<std::string> log_lines();
void clear_log();

// A box of class cls (envel or nx.envel) with the given attributes in its
// dictionary, and a view to deliver mouse events through.
struct Box {
    t_object *box = nullptr;
    t_object *view = nullptr;
    envel_box *rec() const { return (envel_box *)box; }
};
Box box_new(const char *cls, const std::vector<std::pair<const char *, std::vector<double>>> &attrs);
void box_free(Box &b);

// Whole numbers are sent as longs, others as floats.
t_err send(const Box &b, const char *selector, std::initializer_list<double> values = {});

using mouse_fn = void (*)(envel_box *, t_object *, t_pt, long);
inline void mouse(const Box &b, mouse_fn fn, double px, double py, long mods = 0)
{
    fn(b.rec(), b.view, t_pt{px, py}, mods);
}

// Channel ch's points as (x, y) pairs (displayed channel when ch is -1).
std::vector<std::pair<double, double>> points(const Box &b, long ch = -1);

} // namespace mouse_test
