// Value lookup through the host's dispatch: float and int in, the value at x
// out of the float outlet (after the channel number in nx.envel).
#include "output_env.h"

#include <math.h>

using namespace output_test;

namespace {

const long FLOAT_OUTLET = 0;
const long CHANNEL_OUTLET = 4;

// The single float a lookup sent, or NAN when it sent nothing.
double lookup(envel_box *x, double at)
{
    take(x);
    send(x, "float", {float_atom(at)});
    std::vector<Output> out = take(x);
    if (out.empty()) {
        return NAN;
    }
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(out.back().outlet, FLOAT_OUTLET);
    EXPECT_EQ(out.back().selector, "float");
    return out.back().numbers().at(0);
}

TEST(Lookup, WorkedExampleInEveryFormula)
{
    struct Case {
        double x, linear, classic, rate;
    };
    const Case table[] = {
        {-10, 0, 0, 0},
        {0, 0, 0, 0},
        {50, 0.5, 0.1964341702, 0.2730381894},
        {100, 1, 1, 1},
        {200, 0.8, 0.7287130202, 0.7622607728},
        {500, 0.3, 0.3754471762, 0.3362717612},
        {700, 0, 0, 0},
        {1000, 0, 0, 0},
    };
    envel_box *x = make_box("envel", {{"classic_curve", 1}});
    add_example_points(x);
    for (const Case &c : table) {
        SCOPED_TRACE(testing::Message() << "x " << c.x);
        set_attr(x, "mode", 0);
        EXPECT_NEAR(lookup(x, c.x), c.linear, 1e-12);
        set_attr(x, "mode", 1);
        set_attr(x, "classic_curve", 1);
        EXPECT_NEAR(lookup(x, c.x), c.classic, 5e-11);
        set_attr(x, "classic_curve", 0);
        EXPECT_NEAR(lookup(x, c.x), c.rate, 5e-11);
    }
    object_free(x);
}

TEST(Lookup, IntIsReadAsItsValueAndPointsAtEqualXAnswerTheLast)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0);
    add_point(x, 100, 0.25);
    add_point(x, 100, 0.75); // a vertical step at 100
    add_point(x, 200, 1);

    take(x);
    send(x, "int", {long_atom(50)});
    std::vector<Output> out = take(x);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].numbers()[0], 0.125);
    // At the step: the last point of that x; just below: the segment ending
    // at the first of them.
    EXPECT_DOUBLE_EQ(lookup(x, 100), 0.75);
    EXPECT_NEAR(lookup(x, 99.999), 0.25, 1e-4);
    EXPECT_DOUBLE_EQ(lookup(x, 150), 0.875);
    object_free(x);
}

TEST(Lookup, EmptyListAnswersZeroInLineModeAndNothingInCurveMode)
{
    envel_box *x = make_box("envel");
    EXPECT_EQ(lookup(x, 5), 0);
    set_attr(x, "mode", 1);
    EXPECT_TRUE(isnan(lookup(x, 5)));
    object_free(x);
}

TEST(Lookup, SinglePointAnswersItsValueEverywhere)
{
    envel_box *x = make_box("envel");
    add_point(x, 40, 0.3);
    for (double at : {-1.0, 0.0, 40.0, 41.0, 1e9}) {
        EXPECT_DOUBLE_EQ(lookup(x, at), 0.3) << at;
    }
    object_free(x);
}

TEST(Lookup, IgnoredWhileDraggingButTargetFloatAnswers)
{
    envel_box *x = make_box("envel");
    add_point(x, 0, 0);
    add_point(x, 10, 1);
    x->mouse.dragging = 1;
    EXPECT_TRUE(isnan(lookup(x, 5)));
    send(x, "int", {long_atom(5)});
    EXPECT_TRUE(take(x).empty());
    send_target(x, "target_float", 0, {float_atom(5)});
    std::vector<Output> out = take(x);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].numbers()[0], 0.5);
    x->mouse.dragging = 0;
    // The first atom is read as a float: a symbol is x 0, where the last of
    // the points at 0 answers.
    send(x, "xyc", {float_atom(0), float_atom(0.25), float_atom(0)});
    take(x);
    t_atom name;
    atom_setsym(&name, gensym("foo"));
    send_target(x, "target_float", 0, {name});
    out = take(x);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_DOUBLE_EQ(out[0].numbers()[0], 0.25);
    // No atoms, or a channel that does not exist: nothing.
    send_target(x, "target_float", 0, {});
    send_target(x, "target_float", 3, {float_atom(5)});
    send_target(x, "target_float", -1, {float_atom(5)});
    EXPECT_TRUE(take(x).empty());
    object_free(x);
}

