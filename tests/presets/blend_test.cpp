// Blends of stored presets: presetinterp and presetinterpmulti, called as
// the host calls them with preset dictionaries, and what they refuse.
#include "presets_env.h"

#include "app/atom_text.h"

#include <cmath>

namespace presets_test {
namespace {

using hostra::app::PatchBox;
using hostra::app::PresetEntry;
using hostra::app::PresetLine;

// One envelope point, used both to write a preset and to state what a box should hold afterwards.
// The same brace lists therefore serve as input and as expectation.
struct P {
    double x, y;
    long flags;
    double curve;
};

// Preset lines as a box writes them: optional target, clear, points, then
// domain, range, mode.
std::vector<PresetLine> block(long target, const std::vector<P> &points, bool curve)
{
    // The line order here is what a blend accepts as a block. A missing clear or a short point
    // line makes the whole preset refused, as PresetsOfAnotherShapeAndBadPositionsChangeNothing
    // shows. With curve false the fourth field of P is dropped, so a curve value given there never
    // reaches the preset.
    std::vector<PresetLine> lines;
    // Targets count from 1. Passing 0 leaves the line out, which is the form a box with a single
    // channel writes.
    if (target > 0)
        lines.push_back({gensym("target"), {long_atom(target)}});
    lines.push_back({gensym("clear"), {}});
    for (const P &p : points) {
        if (curve)
            lines.push_back(
                {gensym("add_with_curve"),
                 {float_atom(p.x), float_atom(p.y), long_atom(p.flags), float_atom(p.curve)}});
        else
            lines.push_back(
                {gensym("add"), {float_atom(p.x), float_atom(p.y), long_atom(p.flags)}});
    }
    return lines;
}

// Joins the channel blocks in the order given and closes them with one window for the whole
// preset, not one per block. The order domain, range, mode is part of the format: a preset with
// mode before range is refused.
PresetEntry preset(std::vector<std::vector<PresetLine>> blocks, double domain, double low,
                   double high, bool curve)
{
    PresetEntry e;
    for (auto &b : blocks)
        e.lines.insert(e.lines.end(), b.begin(), b.end());
    e.lines.push_back({gensym("domain"), {float_atom(domain)}});
    e.lines.push_back({gensym("range"), {float_atom(low), float_atom(high)}});
    // The mode is not derived from the blocks. Callers pass the same curve flag here and to
    // block(), or the point lines and the mode would disagree.
    e.lines.push_back({gensym("mode"), {long_atom(curve ? 1 : 0)}});
    return e;
}

// Runs one two-preset blend through the routine registered on the box's class. The box must be
// finished with both dictionaries when the call returns, because they are freed right after it.
void interp(PatchBox *box, const PresetEntry *a, const PresetEntry *b, double t)
{
    using routine = void (*)(void *, t_dictionary *, t_dictionary *, double);
    auto fn = hostra::app::routine_cast<routine>(
        hostra::app::class_routine(object_class(box->object), "presetinterp"));
    // A fatal assertion leaves only this helper, not the calling test, which then goes on and
    // fails on its value checks as well.
    ASSERT_TRUE(fn);
    t_dictionary *da = hostra::app::preset_dictionary(a);
    t_dictionary *db = hostra::app::preset_dictionary(b);
    fn(box->object, da, db, t);
    object_free(da);
    object_free(db);
}

// Runs the weighted blend. The routine receives a single count for both arrays, so weights must
// hold at least as many atoms as there are presets; a shorter vector would be read past its end.
void multi(PatchBox *box, const std::vector<const PresetEntry *> &presets,
           std::vector<t_atom> weights, double factor)
{
    using routine = void (*)(void *, t_dictionary **, long, t_atom *, double);
    auto fn = hostra::app::routine_cast<routine>(
        hostra::app::class_routine(object_class(box->object), "presetinterpmulti"));
    ASSERT_TRUE(fn);
    std::vector<t_dictionary *> dicts;
    // A null preset keeps its place in the array instead of being left out, so the weights after
    // it still line up with their presets.
    for (const PresetEntry *p : presets)
        dicts.push_back(p ? hostra::app::preset_dictionary(p) : nullptr);
    fn(box->object, dicts.data(), static_cast<long>(dicts.size()), weights.data(), factor);
    for (t_dictionary *d : dicts)
        object_free(d);
}

// Renders the whole value of the box as one string, such as "700.0 -2.0 2.0 0.0 0.0 0 linear":
// domain, range, points, form. Comparing it before and after a call shows a change in any of these
// at once.
std::string text(PatchBox *box)
{
    std::vector<t_atom> v = raw_value(box);
    return hostra::app::format_atoms(static_cast<long>(v.size()), v.data());
}

void expect_points(const Value &v, const std::vector<P> &want)
{
    // The sizes must match before the loop starts, since it indexes the box's points by the length
    // of the expected list.
    ASSERT_EQ(v.points.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        EXPECT_NEAR(v.points[i].x, want[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(v.points[i].y, want[i].y, 1e-9) << "point " << i;
        EXPECT_EQ(v.points[i].flags, want[i].flags) << "point " << i;
        EXPECT_NEAR(v.points[i].curve, want[i].curve, 1e-9) << "point " << i;
    }
}

// The domain is held to 1e-3 and the range ends to 1e-6. Expected values that differ by less than
// that would not be told apart.
void expect_window(const Value &v, double domain, double low, double high)
{
    EXPECT_NEAR(v.domain, domain, 1e-3);
    EXPECT_NEAR(v.low, low, 1e-6);
    EXPECT_NEAR(v.high, high, 1e-6);
}

// Keeps the boxes a test makes and frees them in TearDown, which GoogleTest also runs after a
// fatal assertion, so an early return from a test leaks no box.
class Blend : public ::testing::Test {
protected:
    PatchBox *make(const char *cls,
                   std::vector<std::pair<const char *, std::vector<t_atom>>> e = {})
    {
        // The name comes from the number of boxes held so far. It is unique within a test because
        // boxes leave the list only at teardown.
        PatchBox *b = make_box("blend" + std::to_string(boxes_.size()), cls, std::move(e));
        // A failed box is returned as null but not stored, so teardown meets only real boxes and
        // the test has to check the result itself.
        if (b)
            boxes_.push_back(b);
        return b;
    }
    void TearDown() override
    {
        for (PatchBox *b : boxes_)
            patch().free_box(b);
        // Some tests count console lines, so whatever one test logs must not carry over into the
        // next.
        clear_log();
    }
    std::vector<PatchBox *> boxes_;
};

// The expected linear blend: t of 0 gives a, 1 gives b. For example mix(1000, 500, 0.5) is 750.
double mix(double a, double b, double t) { return a * (1 - t) + b * t; }

// Points are paired by index, not by position. At t = 0.5 the second pair (1000, 1) and (500, 0.5)
// gives (750, 0.75), with a window of 1500, 0.4 to 2.
TEST_F(Blend, InterpBlendsPointsAndWindowAtBothEndsAndHalfway)
{
    PresetEntry a = preset({block(0, {{0, 0, 0, 0}, {1000, 1, 0, 0}}, false)}, 1000, 0.2, 1, false);
    PresetEntry b =
        preset({block(0, {{0, 1, 0, 0}, {500, 0.5, 2, 0}}, false)}, 2000, 0.6, 3, false);
    // Each t gets a new box, so a blend that wrote nothing could not pass on the result of the one
    // before. The flag of the second point is 2 even at t = 0, where B has no weight: flags are
    // chosen, not weighted.
    for (double t : {0.0, 0.5, 1.0}) {
        PatchBox *e = make("envel");
        ASSERT_TRUE(e);
        interp(e, &a, &b, t);
        Value v = value(e);
        EXPECT_EQ(v.form, "linear") << t;
        EXPECT_NEAR(v.domain, mix(1000, 2000, t), 1e-3) << t;
        EXPECT_NEAR(v.low, mix(0.2, 0.6, t), 1e-6) << t;
        EXPECT_NEAR(v.high, mix(1, 3, t), 1e-6) << t;
        // The flags of A win unless they are 0.
        expect_points(v, {{0, mix(0, 1, t), 0, 0}, {mix(1000, 500, t), mix(1, 0.5, t), 2, 0}});
    }
}

// The first three pairs blend by index: (200, 0) with (400, 1) gives (300, 0.5). The last two
// points of B have no partner and arrive unweighted, so 600 stays 600 and does not become 300.
TEST_F(Blend, InterpCopiesThePointsBeyondTheShorterPreset)
{
    PresetEntry a = preset({block(0, {{0, 0, 0, 0}, {100, 1, 0, 0}, {200, 0, 0, 0}}, false)}, 1000,
                           0.5, 1, false);
    PresetEntry b = preset(
        {block(0,
               {{0, 1, 0, 0}, {300, 0, 0, 0}, {400, 1, 0, 0}, {600, 0.5, 2, 0}, {800, 0.25, 1, 0}},
               false)},
        1000, 0.5, 1, false);
    PatchBox *e = make("envel");
    ASSERT_TRUE(e);
    interp(e, &a, &b, 0.5);
    expect_points(
        value(e),
        {{0, 0.5, 0, 0}, {200, 0.5, 0, 0}, {300, 0.5, 0, 0}, {600, 0.5, 2, 0}, {800, 0.25, 1, 0}});
}

// A point from a linear preset counts as having curve 0, so 0 and -0.5 meet at -0.25. One preset
// in curve mode is enough for the result to take the curve form.
TEST_F(Blend, InterpOfALinearAndACurvePresetIsInCurveForm)
{
    PresetEntry a = preset({block(0, {{0, 0, 0, 0}, {100, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    PresetEntry b =
        preset({block(0, {{0, 0, 0, -0.5}, {100, 1, 0, 0.5}}, true)}, 1000, 0.5, 1, true);
    PatchBox *e = make("envel");
    ASSERT_TRUE(e);
    interp(e, &a, &b, 0.5);
    Value v = value(e);
    EXPECT_EQ(v.form, "curve");
    expect_points(v, {{0, 0, 0, -0.25}, {100, 1, 0, 0.25}});
}

TEST_F(Blend, InterpWindowEndsOfZeroAreValuesAndBadWindowsAreRefused)
{
    // Each row gives the two windows and the result at t = 0.5. In the row with low above high,
    // the ends blend to (0.9 + 2) / 2 = 1.45 and (1 + 1.5) / 2 = 1.25 and are swapped. Order is
    // judged after blending, so a preset with a reversed range is not refused for that alone.
    struct Case {
        double da, la, ha, db, lb, hb;
        double domain, low, high; // expected, with the box at 500, -1 .. 1
    } cases[] = {
        {1000, 0, 1, 1000, 0, 1, 1000, 0, 1},           // low 0 is a value
        {1000, -1, 1, 1000, 1, 2, 1000, 0, 1.5},        // blended to 0 too
        {1000, -1, 0, 1000, 0, 2, 1000, -0.5, 1},       // high likewise
        {1000, -1, 1, 1000, 1, -1, 1000, -1, 1},        // both 0: empty, range kept
        {400, 0.5, 1, -400, 0.5, 1, 500, 0.5, 1},       // domain 0: the current one
        {100, 0.5, 1, -300, 0.5, 1, 500, 0.5, 1},       // domain below 0: kept
        {1000, 0.5, 1, 1000, 1, 0.5, 1000, -1, 1},      // low == high: range kept
        {1000, 0.9, 1, 1000, 2, 1.5, 1000, 1.25, 1.45}, // low above high: put in order
        {1000, 0.5, 1, 1000, 0.5, -5, 1000, -2, 0.5},   // reversed by one preset only
    };
    // The box starts with a window that differs from the blended ones, which makes a kept window
    // visible. Domain and range are judged apart: a refused domain of 0 still lets the range 0.5
    // to 1 through, and an empty range still lets the domain through.
    for (const Case &c : cases) {
        PatchBox *e = make(
            "envel", {{"domain", {float_atom(500)}}, {"range", {float_atom(-1), float_atom(1)}}});
        ASSERT_TRUE(e);
        PresetEntry a = preset({block(0, {{0, 0.5, 0, 0}}, false)}, c.da, c.la, c.ha, false);
        PresetEntry b = preset({block(0, {{10, 0.5, 0, 0}}, false)}, c.db, c.lb, c.hb, false);
        interp(e, &a, &b, 0.5);
        Value v = value(e);
        EXPECT_NEAR(v.domain, c.domain, 1e-4) << c.da << " " << c.db;
        EXPECT_NEAR(v.low, c.low, 1e-6) << c.la << " " << c.lb;
        EXPECT_NEAR(v.high, c.high, 1e-6) << c.ha << " " << c.hb;
        // The points x = 0 and x = 10 meet at 5 in every row. A refused window does not hold back
        // the points.
        expect_points(v, {{5, 0.5, 0, 0}});
    }
}

// Each target block is blended with the block of the same channel in the other preset. Channel 2
// meets halfway between (100, 1) and (300, 0) at (200, 0.5).
TEST_F(Blend, InterpBlendsEveryChannelAndKeepsTheDisplayedOne)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(3)}}});
    ASSERT_TRUE(n);
    // Channel 3 gets its own point first. If the unpaired block of A were applied, (50, 0.5) would
    // replace it.
    send(n, "setvalue",
         {long_atom(3), sym_atom("add"), float_atom(7), float_atom(0.7), long_atom(0)});
    send(n, "displaychan", {long_atom(2)});
    // A has three channel blocks, B two: the third channel is not blended.
    PresetEntry a = preset({block(1, {{0, 0, 0, 0}}, false), block(2, {{100, 1, 0, 0}}, false),
                            block(3, {{50, 0.5, 0, 0}}, false)},
                           1000, 0.5, 1, false);
    PresetEntry b = preset({block(1, {{0, 1, 0, 0}}, false), block(2, {{300, 0, 0, 0}}, false)},
                           1000, 0.5, 1, false);
    interp(n, &a, &b, 0.5);
    // The index passed to value() counts from 0 while target lines and displaychan count from 1,
    // so index 1 here is channel 2.
    expect_points(value(n, 0), {{0, 0.5, 0, 0}});
    expect_points(value(n, 1), {{200, 0.5, 0, 0}});
    expect_points(value(n, 2), {{7, 0.7, 0, 0}});
    std::vector<t_atom> shown = hostra::attr_value(n->object, gensym("displaychan"));
    ASSERT_EQ(shown.size(), 1u);
    // Blending walks through the channels, but the user's choice of displayed channel must be the
    // same afterwards. The weighted blend behaves differently, see
    // MultiWarnsOfInconsistentTargetsAndUsesPresetZerosChannel.
    EXPECT_EQ(atom_getlong(&shown[0]), 2);
}

// A block for channel 5 in a box of two channels is passed over without ending the blend: the
// block for channel 1 behind it still gives (5, 0.5). The stray point must not land in channel 2
// either, which stays empty.
TEST_F(Blend, InterpSkipsBlocksAimedOutsideTheBox)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(2)}}});
    ASSERT_TRUE(n);
    PresetEntry a = preset({block(5, {{1, 1, 0, 0}}, false), block(1, {{0, 0, 0, 0}}, false)}, 1000,
                           0.5, 1, false);
    PresetEntry b = preset({block(5, {{3, 1, 0, 0}}, false), block(1, {{10, 1, 0, 0}}, false)},
                           1000, 0.5, 1, false);
    interp(n, &a, &b, 0.5);
    expect_points(value(n, 0), {{5, 0.5, 0, 0}});
    expect_points(value(n, 1), {});
}

