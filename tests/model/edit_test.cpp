// Editing by message, driven through the host's dispatch as a patch would:
// each case builds a box, sends its setup messages, then the message under
// test, and compares the points and the box's change events.
#include "model/model_env.h"

#include <algorithm>

// GCC 12 at -O2 and above reports the atom vectors of these static case
// tables as "maybe uninitialized" (a known false positive with nested
// initializer lists).
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

namespace model_test {
namespace {

// Tables of cases cover the forms of the editing messages, and separate tests cover state that a
// table cannot express: mouse pointers, a drag in progress, a disordered list and colours. A table
// row goes through run, which builds a fresh box, applies attributes and setup messages, clears
// the log, sends one action and compares points and events. Rows therefore do not depend on each
// other or on their order. The separate tests reach into the box record through rec to set or read
// what messages do not show.
struct Msg {
    const char *selector;
    Atoms atoms;
};

// want lists each point as x, y, flags and curve. want_log must match the action's events exactly
// and in order, so an extra redraw fails a case just as a missing one does. may_disorder is set
// only where the action is expected to be able to leave x values out of order.
struct EditCase {
    const char *name;
    std::vector<std::pair<const char *, Atoms>> attrs;
    std::vector<Msg> setup;
    Msg action;
    std::vector<Point> want;
    std::vector<std::string> want_log;
    bool may_disorder = false;
};

const std::vector<std::string> CHANGE = {"modified", "invalidate point_layer", "redraw"};
const std::vector<std::string> NOTHING = {};
const std::vector<std::string> XYC_ERROR = {"error wrong argument for message xyc"};

// Shared setups with ascending x, so the index of a point equals its place in the table.
const std::vector<Msg> THREE = {{"list", {100, 0.1}}, {"list", {200, 0.2}}, {"list", {300, 0.3}}};
const std::vector<Msg> FIVE = {{"list", {0, 0.1}},
                               {"list", {100, 0.2}},
                               {"list", {200, 0.3}},
                               {"list", {300, 0.4}},
                               {"list", {400, 0.5}}};

// An ASSERT that fails here returns from run alone, so the loop that called it goes on with the
// next case.
void run(const EditCase &c)
{
    SCOPED_TRACE(c.name);
    t_object *box = box_new("envel", c.attrs);
    ASSERT_NE(box, nullptr);
    for (const Msg &m : c.setup)
        ASSERT_EQ(send(box, m.selector, m.atoms), ERR_NONE) << m.selector;
    // Creating the box and setting it up may log events of their own; from here on the log holds
    // only those of the action.
    clear_log();
    // The message returns ERR_NONE even where the case expects it to be ignored or to report an
    // error, so only the points and the log tell the outcomes apart.
    EXPECT_EQ(send(box, c.action.selector, c.action.atoms), ERR_NONE);
    EXPECT_EQ(points(box), c.want);
    EXPECT_EQ(log_of(box), c.want_log);
    expect_invariants(box, c.may_disorder);
    object_free(box);
}

// Two atoms add a point; three or four replace the point at the index in the first atom, which is
// truncated, so 1.9 means point 1. With constrainpointchanges on, x is held between the
// neighbours: moving point 1 to 350 with the next point at 300 gives 300 - 0.01 = 299.99. The last
// point is held below the end of the domain in the same way, so 5000 becomes 999.99. Curves are
// clamped, here from 1.5 to 0.995.
const EditCase LIST_CASES[] = {
    {"two atoms add a point", {}, {}, {"list", {100, 0.5}}, {{100, 0.5, 0, 0}}, CHANGE},
    {"i x y replaces the point without its flags and curve",
     {},
     {{"add_with_curve", {100, 0.5, 3, 0.4}}},
     {"list", {0, 200, 0.7}},
     {{200, 0.7, 0, 0}},
     CHANGE},
    {"a fourth atom gives the new point a clamped curve",
     {},
     {{"list", {100, 0.5}}},
     {"list", {0, 50, 0.2, 1.5}},
     {{50, 0.2, 0, 0.995}},
     CHANGE},
    {"constrained x stops 0.01 before the next point",
     {{"constrainpointchanges", {1}}},
     THREE,
     {"list", {1, 350, 0.5}},
     {{100, 0.1, 0, 0}, {299.99, 0.5, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"constrained x does not pass the previous point",
     {{"constrainpointchanges", {1}}},
     THREE,
     {"list", {1, 50, 0.5}},
     {{100, 0.1, 0, 0}, {100, 0.5, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    // Neighbours closer than 0.01: next - 0.01 lies left of the previous
    // point, so the point stops at the previous one and keeps its place.
    {"constrained x between neighbours closer than 0.01 stays between them",
     {{"constrainpointchanges", {1}}},
     {{"list", {100, 0.1}}, {"list", {100.004, 0.2}}, {"list", {100.008, 0.3}}},
     {"list", {1, 150, 0.5}},
     {{100, 0.1, 0, 0}, {100, 0.5, 0, 0}, {100.008, 0.3, 0, 0}},
     CHANGE},
    {"constrained last point stays below the domain",
     {{"constrainpointchanges", {1}}},
     {{"list", {100, 0.1}}},
     {"list", {0, 5000, 0.5}},
     {{999.99, 0.5, 0, 0}},
     CHANGE},
    {"an index beyond the list changes nothing",
     {},
     THREE,
     {"list", {5, 10, 0.5}},
     {{100, 0.1, 0, 0}, {200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     NOTHING},
    {"a refused point stops the two-atom form", {}, {}, {"list", {-5, 0.5}}, {}, NOTHING},
    {"a negative x does not replace a point",
     {},
     {{"list", {100, 0.1}}},
     {"list", {0, -3, 0.5}},
     {{100, 0.1, 0, 0}},
     NOTHING},
    {"a symbol x changes nothing", {}, {}, {"list", {"a", 0.5}}, {}, NOTHING},
    {"a symbol y changes nothing", {}, {}, {"list", {100, "b"}}, {}, NOTHING},
    {"a symbol y in the indexed form changes nothing",
     {},
     {{"list", {100, 0.1}}},
     {"list", {0, 100, "c"}},
     {{100, 0.1, 0, 0}},
     NOTHING},
    {"a float index is truncated",
     {},
     THREE,
     {"list", {1.9, 250, 0.9}},
     {{100, 0.1, 0, 0}, {250, 0.9, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
};

TEST(EditList, ArgumentForms)
{
    for (const EditCase &c : LIST_CASES)
        run(c);
}

// add reads flags only when it gets exactly three atoms; with four it adds the point with flags 0.
// Given flags are written after the autosustain rule has run, so in the second case both points
// keep flag value 2. add_with_curve needs at least three atoms and takes the curve from the
// fourth. xyc insists on exactly three, and is the one message here that logs an error for a wrong
// count; the others stay silent.
const EditCase ADD_CASES[] = {
    {"x y adds a point", {}, {}, {"add", {10, 0.5}}, {{10, 0.5, 0, 0}}, CHANGE},
    {"given flags are set after autosustain ran",
     {{"autosustain", {2}}},
     {{"add", {50, 0.5, 2}}},
     {"add", {10, 0.5, 2}},
     {{10, 0.5, 2, 0}, {50, 0.5, 2, 0}},
     CHANGE},
    {"four atoms ignore the flags", {}, {}, {"add", {10, 0.5, 2, 7}}, {{10, 0.5, 0, 0}}, CHANGE},
    {"a refused point sets no flags and sends nothing", {}, {}, {"add", {-1, 0.5, 2}}, {}, NOTHING},
    {"one atom changes nothing", {}, {}, {"add", {10}}, {}, NOTHING},
    {"a symbol x changes nothing", {}, {}, {"add", {"a", 0.5}}, {}, NOTHING},
    {"add_with_curve sets flags and curve",
     {},
     {},
     {"add_with_curve", {10, 0.5, 3, 0.4}},
     {{10, 0.5, 3, 0.4}},
     CHANGE},
    {"add_with_curve clamps the curve",
     {},
     {},
     {"add_with_curve", {10, 0.5, 1, -3}},
     {{10, 0.5, 1, -0.995}},
     CHANGE},
    {"add_with_curve without a curve keeps curve 0",
     {},
     {},
     {"add_with_curve", {10, 0.5, 5}},
     {{10, 0.5, 5, 0}},
     CHANGE},
    {"add_with_curve needs three atoms", {}, {}, {"add_with_curve", {10, 0.5}}, {}, NOTHING},
    {"add_with_curve stops at a refused point",
     {},
     {},
     {"add_with_curve", {-1, 0.5, 1, 0.2}},
     {},
     NOTHING},
    {"xyc adds a point with a curve", {}, {}, {"xyc", {10, 0.5, 0.3}}, {{10, 0.5, 0, 0.3}}, CHANGE},
    {"xyc clamps the curve", {}, {}, {"xyc", {10, 0.5, 2}}, {{10, 0.5, 0, 0.995}}, CHANGE},
    {"xyc with two atoms reports", {}, {}, {"xyc", {10, 0.5}}, {}, XYC_ERROR},
    {"xyc with four atoms reports", {}, {}, {"xyc", {1, 2, 3, 4}}, {}, XYC_ERROR},
    {"xyc with a negative x changes nothing", {}, {}, {"xyc", {-1, 0.5, 0}}, {}, NOTHING},
    {"xyc with a symbol curve changes nothing", {}, {}, {"xyc", {10, 0.5, "c"}}, {}, NOTHING},
};

TEST(EditAdd, ArgumentForms)
{
    for (const EditCase &c : ADD_CASES)
        run(c);
}

// set overwrites existing points from index 0 and never adds any. The order check looks only at
// the x values in the message: 500 then 100 is refused as a whole, while 0 then 500 passes
// although point 1 then lies right of point 2 at 200. Clamping comes after the check, so -1 is
// accepted and becomes 0, and 2000 becomes 1000.
const EditCase SET_CASES[] = {
    {"a short pair list moves only the first points and may disorder the list",
     {},
     FIVE,
     {"set", {0, 0, 500, 1}},
     {{0, 0, 0, 0}, {500, 1, 0, 0}, {200, 0.3, 0, 0}, {300, 0.4, 0, 0}, {400, 0.5, 0, 0}},
     CHANGE,
     true},
    {"decreasing x values are refused",
     {},
     FIVE,
     {"set", {500, 0, 100, 1}},
     {{0, 0.1, 0, 0}, {100, 0.2, 0, 0}, {200, 0.3, 0, 0}, {300, 0.4, 0, 0}, {400, 0.5, 0, 0}},
     NOTHING},
    {"y is clamped to the range",
     {},
     THREE,
     {"set", {0, 5, 100, -5}},
     {{0, 1, 0, 0}, {100, 0, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"x is clamped to the domain",
     {},
     THREE,
     {"set", {2000, 0.5}},
     {{1000, 0.5, 0, 0}, {200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE,
     true},
    {"an unpaired last atom is ignored",
     {},
     THREE,
     {"set", {10, 0.2, 20}},
     {{10, 0.2, 0, 0}, {200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"x of -1 passes the order check and is clamped to 0",
     {},
     {{"list", {100, 0.1}}},
     {"set", {-1, 0.5}},
     {{0, 0.5, 0, 0}},
     CHANGE},
    {"a symbol reads as 0",
     {},
     {{"list", {100, 0.1}}, {"list", {200, 0.2}}},
     {"set", {"a", "b", 150, 0.5}},
     {{0, 0, 0, 0}, {150, 0.5, 0, 0}},
     CHANGE},
    {"pairs beyond the last point are ignored",
     {},
     {{"list", {100, 0.1}}},
     {"set", {10, 0.2, 20, 0.3, 30, 0.4}},
     {{10, 0.2, 0, 0}},
     CHANGE},
};

TEST(EditSet, ArgumentForms)
{
    for (const EditCase &c : SET_CASES)
        run(c);
}

// clear applies its indices one after another to the shrinking list, so 0 0 0 on five points
// removes those at 0, 100 and 200. It truncates floats, skips symbols, and announces a change even
// when no index matched. setcurve is stricter: it ignores a float index, even 0.0, and a missing
// point leaves the log empty.
const EditCase CURVE_AND_CLEAR_CASES[] = {
    // A line-mode save keeps the curve, so the box is modified; nothing
    // shows it, so nothing is redrawn.
    {"setcurve in linear mode marks the box modified without a redraw",
     {},
     {{"list", {100, 0.5}}, {"list", {200, 0.5}}},
     {"setcurve", {1, 0.5}},
     {{100, 0.5, 0, 0}, {200, 0.5, 0, 0.5}},
     {"modified"}},
    {"setcurve of a point that is not there changes nothing",
     {},
     {{"list", {100, 0.5}}},
     {"setcurve", {3, 0.5}},
     {{100, 0.5, 0, 0}},
     NOTHING},

    {"setcurve in curve mode announces the change",
     {{"mode", {1}}},
     {{"list", {100, 0.5}}, {"list", {200, 0.5}}},
     {"setcurve", {1, 0.5}},
     {{100, 0.5, 0, 0}, {200, 0.5, 0, 0.5}},
     CHANGE},
    {"setcurve clamps",
     {},
     {{"list", {100, 0.5}}},
     {"setcurve", {0, 3}},
     {{100, 0.5, 0, 0.995}},
     {"modified"}},
    {"setcurve needs a long index",
     {{"mode", {1}}},
     {{"list", {100, 0.5}}},
     {"setcurve", {0.0, 0.5}},
     {{100, 0.5, 0, 0}},
     NOTHING},
    {"clear without atoms empties the channel", {}, THREE, {"clear", {}}, {}, CHANGE},
    // As a Shift-click deletion: the next-to-last rule moves the mark.
    {"clear by index keeps the next-to-last sustain rule",
     {{"autosustain", {1}}},
     FIVE,
     {"clear", {4}},
     {{0, 0.1, 0, 0}, {100, 0.2, 0, 0}, {200, 0.3, ENVEL_SUSTAIN, 0}, {300, 0.4, 0, 0}},
     CHANGE},
    {"clear by index down to two points leaves no mark",
     {{"autosustain", {1}}},
     FIVE,
     {"clear", {0, 0, 0}},
     {{300, 0.4, 0, 0}, {400, 0.5, 0, 0}},
     CHANGE},
    {"clear 0 0 deletes the first two points",
     {},
     THREE,
     {"clear", {0, 0}},
     {{300, 0.3, 0, 0}},
     CHANGE},
    {"clear -1 deletes nothing",
     {},
     THREE,
     {"clear", {-1}},
     {{100, 0.1, 0, 0}, {200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"clear -0.5 truncates to point 0",
     {},
     THREE,
     {"clear", {-0.5}},
     {{200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"clear beyond the end deletes nothing",
     {},
     THREE,
     {"clear", {7, 1e300}},
     {{100, 0.1, 0, 0}, {200, 0.2, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
    {"a symbol index deletes nothing",
     {},
     THREE,
     {"clear", {"a", 1}},
     {{100, 0.1, 0, 0}, {300, 0.3, 0, 0}},
     CHANGE},
};

TEST(EditCurveAndClear, ArgumentForms)
{
    for (const EditCase &c : CURVE_AND_CLEAR_CASES)
        run(c);
}

TEST(EditList, ReplacingThePointUnderTheMouseForgetsIt)
{
    t_object *box = box_new("envel");
    ASSERT_EQ(send(box, "list", {100, 0.5}), ERR_NONE);
    envel_box *x = rec(box);
    envelpair *p = (envelpair *)linklist_getindex(x->envelope.channels[0].points, 0);
    // The pointers are set by hand in place of real mouse events. The message replaces the point
    // they refer to, so all three must be null afterwards.
    x->mouse.grabbed_point = x->mouse.active_point = x->mouse.hover_point = p;
    ASSERT_EQ(send(box, "list", {0, 150, 0.5}), ERR_NONE);
    EXPECT_EQ(x->mouse.grabbed_point, nullptr);
    EXPECT_EQ(x->mouse.active_point, nullptr);
    EXPECT_EQ(x->mouse.hover_point, nullptr);

    // The earlier pointer refers to the replaced point, so the new one has to be fetched from the
    // list.
    p = (envelpair *)linklist_getindex(x->envelope.channels[0].points, 0);
    x->mouse.grabbed_point = x->mouse.hover_point = p;
    ASSERT_EQ(send(box, "clear", {0}), ERR_NONE);
    EXPECT_EQ(x->mouse.grabbed_point, nullptr);
    EXPECT_EQ(x->mouse.hover_point, nullptr);
    object_free(box);
}

TEST(EditDuringDrag, ListAndAddWaitButXycAndSetAct)
{
    t_object *box = box_new("envel");
    ASSERT_EQ(send(box, "list", {100, 0.5}), ERR_NONE);
    // Sets the drag state directly; both forms of list and both add messages must then leave the
    // points and the log untouched.
    rec(box)->mouse.dragging = 1;
    clear_log();
    send(box, "list", {200, 0.5});
    send(box, "list", {0, 300, 0.5});
    send(box, "add", {200, 0.5});
    send(box, "add_with_curve", {200, 0.5, 0, 0.5});
    EXPECT_EQ(points(box), (std::vector<Point>{{100, 0.5, 0, 0}}));
    EXPECT_EQ(log_of(box), NOTHING);
    // These two act even during a drag: xyc inserts a point at 200 with curve 0.1, then set moves
    // point 0 from 100 to 50.
    send(box, "xyc", {200, 0.5, 0.1});
    send(box, "set", {50, 0.25});
    EXPECT_EQ(points(box), (std::vector<Point>{{50, 0.25, 0, 0}, {200, 0.5, 0, 0.1}}));
    rec(box)->mouse.dragging = 0;
    object_free(box);
}

TEST(EditSet, DisorderedListStaysSafeForEveryEdit)
{
    // After set leaves the list out of order, every other edit must still
    // work within the list and keep the box usable.
    t_object *box = box_new("envel");
    for (const Msg &m : FIVE)
        send(box, m.selector, m.atoms);
    // Point 0 moves from 0 to 900 while the next one stays at 100, so the x values no longer
    // ascend and ordered turns false.
    send(box, "set", {900, 0.5});
    EXPECT_FALSE(rec(box)->envelope.channels[0].ordered);
    send(box, "list", {250, 0.7});
    send(box, "list", {2, 10, 0.1});
    send(box, "xyc", {5000, 0.5, 0.2});
    send(box, "sustain", {4, 1});
    send(box, "fix", {0, 1});
    send(box, "quantize_x", {});
    send(box, "setdomain", {2000.0});
    send(box, "clear", {0, 9});
    expect_invariants(box, true);
    // Ascending pairs written from index 0 put the list back in order, and ordered must become
    // true again. The stricter form of expect_invariants applies from here.
    send(box, "set", {0, 0, 10, 0, 20, 0, 30, 0, 40, 0, 50, 0});
    EXPECT_TRUE(rec(box)->envelope.channels[0].ordered);
    expect_invariants(box);
    send(box, "clear", {});
    // An empty list counts as ordered.
    EXPECT_TRUE(rec(box)->envelope.channels[0].ordered);
    object_free(box);
}

TEST(EditColor, SetsTheFourColoursAndIgnoresOtherNumbers)
{
    t_object *box = box_new("envel");
    clear_log();
    // Numbers outside the range return ERR_NONE as well, so the empty log is what shows they were
    // ignored.
    EXPECT_EQ(send(box, "color", {16}), ERR_NONE);
    EXPECT_EQ(send(box, "color", {-1}), ERR_NONE);
    EXPECT_EQ(log_of(box), NOTHING);

    EXPECT_EQ(send(box, "color", {0}), ERR_NONE);
    EXPECT_EQ(attr_numbers(box, "linecolor"), (std::vector<double>{0.32157, 0.32157, 0.32157, 1}));
    EXPECT_EQ(attr_numbers(box, "bgcolor"), (std::vector<double>{0.8, 0.8, 0.8, 1}));
    EXPECT_EQ(attr_numbers(box, "gridcolor"), (std::vector<double>{1, 1, 1, 1}));
    EXPECT_EQ(attr_numbers(box, "textcolor"), (std::vector<double>{0, 0, 0, 1}));
    std::vector<std::string> lines = log_of(box);
    // Must stop the test on a short log, since size() - 2 is unsigned and would wrap around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "invalidate point_layer");
    EXPECT_EQ(lines.back(), "redraw");
    // A colour change is redrawn but does not mark the box as modified.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "modified"), 0);

    t_jrgba palette;
    // Message number 3 is expected to match palette index 4: the two numberings are one apart.
    // Number 0 has its own fixed colours, checked above.
    set_jrgba_from_boxcolor_index(4, &palette);
    EXPECT_EQ(send(box, "color", {3}), ERR_NONE);
    EXPECT_EQ(attr_numbers(box, "linecolor"),
              (std::vector<double>{palette.red, palette.green, palette.blue, palette.alpha}));
    object_free(box);
}

} // namespace
} // namespace model_test
