// The point record and the point-list routines, tested directly: the
// point maker, curve clamp, clone, ordering predicate, finders and sorted
// insertion.
#include "model/model_env.h"

#include <float.h>

#include <algorithm>
#include <vector>

#include "model/envelpair.h"

namespace model_test {
namespace {

// stored_curve counts only when accepted is true, since a refused point leaves no record to read.
struct MakerCase {
    double x, y, curve;
    bool accepted;
    double stored_curve;
};

// A bad position and a bad curve are handled differently. A negative or non-finite x, or a
// non-finite y, refuses the point, while a curve is repaired: 1.5 becomes 0.995 and NaN becomes 0.
// Zero is a valid x, and y may be negative.
TEST(PointMaker, AcceptsOnlyFinitePointsRightOfZero)
{
    const MakerCase cases[] = {
        {0., 0.5, 0., true, 0.},
        {-0.001, 0.5, 0., false, 0.},
        {250., -3., 0.4, true, 0.4},
        {NAN, 0.5, 0., false, 0.},
        {INFINITY, 0.5, 0., false, 0.},
        {10., NAN, 0., false, 0.},
        {10., -INFINITY, 0., false, 0.},
        {10., 0.5, 1.5, true, 0.995},
        {10., 0.5, -3., true, -0.995},
        {10., 0.5, NAN, true, 0.},
        {DBL_MAX, 0.5, 0.995, true, 0.995},
    };
    for (const MakerCase &c : cases) {
        envelpair *p = envelpair_make_values(c.x, c.y, c.curve);
        EXPECT_EQ(p != nullptr, c.accepted) << "x " << c.x << " y " << c.y;
        if (!p)
            continue;
        // Exact comparison is right here, because the coordinates must be stored without rounding
        // or scaling.
        EXPECT_EQ(p->x, c.x);
        EXPECT_EQ(p->y, c.y);
        EXPECT_EQ(p->flags, 0);
        EXPECT_EQ(p->curve, c.stored_curve);
        object_free(p);
    }
}

// A long curve of -2 is converted to a number and then clamped to -0.995, so integer atoms go
// through the same limit as floats.
TEST(PointMaker, ReadsLongAndFloatAtomsAsNumbers)
{
    t_atom x, y, curve;
    atom_setlong(&x, 100);
    atom_setfloat(&y, 0.25);
    atom_setlong(&curve, -2);
    envelpair *p = envelpair_make(&x, &y, &curve);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->x, 100.);
    EXPECT_EQ(p->y, 0.25);
    EXPECT_EQ(p->curve, -0.995);
    object_free(p);

    // A negative x is refused when it arrives as a long too.
    atom_setlong(&x, -1);
    EXPECT_EQ(envelpair_make(&x, &y, nullptr), nullptr);
}

// The limit itself passes unchanged, 0.996 is already cut to 0.995, and each infinity goes to the
// limit of its own sign.
TEST(CurveClamp, KeepsValuesInsideTheLimit)
{
    const double cases[][2] = {{0., 0.},         {0.5, 0.5},        {0.995, 0.995},
                               {0.996, 0.995},   {1.5, 0.995},      {-3., -0.995},
                               {-0.995, -0.995}, {INFINITY, 0.995}, {-INFINITY, -0.995}};
    for (const auto &c : cases)
        EXPECT_EQ(envelpair_clamp_curve(c[0]), c[1]) << c[0];
}

// The clone must be a separate object of the same class, because the two are freed independently.
TEST(PointClone, GivesAnEqualDistinctPoint)
{
    envelpair *p = envelpair_make_values(120., 0.75, 0.5);
    ASSERT_NE(p, nullptr);
    // The maker leaves flags at 0, so a nonzero value is needed to show that the clone copies the
    // field.
    p->flags = 3;
    envelpair *copy = (envelpair *)object_clone((t_object *)p);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, p);
    EXPECT_EQ(object_class(copy), envelpair_class());
    EXPECT_EQ(copy->x, 120.);
    EXPECT_EQ(copy->y, 0.75);
    EXPECT_EQ(copy->flags, 3);
    EXPECT_EQ(copy->curve, 0.5);
    object_free(copy);
    object_free(p);
}

// b and b2 share x 2 and differ in y, so the comparison must ignore y and return false for a tie.
// A predicate that returned true for ties would not be a strict order.
TEST(PointOrder, CompareIsStrictAndFindersSplitAtTheValue)
{
    envelpair *a = envelpair_make_values(1., 0., 0.);
    envelpair *b = envelpair_make_values(2., 0., 0.);
    envelpair *b2 = envelpair_make_values(2., 1., 0.);
    EXPECT_TRUE(point_compare(a, b));
    EXPECT_FALSE(point_compare(b, a));
    EXPECT_FALSE(point_compare(b, b2));
    // The finders take their value through a pointer. At 2 the point b is "at least" but not
    // "greater", which is what lets a search land before or after a run of equal x values.
    double v = 2.;
    EXPECT_FALSE(point_x_greater(b, &v));
    EXPECT_TRUE(point_x_at_least(b, &v));
    EXPECT_FALSE(point_x_at_least(a, &v));
    v = 1.5;
    EXPECT_TRUE(point_x_greater(b, &v));
    object_free(a);
    object_free(b);
    object_free(b2);
}