TEST(Lookup, MultichannelSendsTheChannelNumberFirst)
{
    envel_box *x = make_box("nx.envel", {{"chans", 3}});
    send_target(x, "target_list", 2, {float_atom(0), float_atom(0.5)});
    take(x);
    send_target(x, "target_float", 2, {float_atom(10)});
    std::vector<Output> out = take(x);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].outlet, CHANNEL_OUTLET);
    EXPECT_EQ(out[0].selector, "int");
    EXPECT_EQ(atom_getlong(&out[0].atoms[0]), 3);
    EXPECT_EQ(out[1].outlet, FLOAT_OUTLET);
    EXPECT_DOUBLE_EQ(out[1].numbers()[0], 0.5);
    // An empty channel in line mode: the number, then 0.
    send(x, "float", {float_atom(10)});
    out = take(x);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(atom_getlong(&out[0].atoms[0]), 1);
    EXPECT_EQ(out[1].numbers()[0], 0);
    object_free(x);
}

// Oracle for line mode: scan for the first point with x > at, interpolate.
double scan_linear(const std::vector<std::pair<double, double>> &pts, double at)
{
    if (pts.empty()) {
        return 0;
    }
    for (size_t i = 0; i < pts.size(); i++) {
        if (pts[i].first > at) {
            if (i == 0) {
                return pts[0].second;
            }
            auto [x0, y0] = pts[i - 1];
            auto [x1, y1] = pts[i];
            return (at - x0) / (x1 - x0) * (y1 - y0) + y0;
        }
    }
    return pts.back().second;
}

// The points of the displayed channel as the box stores them, in list order.
std::vector<std::pair<double, double>> stored_points(envel_box *x)
{
    std::vector<std::pair<double, double>> pts;
    t_linklist *l = x->envelope.channels[x->envelope.displaychan].points;
    for (t_atom_long i = 0; i < linklist_getsize(l); i++) {
        auto *p = (envelpair *)linklist_getindex(l, i);
        pts.push_back({p->x, p->y});
    }
    return pts;
}

TEST(Lookup, SearchByHalvesAgreesWithTheScanOnOrderedLists)
{
    envel_box *x = make_box("envel");
    // Uneven spacing with runs of equal x.
    for (int i = 0; i < 97; i++) {
        double px = (i / 3) * 7.5 + (i % 5 == 0 ? 0.25 : 0);
        add_point(x, px, sin(i * 0.7), 0.6 * cos(i * 1.3));
    }
    std::vector<std::pair<double, double>> pts = stored_points(x);
    ASSERT_EQ(x->envelope.channels[0].ordered, 1) << "inserted points are in order";
    for (double at = -3; at < 260; at += 0.125) {
        ASSERT_DOUBLE_EQ(lookup(x, at), scan_linear(pts, at)) << "x " << at;
    }
    for (auto [px, py] : pts) {
        ASSERT_DOUBLE_EQ(lookup(x, px), scan_linear(pts, px)) << "x " << px;
    }
    // The module's own scan, forced, answers bit for bit the same in every
    // formula.
    for (int formula = 0; formula < 3; formula++) {
        set_attr(x, "mode", formula > 0);
        set_attr(x, "classic_curve", formula == 1);
        for (double at = -3; at < 260; at += 0.3) {
            x->envelope.channels[0].ordered = 1;
            double halves = lookup(x, at);
            x->envelope.channels[0].ordered = 0;
            double scan = lookup(x, at);
            ASSERT_EQ(halves, scan) << "x " << at << " formula " << formula;
        }
        x->envelope.channels[0].ordered = 1;
    }
    object_free(x);
}

TEST(Lookup, DisorderedListsAreScanned)
{
    envel_box *x = make_box("envel", {{"domain", 1000}});
    for (int i = 0; i < 6; i++) {
        add_point(x, i * 100.0, i * 0.1);
    }
    // Moves the first two points right of the rest: the list is out of order.
    send(x, "set", {float_atom(600), float_atom(0.9), float_atom(900), float_atom(0.2)});
    std::vector<std::pair<double, double>> pts = stored_points(x);
    ASSERT_EQ(pts[0].first, 600);
    ASSERT_EQ(pts[2].first, 200);
    for (double at = -10; at < 1000; at += 12.5) {
        ASSERT_DOUBLE_EQ(lookup(x, at), scan_linear(pts, at)) << "x " << at;
    }
    object_free(x);
}

} // namespace
