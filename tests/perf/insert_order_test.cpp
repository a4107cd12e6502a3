// The add path's fast insert (append when the point goes last, search by
// halves otherwise) must put every point where the scan from the front puts
// it: after the points of equal x on ordered lists, and before the first
// larger x on a list that "set" left out of order.
#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "binding/envel_box.h"
#include "model/envelpair.h"
#include "support/boxes.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using support::send_floats;

struct Pt {
    double x, y;
    bool operator==(const Pt &o) const { return x == o.x && y == o.y; }
};

void PrintTo(const Pt &p, std::ostream *os) { *os << "(" << p.x << ", " << p.y << ")"; }

envel_box *new_box() { return (envel_box *)support::box_new("envel", {{"domain", {100000.0}}}); }

std::vector<Pt> points_of(envel_box *x)
{
    std::vector<Pt> out;
    t_linklist *list = envel_points(x, x->envelope.displaychan);
    for (t_atom_long i = 0; i < linklist_getsize(list); i++) {
        auto *p = (envelpair *)linklist_getindex(list, i);
        out.push_back({p->x, p->y});
    }
    return out;
}

// Points added in the given x order, y = arrival number / 10000, end up as
// a stable sort by x of what came in.
TEST(InsertOrder, EveryAddingMessageKeepsArrivalOrderAmongEqualX)
{
    std::vector<double> scattered;
    for (long i = 0; i < 2000; i++) {
        scattered.push_back((double)((i * 7919) % 500)); // each x four times
    }
    struct Case {
        const char *name;
        std::vector<double> xs;
    } cases[] = {
        {"ascending", {0, 10, 20, 30, 40}},
        {"descending", {40, 30, 20, 10, 0}},
        {"equal x", {5, 5, 5, 5}},
        {"ties around the end", {10, 20, 20, 10, 20, 30, 30, 0}},
        {"one point", {7}},
        {"scattered with repeats", scattered},
    };
    const char *messages[] = {"add", "add_with_curve", "xyc", "list"};
    for (const Case &c : cases) {
        for (const char *m : messages) {
            SCOPED_TRACE(std::string(c.name) + " by " + m);
            envel_box *x = new_box();
            std::vector<Pt> expected;
            for (size_t i = 0; i < c.xs.size(); i++) {
                double y = (double)i / 10000;
                expected.push_back({c.xs[i], y});
                std::string sel = m;
                if (sel == "add_with_curve") {
                    send_floats(x, m, {c.xs[i], y, 0, 0});
                } else if (sel == "xyc") {
                    send_floats(x, m, {c.xs[i], y, 0});
                } else {
                    send_floats(x, m, {c.xs[i], y});
                }
            }
            std::stable_sort(expected.begin(), expected.end(),
                             [](const Pt &a, const Pt &b) { return a.x < b.x; });
            std::vector<Pt> got = points_of(x);
            ASSERT_EQ(got.size(), expected.size());
            EXPECT_EQ(got, expected);
            EXPECT_TRUE(x->envelope.channels[x->envelope.displaychan].ordered);
            object_free(x);
        }
    }
}

// "set" moves points in place: 0 100 200 300 400 becomes 0 500 200 300 400.
// A new point then goes before the first larger x, 500, as the scan puts
// it; a search by halves would put 250 after 200, and 450 at the end.
TEST(InsertOrder, DisorderedListInsertsBeforeTheFirstLargerX)
{
    struct Case {
        double x;
        std::vector<double> xs_after;
    } cases[] = {
        {250, {0, 250, 500, 200, 300, 400}},
        {450, {0, 450, 500, 200, 300, 400}},
        {600, {0, 500, 200, 300, 400, 600}},
        {0, {0, 0, 500, 200, 300, 400}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.x);
        envel_box *x = new_box();
        for (double at : {0, 100, 200, 300, 400}) {
            send_floats(x, "add", {at, 0.5});
        }
        send_floats(x, "set", {0, 0.5, 500, 0.5});
        ASSERT_FALSE(x->envelope.channels[x->envelope.displaychan].ordered);
        send_floats(x, "add", {c.x, 0.25});
        std::vector<double> xs;
        for (const Pt &p : points_of(x)) {
            xs.push_back(p.x);
        }
        EXPECT_EQ(xs, c.xs_after);
        object_free(x);
    }
}

} // namespace