// Inserting 5, 1, 3, 3, 0 returns 0, 0, 1, 2, 0: the second 3 lands behind the first, and 0 goes
// to the front. Each index is true at the moment of insertion, and later inserts may shift the
// point.
TEST(ChannelStore, SortedInsertReturnsTheNewIndex)
{
    t_linklist *list = linklist_new();
    channel_slot slot;
    channel_slot_init(&slot, list);
    const double xs[] = {5., 1., 3., 3., 0.};
    const t_atom_long want_index[] = {0, 0, 1, 2, 0};
    for (size_t i = 0; i < 5; i++) {
        // y records the insertion number, so points of equal x can still be told apart in the
        // final order.
        envelpair *p = envelpair_make_values(xs[i], (double)i, 0.);
        EXPECT_EQ(channel_insert(&slot, p), want_index[i]) << "x " << xs[i];
    }
    const double want_x[] = {0., 1., 3., 3., 5.};
    const double want_y[] = {4., 1., 2., 3., 0.}; // equal x: the later insert goes after
    ASSERT_EQ(linklist_getsize(list), 5);
    for (t_atom_long i = 0; i < 5; i++) {
        EXPECT_EQ(channel_point(list, i)->x, want_x[i]);
        EXPECT_EQ(channel_point(list, i)->y, want_y[i]);
    }
    EXPECT_TRUE(channel_is_ordered(list));
    // An index outside the list gives null on either side, so callers can test the result instead
    // of checking the range first.
    EXPECT_EQ(channel_point(list, 5), nullptr);
    EXPECT_EQ(channel_point(list, -1), nullptr);

    double v = 3.;
    void *found = nullptr;
    // In 0, 1, 3, 3, 5 the two finders enclose the run of equal x: "at least 3" stops at index 2
    // and "greater than 3" at index 4.
    EXPECT_EQ(linklist_findfirst(list, &found, point_x_greater, &v), 4);
    EXPECT_EQ(linklist_findfirst(list, &found, point_x_at_least, &v), 2);
    v = 5.;
    EXPECT_EQ(linklist_findfirst(list, &found, point_x_greater, &v), -1);
    // found still held a point from the searches above, so this shows that a failed search resets
    // it to null.
    EXPECT_EQ(found, nullptr);

    // Writing x directly makes the list 0, 10, 3, 3, 5, which the order check has to notice from
    // the points themselves.
    channel_point(list, 1)->x = 10.;
    EXPECT_FALSE(channel_is_ordered(list));
    // Freeing the list also frees the points in it, so they are not freed one by one.
    object_free(list);
}

// The mouse fields are set by hand, without a gesture. Once a point leaves its list, nothing may
// keep a pointer to it, or the next mouse event could follow a stale reference.
TEST(ChannelStore, RemovingAPointClearsEveryMouseReferenceToIt)
{
    t_object *box = box_new("envel");
    ASSERT_NE(box, nullptr);
    envel_box *x = rec(box);
    ASSERT_EQ(send(box, "list", {100, 0.5}), ERR_NONE);
    ASSERT_EQ(send(box, "list", {200, 0.5}), ERR_NONE);
    t_linklist *list = x->envelope.channels[0].points;
    envelpair *first = channel_point(list, 0);
    envelpair *second = channel_point(list, 1);
    x->mouse.grabbed_point = first;
    x->mouse.active_point = first;
    x->mouse.hover_point = first;
    // All three fields name the removed point, so each has to be cleared separately; the other
    // point must stay in the list.
    channel_remove_point(x, &x->envelope.channels[0], first);
    EXPECT_EQ(x->mouse.grabbed_point, nullptr);
    EXPECT_EQ(x->mouse.active_point, nullptr);
    EXPECT_EQ(x->mouse.hover_point, nullptr);
    EXPECT_EQ(linklist_getsize(list), 1);

    x->mouse.grabbed_point = second;
    x->mouse.hover_point = second;
    // Emptying the whole channel must clear references just as removing a single point does.
    channel_empty(x, 0);
    EXPECT_EQ(x->mouse.grabbed_point, nullptr);
    EXPECT_EQ(x->mouse.hover_point, nullptr);
    EXPECT_EQ(linklist_getsize(list), 0);
    object_free(box);
}

