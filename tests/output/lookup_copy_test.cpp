// Lookups on lists long enough that the box searches a copy of their x
// values: every answer equals the one a walk of the points gives, on even,
// crowded and repeated x, at and between the points and outside them, and
// after edits that move, add or clear points while the copy is held.
#include "output_env.h"

#include "model/envelpair.h"
#include "output/segment.h"

#include <math.h>

using namespace output_test;

namespace {

// The value at v read straight from the points, as a lookup answers it.
double walked_value(envel_box *x, double v)
{
    envel_lock(x);
    const channel_slot *slot = envel_channel(x, 0);
    t_linklist *points = slot->points;
    t_atom_long n = linklist_getsize(points);
    t_atom_long j = 0;
    while (j < n && !(v < channel_point(points, j)->x))
        j++;
    double y = 0;
    if (j < n && j > 0) {
        envelpair *a = channel_point(points, j - 1), *b = channel_point(points, j);
        y = segment_value(a->x, a->y, b->x, b->y, b->curve, v, x->attr.mode, x->attr.classic_curve);
    } else if (j < n) {
        y = channel_point(points, j)->y;
    } else if (n > 0) {
        y = channel_point(points, n - 1)->y;
    }
    envel_unlock(x);
    return y;
}

double looked_up(envel_box *x, double v)
{
    take(x);
    send(x, "float", {float_atom(v)});
    std::vector<Output> out = take(x);
    if (out.size() != 1)
        return NAN;
    return out[0].numbers().at(0);
}

// Every point's x, the midpoints, a little either side of each, and values
// outside the list.
std::vector<double> probes(envel_box *x)
{
    std::vector<double> at = {-5, 0, 1e9};
    envel_lock(x);
    t_linklist *points = envel_points(x, 0);
    t_atom_long n = linklist_getsize(points);
    for (t_atom_long i = 0; i < n; i++) {
        double v = channel_point(points, i)->x;
        at.push_back(v);
        at.push_back(nextafter(v, -INFINITY));
        at.push_back(nextafter(v, INFINITY));
        if (i + 1 < n)
            at.push_back(0.5 * (v + channel_point(points, i + 1)->x));
    }
    envel_unlock(x);
    return at;
}

void expect_lookups_match(envel_box *x, const char *when)
{
    SCOPED_TRACE(when);
    // Enough lookups first that the copy is made and used.
    for (double v : probes(x))
        looked_up(x, v);
    for (double v : probes(x)) {
        double expected = walked_value(x, v);
        double got = looked_up(x, v);
        EXPECT_EQ(got, expected) << "at " << v;
    }
}

enum Spacing { EVEN, CROWDED, REPEATED };

envel_box *box_of(Spacing spacing, long n)
{
    envel_box *x = make_box("envel", {{"domain", 1000}, {"mode", 1}, {"classic_curve", 1}});
    for (long i = 0; i < n; i++) {
        double t = (double)i / (double)n;
        double v = spacing == EVEN      ? 1000 * t
                   : spacing == CROWDED ? 1000 * t * t * t
                                        : 100 * (double)(i / 4); // four points on each x
        add_point(x, v, 0.5 + 0.4 * sin(0.37 * (double)i), i % 3 == 0 ? 0.5 : -0.25);
    }
    return x;
}

TEST(LookupCopy, AnswersAsTheWalkOnEverySpacing)
{
    for (Spacing spacing : {EVEN, CROWDED, REPEATED}) {
        for (long n : {8L, 9L, 64L, 300L}) {
            SCOPED_TRACE(testing::Message() << "spacing " << spacing << ", " << n << " points");
            envel_box *x = box_of(spacing, n);
            expect_lookups_match(x, "as made");
            set_attr(x, "mode", 0);
            expect_lookups_match(x, "line mode");
            object_free(x);
        }
    }
}

TEST(LookupCopy, EditsWhileTheCopyIsHeldAreSeen)
{
    envel_box *x = box_of(EVEN, 200);
    expect_lookups_match(x, "as made");
    // Same size, same list: x moved in place (all to the left half).
    std::vector<t_atom> pairs;
    for (long i = 0; i < 40; i++) {
        pairs.push_back(float_atom(2.0 * (double)i));
        pairs.push_back(float_atom(0.25));
    }
    send_atoms(x, "set", pairs);
    expect_lookups_match(x, "after set");
    add_point(x, 333.3, 0.9, 0.5);
    expect_lookups_match(x, "after an add in the middle");
    add_point(x, 999, 0.1);
    expect_lookups_match(x, "after an add at the end");
    send(x, "setdomain", {float_atom(500)});
    expect_lookups_match(x, "after the points were rescaled to a new domain");
    send(x, "clear");
    for (long i = 0; i < 20; i++)
        add_point(x, 50.0 * (double)i, 0.05 * (double)i);
    expect_lookups_match(x, "after clear and new points");
    object_free(x);
}

} // namespace
