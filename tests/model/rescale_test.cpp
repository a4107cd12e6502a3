// setdomain, setrange, quantize_x and quantize_y through messages: the
// points move with the axes or snap to the grid; refused values change
// nothing and announce nothing.
#include "model/model_env.h"

#include <float.h>

namespace model_test {
namespace {

// A channel of -1, the default, is handed on to points() as it is; otherwise ch counts from 0, so
// xs_of(box, 1) reads the channel that setvalue addresses as 2.
std::vector<double> xs_of(t_object *box, long ch = -1)
{
    std::vector<double> out;
    for (const Point &p : points(box, ch))
        out.push_back(p.x);
    return out;
}

std::vector<double> ys_of(t_object *box)
{
    std::vector<double> out;
    for (const Point &p : points(box))
        out.push_back(p.y);
    return out;
}

// The tolerance grows with the wanted value: about 1e-9 near zero and about 2e-6 at 2000. The size
// check comes first because the loop indexes both vectors; when it fails, only this helper returns
// and the calling test goes on.
void expect_near_all(const std::vector<double> &got, const std::vector<double> &want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); i++)
        EXPECT_NEAR(got[i], want[i], 1e-9 * (1. + fabs(want[i]))) << "index " << i;
}

// The box starts with a domain of 1000, so setdomain 2000 multiplies every x by 2 and 250 becomes
// 500. Only the first five log lines are compared, in order; whatever follows "touch domain" is
// left open.
TEST(SetDomain, ScalesEveryXAndTouchesTheAttribute)
{
    t_object *box = box_new("envel");
    for (double x : {0., 250., 1000.})
        send(box, "list", {x, 0.5});
    // The edits that added the points log lines too, and the comparison below starts at the first
    // line of the log.
    clear_log();
    ASSERT_EQ(send(box, "setdomain", {2000.0}), ERR_NONE);
    expect_near_all(xs_of(box), {0, 500, 2000});
    EXPECT_EQ(attr_numbers(box, "domain"), std::vector<double>{2000});
    std::vector<std::string> lines = log_of(box);
    // This has to be an ASSERT, since begin() + 5 below would run past the end of a shorter log.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"modified", "invalidate point_layer",
                                        "invalidate grid_layer", "redraw", "touch domain"}));
    expect_invariants(box);
    object_free(box);
}

// The message keeps to the attribute's least value, so a box whose domain
// came from setdomain is saved and loaded with the same domain.
TEST(SetDomain, ClampsToTheLeastDomainOfTheAttributeBeforeItScales)
{
    // The factor is the clamped domain over 1000: 0.001 is raised to 0.01, so the point at 500
    // lands at 500 * 0.01 / 1000 = 0.005. 1e-46 is too small for single precision and would round
    // to 0, yet it counts as positive and is clamped, not refused. The domain is compared exactly,
    // hence the casts: 0.01f widened to double is not equal to 0.01.
    const struct {
        double d;
        double domain; // single precision, widened
        double x;      // the point first at 500
    } cases[] = {
        {0.001, (double)0.01f, 0.005},
        {1e-46, (double)0.01f, 0.005},
        {0.01, (double)0.01f, 0.005},
        {0.02, (double)0.02f, 0.01},
        {1500, 1500, 750},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.d);
        t_object *box = box_new("envel");
        send(box, "list", {500, 0.5});
        send(box, "setdomain", {c.d});
        EXPECT_EQ(attr_numbers(box, "domain"), std::vector<double>{c.domain});
        expect_near_all(xs_of(box), {c.x});
        // The same number goes in as an attribute at creation, the path a loaded box takes, and
        // must end at the same domain as the message.
        t_object *loaded = box_new("envel", {{"domain", {c.d}}});
        EXPECT_EQ(attr_numbers(loaded, "domain"), attr_numbers(box, "domain"));
        object_free(loaded);
        object_free(box);
    }
}