TEST_F(Blend, InterpReadsTheTargetAsALongAndSkipsNumbersNoChannelHas)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(2)}}});
    ASSERT_TRUE(n);
    // Builds the preset by hand because block() can only write a target as a long and leaves out
    // targets of 0 or less, and these are the cases needed here.
    auto aimed = [](t_atom target, double x) {
        PresetEntry e;
        e.lines.push_back({gensym("target"), {target}});
        e.lines.push_back({gensym("clear"), {}});
        e.lines.push_back({gensym("add"), {float_atom(x), float_atom(1), long_atom(0)}});
        e.lines.push_back({gensym("domain"), {float_atom(1000)}});
        e.lines.push_back({gensym("range"), {float_atom(0.5), float_atom(1)}});
        e.lines.push_back({gensym("mode"), {long_atom(0)}});
        return e;
    };
    // A float target of 2 is channel 2: the blend lands in channel index 1.
    PresetEntry a = aimed(float_atom(2.0), 10), b = aimed(float_atom(2.0), 30);
    interp(n, &a, &b, 0.5);
    expect_points(value(n, 1), {{20, 1, 0, 0}});
    // Targets far outside any channel count change nothing.
    std::string before = text(n);
    // These values catch arithmetic done before the range check. 1e300 does not fit in a 64-bit
    // integer, and stepping from INT64_MIN to an index counted from 0 would overflow. Channel 2
    // already holds the point at 20, so a stray clear would show as well as a stray blend at 60.
    for (t_atom target : {float_atom(1e300), float_atom(-1e300), long_atom(INT64_MIN),
                          long_atom(INT64_MAX), long_atom(0)}) {
        PresetEntry c = aimed(target, 50), d = aimed(target, 70);
        interp(n, &c, &d, 0.5);
        multi(n, {&c, &d}, {float_atom(0.5), float_atom(0.5)}, 1);
        EXPECT_EQ(text(n), before);
    }
}