// grabbed_point and active_point are dropped as a pair when either leads into the emptied channel,
// while hover_point is judged by itself.
TEST(ChannelStore, EmptyingAnotherChannelDropsBothGestureReferencesWhenOneLeadsIntoIt)
{
    t_object *box = box_new("nx.envel", {{"chans", {2}}});
    ASSERT_NE(box, nullptr);
    envel_box *x = rec(box);
    ASSERT_EQ(send(box, "list", {100, 0.5}), ERR_NONE);
    // setvalue counts channels from 1, so its leading 2 puts the point (200, 0.5) into
    // channels[1].
    ASSERT_EQ(send(box, "setvalue", {2, 200, 0.5}), ERR_NONE);
    envelpair *shown = channel_point(x->envelope.channels[0].points, 0);
    envelpair *other = channel_point(x->envelope.channels[1].points, 0);
    ASSERT_NE(other, nullptr);

    // Neither reference leads into channel 1: both stay.
    x->mouse.grabbed_point = x->mouse.active_point = x->mouse.hover_point = shown;
    channel_empty(x, 1);
    EXPECT_EQ(x->mouse.grabbed_point, shown);
    EXPECT_EQ(x->mouse.active_point, shown);
    EXPECT_EQ(x->mouse.hover_point, shown);

    // grabbed_point leads into the emptied channel: active_point goes too.
    ASSERT_EQ(send(box, "setvalue", {2, 200, 0.5}), ERR_NONE);
    // The earlier emptying removed the old point of channel 1, so the pointer is fetched again
    // from the refilled list; other must not be reused.
    x->mouse.grabbed_point = channel_point(x->envelope.channels[1].points, 0);
    x->mouse.active_point = x->mouse.hover_point = shown;
    channel_empty(x, 1);
    EXPECT_EQ(x->mouse.grabbed_point, nullptr);
    EXPECT_EQ(x->mouse.active_point, nullptr);
    // hover_point leads into channel 0, which was not emptied, so it survives although the other
    // two are gone.
    EXPECT_EQ(x->mouse.hover_point, shown);
    EXPECT_EQ(linklist_getsize(x->envelope.channels[1].points), 0);
    EXPECT_EQ(linklist_getsize(x->envelope.channels[0].points), 1);
    object_free(box);
}

} // namespace
} // namespace model_test

namespace {

// Over points sorted by x this is false up to some index and true from there on, the shape a
// search by halving intervals needs.
int x_at_least(const envelpair *p, const void *v) { return p->x >= *(const double *)v; }

} // namespace

// The search from a guess must give the index a scan gives, however far the
// guess is off: evenly spread, bunched at either end, one x for all, one
// point, and targets before, between, on and after the points.
TEST(ChannelStore, OrderedSearchAgreesWithTheScanWhateverTheSpread)
{
    struct Case {
        const char *name;
        std::vector<double> xs;
    };
    // 300 points each. bunched_low runs from 0 to 0.289 and then jumps to 1000, 2000 and on to
    // 10000; bunched_high has 0 to 9 followed by a cluster just above 1000000; steps repeats each
    // of 0 to 5 fifty times.
    std::vector<double> even, bunched_low, bunched_high, steps;
    for (int i = 0; i < 300; i++) {
        even.push_back(i * 2.0);
        bunched_low.push_back(i < 290 ? i * 0.001 : 1000.0 * (i - 289));
        bunched_high.push_back(i < 10 ? i : 1e6 + i * 0.001);
        steps.push_back((double)(i / 50));
    }
    // Sorted at random over 0 .. 1000, as adds in any order leave a list:
    // the first guess misses by more than the gallop reaches, so the search
    // guesses again inside the bracket.
    std::vector<double> random;
    // A fixed seed keeps the sequence the same on every run. Unsigned arithmetic wraps by
    // definition, and the remainder divided by 100 gives values from 0 to 999.99 in steps of 0.01.
    unsigned seed = 7;
    for (int i = 0; i < 3000; i++) {
        seed = seed * 1103515245u + 12345u;
        random.push_back((seed >> 8) % 100000 / 100.0);
    }
    // Both the search and the scan need ascending x, and linklist_append below does not sort.
    std::sort(random.begin(), random.end());
    const Case cases[] = {{"even", even},
                          {"random", random},
                          {"bunched low", bunched_low},
                          {"bunched high", bunched_high},
                          {"steps", steps},
                          {"one x", std::vector<double>(40, 7.0)},
                          {"one point", {3.0}}};
    for (const Case &c : cases) {
        t_linklist *list = linklist_new();
        for (double v : c.xs)
            linklist_append(list, envelpair_make_values(v, 0, 0));
        // -1 lies before every point and must give index 0; 1e9 lies after every point and must
        // give the list size, not -1.
        std::vector<double> targets = {-1, 0, 1e9};
        for (double v : c.xs) {
            targets.push_back(v);
            // Half of the 0.001 spacing in the bunched lists, so this target falls between two
            // neighbouring points there.
            targets.push_back(v + 0.0005);
        }
        for (double target : targets) {
            // The scan counts the points whose x is below the target, which gives the first of
            // several equal ones.
            long scan = 0;
            while (scan < (long)c.xs.size() && !(c.xs[(size_t)scan] >= target))
                scan++;
            // The guess's x both right and wrong.
            for (double near_x : {target, -target, target * 3 + 1}) {
                // near_x only steers where the search begins, while the predicate and target
                // decide the answer. For target 3 the guesses are 3, -3 and 10, and all must
                // return the same index.
                EXPECT_EQ(ordered_search(list, near_x, x_at_least, &target), scan)
                    << c.name << ": target " << target << " near " << near_x;
            }
        }
        object_free(list);
    }
}