TEST(SetDomain, RefusesValuesThatAreNotAPositiveSinglePrecisionNumber)
{
    // 1e39 is finite as a double but above the largest single-precision number, so it would be
    // stored as infinity. -1e-46 is refused although 1e-46 is accepted above: the sign counts even
    // where the value would round to zero.
    const double refused[] = {0., -5., -1e-46, NAN, INFINITY, -INFINITY, 1e39};
    for (double d : refused) {
        SCOPED_TRACE(d);
        t_object *box = box_new("envel");
        send(box, "list", {250, 0.5});
        clear_log();
        send(box, "setdomain", {d});
        expect_near_all(xs_of(box), {250});
        // 1000 is the domain a box has when no attribute sets it.
        EXPECT_EQ(attr_numbers(box, "domain"), std::vector<double>{1000});
        EXPECT_EQ(log_of(box), std::vector<std::string>{});
        object_free(box);
    }
}

// The scale factor is new domain over old, and an old domain of 0 gives no finite factor. The
// points must stay where they are while the new domain is still stored, so that the next setdomain
// can scale again.
TEST(SetDomain, WithoutAUsableDomainOnlyTheAxisChanges)
{
    t_object *box = box_new("envel");
    send(box, "list", {250, 0.5});
    rec(box)->attr.domain = 0.f; // as no attribute path allows, but a raw write might
    send(box, "setdomain", {500.0});
    expect_near_all(xs_of(box), {250});
    EXPECT_EQ(rec(box)->attr.domain, 500.f);
    expect_invariants(box);
    object_free(box);
}

TEST(SetDomain, MovesThePointsOfEveryChannel)
{
    t_object *box = box_new("nx.envel", {{"chans", {2}}});
    ASSERT_NE(box, nullptr);
    // GTEST_SKIP returns from the test, so the box is freed before it.
    if (rec(box)->envelope.chans != 2) {
        object_free(box);
        GTEST_SKIP() << "the channel count setter is not available in this build";
    }
    // setvalue counts channels from 1, while xs_of and points count from 0. Halving the domain
    // takes 100 to 50 and 400 to 200, and doubling the range takes 0.25 to 0.5.
    send(box, "setvalue", {1, 100, 0.5});
    send(box, "setvalue", {2, 400, 0.25});
    send(box, "setdomain", {500.0});
    expect_near_all(xs_of(box, 0), {50});
    expect_near_all(xs_of(box, 1), {200});
    send(box, "setrange", {0.0, 2.0});
    EXPECT_NEAR(points(box, 1)[0].y, 0.5, 1e-12);
    object_free(box);
}

// Each y keeps its relative place in the range: 0.25 of the way from -1 to 1 is -1 + 0.25 * 2 =
// -0.5, and the top stays the top.
TEST(SetRange, MapsEveryYAndInvalidatesTheGrid)
{
    t_object *box = box_new("envel");
    send(box, "list", {100, 0.25});
    send(box, "list", {200, 1.0});
    clear_log();
    ASSERT_EQ(send(box, "setrange", {-1.0, 1.0}), ERR_NONE);
    expect_near_all(ys_of(box), {-0.5, 1});
    EXPECT_EQ(attr_numbers(box, "range"), (std::vector<double>{-1, 1}));
    std::vector<std::string> lines = log_of(box);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 5),
              (std::vector<std::string>{"modified", "invalidate point_layer",
                                        "invalidate grid_layer", "redraw", "touch range"}));
    object_free(box);
}

TEST(SetRange, RefusesAnEmptyReversedOrNonFiniteRange)
{
    // The bounds are judged in single precision: 0.1 and 0.1 + 1e-12 differ as doubles but round
    // to the same float, which makes the range empty. 1e39 overflows to infinity in the same way,
    // at either end.
    const double refused[][2] = {
        {1, 1},        {2, 1},     {0.1, 0.1 + 1e-12}, {NAN, 1},
        {0, INFINITY}, {-1e39, 0}, {0, 1e39},          {-INFINITY, INFINITY}};
    for (const auto &r : refused) {
        SCOPED_TRACE(testing::Message() << r[0] << " " << r[1]);
        t_object *box = box_new("envel");
        send(box, "list", {100, 0.25});
        clear_log();
        send(box, "setrange", {r[0], r[1]});
        expect_near_all(ys_of(box), {0.25});
        EXPECT_EQ(attr_numbers(box, "range"), (std::vector<double>{0, 1}));
        EXPECT_EQ(log_of(box), std::vector<std::string>{});
        object_free(box);
    }
}