// A preset is taken whole or not at all. One malformed line anywhere must leave the box as it was,
// even though lines before it were well formed.
TEST_F(Blend, PresetsOfAnotherShapeAndBadPositionsChangeNothing)
{
    PresetEntry good =
        preset({block(0, {{0, 0, 0, 0}, {100, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    // Writes lines exactly as listed, without the order that block() and preset() impose, so that
    // each entry can break one rule of the format.
    auto lines = [](std::vector<std::pair<const char *, std::vector<t_atom>>> l) {
        PresetEntry e;
        for (auto &[msg, args] : l)
            e.lines.push_back({gensym(msg), args});
        return e;
    };
    std::vector<PresetEntry> bad = {
        PresetEntry{}, // no lines
        lines({{"clear", {}},
               {"domain", {float_atom(10)}},
               {"range", {float_atom(0), float_atom(1)}}}), // 3 lines
        lines({{"clear", {}},
               {"add", {float_atom(1), float_atom(1), long_atom(0)}},
               {"domain", {float_atom(10)}},
               {"mode", {long_atom(0)}},
               {"range", {float_atom(0), float_atom(1)}}}), // window out of order
        lines({{"add", {float_atom(1), float_atom(1), long_atom(0)}},
               {"domain", {float_atom(10)}},
               {"range", {float_atom(0), float_atom(1)}},
               {"mode", {long_atom(0)}}}), // no block start
        lines({{"target", {long_atom(1)}},
               {"add", {float_atom(1), float_atom(1), long_atom(0)}},
               {"domain", {float_atom(10)}},
               {"range", {float_atom(0), float_atom(1)}},
               {"mode", {long_atom(0)}}}), // target without clear
        lines({{"clear", {}},
               {"add", {float_atom(1)}},
               {"domain", {float_atom(10)}},
               {"range", {float_atom(0), float_atom(1)}},
               {"mode", {long_atom(0)}}}), // short point line
        lines({{"clear", {}},
               {"bang", {}},
               {"domain", {float_atom(10)}},
               {"range", {float_atom(0), float_atom(1)}},
               {"mode", {long_atom(0)}}}), // foreign line
    };
    PatchBox *e = make("envel");
    ASSERT_TRUE(e);
    // A box with a point of its own is needed here: in an empty box, a refused preset that still
    // cleared the points would go unnoticed.
    send(e, "add", {float_atom(5), float_atom(0.5), long_atom(2)});
    std::string before = text(e);
    for (size_t i = 0; i < bad.size(); i++) {
        // The bad preset is tried on both sides of a good one, then alone in the weighted blend.
        // Checking only the first argument of presetinterp would pass the first call and fail the
        // second.
        interp(e, &bad[i], &good, 0.5);
        interp(e, &good, &bad[i], 0.5);
        multi(e, {&bad[i]}, {float_atom(0.5)}, 1);
        EXPECT_EQ(text(e), before) << "bad preset " << i;
    }
    // With valid presets, a position or factor that is not finite must stop the blend, or NaN
    // would spread into every coordinate.
    interp(e, &good, &good, NAN);
    interp(e, &good, &good, INFINITY);
    multi(e, {&good}, {float_atom(0.5)}, NAN);
    // Neither a NaN nor a symbol is a usable weight, and in the next call there is no preset at
    // all. With nothing left to sum, the box keeps its value instead of being emptied.
    multi(e, {&good, &good}, {float_atom(NAN), sym_atom("heavy")}, 1);
    multi(e, {nullptr, nullptr}, {float_atom(0.5), float_atom(0.5)}, 1);
    EXPECT_EQ(text(e), before);
}

// Weights 3.5 and 7.5 both count as 0.5, the part after the point. The domain is then 0.5 * 1000 +
// 0.5 * 2000 = 1500, and the second point's x is 0.5 * 100 + 0.5 * 300 = 200.
TEST_F(Blend, MultiWeighsByTheFractionalPartTimesTheFactorWithoutNormalising)
{
    PresetEntry a = preset({block(0, {{0, 0, 0, 0}, {100, 1, 2, 0}}, true)}, 1000, 0.4, 2, true);
    PresetEntry b = preset({block(0, {{0, 1, 1, 0}, {300, 0, 0, 0.5}}, true)}, 2000, 0.8, 4, true);

    PatchBox *both = make("envel");
    ASSERT_TRUE(both);
    multi(both, {&a, &b}, {float_atom(3.5), float_atom(7.5)}, 1);
    Value v = value(both);
    expect_window(v, 1500, 0.6, 3);
    // Flags: the first non-zero in preset order.
    expect_points(v, {{0, 0.5, 1, 0}, {200, 0.5, 2, 0.25}});

    PatchBox *quarter = make("envel");
    ASSERT_TRUE(quarter);
    // The weight is 0.125 * 2 = 0.25, and nothing scales the sum back up to 1. A single preset
    // therefore shrinks as a whole: domain 250, range 0.1 to 0.5, second point (25, 0.25). Its
    // flag stays 2.
    multi(quarter, {&a}, {float_atom(0.125)}, 2);
    v = value(quarter);
    expect_window(v, 250, 0.1, 0.5);
    expect_points(v, {{0, 0, 0, 0}, {25, 0.25, 2, 0}});

    // A none entry and a whole-number weight (fraction 0) add nothing.
    PatchBox *with_none = make("envel");
    ASSERT_TRUE(with_none);
    // The weight 0.9 belongs to the empty entry and goes with it; it is not shared out to the
    // others. The result equals that of a and b at 0.5 each.
    multi(with_none, {&a, nullptr, &b, &a},
          {float_atom(0.5), float_atom(0.9), float_atom(0.5), long_atom(3)}, 1);
    expect_points(value(with_none), {{0, 0.5, 1, 0}, {200, 0.5, 2, 0.25}});
}

// The weighted blend writes to one channel, the one the first preset names. The second preset has
// no target line, which counts as a mismatch and is reported, yet its points still join the sum:
// 0.5 * 0 + 0.5 * 100 = 50.
TEST_F(Blend, MultiWarnsOfInconsistentTargetsAndUsesPresetZerosChannel)
{
    PatchBox *n = make("nx.envel", {{"chans", {long_atom(2)}}});
    ASSERT_TRUE(n);
    send(n, "displaychan", {long_atom(2)});
    send(n, "setvalue",
         {long_atom(2), sym_atom("add"), float_atom(9), float_atom(0.9), long_atom(0)});
    PresetEntry first = preset({block(1, {{0, 0, 0, 0}}, false)}, 1000, 0.5, 1, false);
    PresetEntry shown = preset({block(0, {{100, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    // Drops lines logged while the boxes were set up, so the single line expected below can come
    // only from the blend.
    clear_log();
    multi(n, {&first, &shown}, {float_atom(0.5), float_atom(0.5)}, 1);
    ASSERT_EQ(console_lines().size(), 1u);
    EXPECT_EQ(console_lines()[0], "warn interpmulti: inconsistent targets");
    expect_points(value(n, 0), {{50, 0.5, 0, 0}});
    // Channel 2 was the displayed one, yet it must keep its own point, because the target comes
    // from the preset and not from the display.
    expect_points(value(n, 1), {{9, 0.9, 0, 0}});
    // The displayed channel is left at the blended one.
    std::vector<t_atom> now = hostra::attr_value(n->object, gensym("displaychan"));
    ASSERT_EQ(now.size(), 1u);
    EXPECT_EQ(atom_getlong(&now[0]), 1);
}

// The weighted sums are values whatever they come to, 0 included.
TEST_F(Blend, MultiWindowEndsOfZeroAreValues)
{
    PresetEntry a = preset({block(0, {{0, 0.5, 0, 0}}, false)}, 1000, -1, 1, false);
    PresetEntry b = preset({block(0, {{0, 0.5, 0, 0}}, false)}, 1000, 1, 2, false);
    PatchBox *e =
        make("envel", {{"domain", {float_atom(500)}}, {"range", {float_atom(-3), float_atom(3)}}});
    ASSERT_TRUE(e);
    // The low end is 0.5 * -1 + 0.5 * 1 = 0 and the high end 0.5 * 1 + 0.5 * 2 = 1.5. Taking that
    // 0 for "not given" would leave the low end at -3.
    multi(e, {&a, &b}, {float_atom(0.5), float_atom(0.5)}, 1);
    expect_window(value(e), 1000, 0, 1.5);
}

// A negative weight keeps its sign when its fraction is taken. With 0.5 and -0.5 the domain and
// both range ends sum to 0, which is no usable window, so the box stays at 700, -2 to 2.
TEST_F(Blend, MultiWithWeightsSummingToZeroKeepsTheWindowAndStopsAtANegativePosition)
{
    PresetEntry a =
        preset({block(0, {{0, 0.5, 0, 0}, {100, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    PresetEntry b =
        preset({block(0, {{0, 0.5, 0, 0}, {200, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    PatchBox *e =
        make("envel", {{"domain", {float_atom(700)}}, {"range", {float_atom(-2), float_atom(2)}}});
    ASSERT_TRUE(e);
    // This point must be gone afterwards: the blend replaces the points even when it keeps the
    // window.
    send(e, "add", {float_atom(3), float_atom(0.3), long_atom(0)});
    // 0.5·100 − 0.5·200 = −50: a negative x ends the points, as in a
    // parameter value; the point before it (0, 0) stays.
    multi(e, {&a, &b}, {float_atom(0.5), float_atom(-0.5)}, 1);
    EXPECT_EQ(text(e), "700.0 -2.0 2.0 0.0 0.0 0 linear");
    // Equal presets cancel out: every point at 0, the window kept.
    multi(e, {&a, &a}, {float_atom(0.5), float_atom(-0.5)}, 1);
    Value v = value(e);
    EXPECT_NEAR(v.domain, 700, 1e-4);
    EXPECT_NEAR(v.low, -2, 1e-6);
    EXPECT_NEAR(v.high, 2, 1e-6);
    // Two points at x = 0 are both kept. Only a negative x ends the list; equal positions are
    // neither merged nor dropped.
    expect_points(v, {{0, 0, 0, 0}, {0, 0, 0, 0}});
}

// Every allocation of a blend may fail: the box then holds either its old
// value or the whole blend, never a part of it.
TEST_F(Blend, AFailedAllocationLeavesTheOldValueOrTheWholeBlend)
{
    PresetEntry a = preset({block(0, {{0, 0, 0, 0}, {100, 1, 0, 0}}, false)}, 1000, 0.5, 1, false);
    PresetEntry b = preset({block(0, {{0, 1, 0, 0}, {300, 0, 2, 0}}, false)}, 2000, 0.5, 2, false);
    // A box that blends without any failure supplies the text of the complete result, against
    // which every later run is compared.
    PatchBox *reference = make("envel");
    ASSERT_TRUE(reference);
    interp(reference, &a, &b, 0.5);
    std::string blended = text(reference);
    // Each round fails a later allocation in a new box that holds its own point. Once nth exceeds
    // the number of allocations a blend makes, the blend simply completes, which the check below
    // accepts too.
    for (long nth = 1; nth <= 40; nth++) {
        PatchBox *e = make("envel");
        ASSERT_TRUE(e);
        send(e, "add", {float_atom(5), float_atom(0.5), long_atom(0)});
        std::string before = text(e);
        // The helper interp() does not fit here, as it builds the dictionaries itself. They have
        // to exist before the failure is armed, or the count would be used up on them and not on
        // the blend.
        t_dictionary *da = hostra::app::preset_dictionary(&a);
        t_dictionary *db = hostra::app::preset_dictionary(&b);
        using routine = void (*)(void *, t_dictionary *, t_dictionary *, double);
        auto fn = hostra::app::routine_cast<routine>(
            hostra::app::class_routine(object_class(e->object), "presetinterp"));
        hostra::sysmem_fail_nth(nth);
        fn(e->object, da, db, 0.5);
        // Switched off before the cleanup and before text(), so that a failure still pending
        // cannot strike code outside the blend.
        hostra::sysmem_fail_nth(0);
        object_free(da);
        object_free(db);
        std::string after = text(e);
        EXPECT_TRUE(after == before || after == blended) << "allocation " << nth << ": " << after;
    }
}

} // namespace
} // namespace presets_test