// One box per case: attrs are given at creation, values become its points, and want holds the
// results in the same order, so values must be listed in the order the channel keeps its points.
struct QuantizeCase {
    const char *name;
    std::vector<std::pair<const char *, Atoms>> attrs;
    std::vector<double> values; // x for quantize_x, y for quantize_y
    std::vector<double> want;
};

TEST(Quantize, XSnapsToTheNearestStepWithinTheDomain)
{
    // With step 100, 149 is 1.49 steps and goes to 100, while 150 is 1.5 steps and goes up to 200.
    // With step 1e-9, x = 500 is 5e11 steps, which a 32-bit count could not hold. With step 5000,
    // 2600 is 0.52 steps, rounds to 5000 and is capped at the domain, 1000.
    const QuantizeCase cases[] = {
        {"halves go up, the domain caps",
         {{"gridstep_x", {100.0}}},
         {149, 150, 990},
         {100, 200, 1000}},
        {"step 0 keeps the points", {{"gridstep_x", {0.0}}}, {149, 150}, {149, 150}},
        {"a step count beyond 32 bits", {{"gridstep_x", {1e-9}}}, {500, 750.25}, {500, 750.25}},
        {"a step beyond the domain", {{"gridstep_x", {5000.0}}}, {100, 2600}, {0, 1000}},
    };
    for (const QuantizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        t_object *box = box_new("envel", c.attrs);
        for (double x : c.values)
            send(box, "list", {x, 0.5});
        clear_log();
        send(box, "quantize_x");
        std::vector<double> got = xs_of(box);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], c.want[i], 1e-6) << "point " << i;
        // The grid layer is not invalidated, as the axes stay the same. The log is the same for
        // step 0, where no point moves.
        EXPECT_EQ(log_of(box),
                  (std::vector<std::string>{"modified", "invalidate point_layer", "redraw"}));
        expect_invariants(box);
        object_free(box);
    }
}

TEST(Quantize, YSnapsTowardZeroForNegativeQuotientsWithinTheRange)
{
    // Steps are counted from 0, not from the lower bound. Half a step is added and the fraction
    // dropped: 0.449 is 4.49 steps, 4.99 with the half, so 4 and 0.4. Below zero this does not
    // give the nearest step: -0.17 is -1.7, then -1.2, cut to -1, so -0.1; and -0.12 ends at 0.
    const QuantizeCase cases[] = {
        {"range bounds cap", {{"gridstep_y", {0.1}}}, {0.96, 0.04, 0.449}, {1, 0, 0.4}},
        {"negative quotients truncate toward zero",
         {{"gridstep_y", {0.1}}, {"range", {-1.0, 1.0}}},
         {-0.17, -0.12, 0.16},
         {-0.1, 0, 0.2}},
        {"step 0 keeps the points", {{"gridstep_y", {0.0}}}, {0.33}, {0.33}},
    };
    for (const QuantizeCase &c : cases) {
        SCOPED_TRACE(c.name);
        t_object *box = box_new("envel", c.attrs);
        // The x values rise with each point, so the channel's order is the order of c.values and
        // the results can be compared by index.
        double x = 100;
        for (double y : c.values)
            send(box, "list", {x += 100, y});
        send(box, "quantize_y");
        std::vector<double> got = ys_of(box);
        ASSERT_EQ(got.size(), c.want.size());
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_NEAR(got[i], c.want[i], 1e-9) << "point " << i;
        object_free(box);
    }
}

} // namespace
} // namespace model_test
