// A list that "set" left out of x order: every drawn point must still be
// found under the mouse, so that it can be taken, dragged and shift-deleted
// like any other, although a point before it in the list lies right of it.
// And the curves of another channel are taken where they are drawn.
#include "mouse/mouse_env.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

using namespace mouse_test;

namespace {

// 200 by 100 with the legend: value (v, u) lies at (6 + 0.188 v, 94 - 75 u).
double px(double v) { return 6 + 0.188 * v; }
double py(double u) { return 94 - 75 * u; }

// Points at 0, 350, 200, 300, 400: 300 (index 3) lies left of 350 (index 1).
Box unordered_box()
{
    Box b = box_new("envel", {{"clickadd", {1}}, {"clickmove", {1}}});
    for (double v : {0, 100, 200, 300, 400})
        send(b, "add", {v, 0.5});
    send(b, "set", {0, 0.5, 350, 0.5});
    return b;
}

TEST(UnorderedList, APointLeftOfAnEarlierOneCanBeTakenDraggedAndDeleted)
{
    struct Case {
        const char *gesture;
        std::vector<std::pair<double, double>> after;
    } cases[] = {
        {"hover", {{0, 0.5}, {350, 0.5}, {200, 0.5}, {300, 0.5}, {400, 0.5}}},
        {"drag", {{0, 0.5}, {350, 0.5}, {200, 0.5}, {320, 0.25}, {400, 0.5}}},
        {"shift-delete", {{0, 0.5}, {350, 0.5}, {200, 0.5}, {400, 0.5}}},
        // 350 has list neighbours 0 and 200, neither of them beside it in
        // x: a one-pixel drag moves it one pixel, not back to 200.
        {"nudge", {{0, 0.5}, {350 + 1 / 0.188, 0.5}, {200, 0.5}, {300, 0.5}, {400, 0.5}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.gesture);
        Box b = unordered_box();
        ASSERT_FALSE(b.rec()->envelope.channels[0].ordered);
        std::string gesture = c.gesture;
        if (gesture == "hover") {
            mouse(b, envel_mousemove, px(300), py(0.5));
            EXPECT_EQ(strncmp(b.rec()->mouse.legend_text, "pt 3:", 5), 0)
                << b.rec()->mouse.legend_text;
        } else if (gesture == "drag") {
            mouse(b, envel_mousedown, px(300), py(0.5));
            mouse(b, envel_mousedrag, px(320), py(0.25));
            mouse(b, envel_mouseup, px(320), py(0.25));
        } else if (gesture == "nudge") {
            mouse(b, envel_mousedown, px(350), py(0.5));
            mouse(b, envel_mousedrag, px(350) + 1, py(0.5));
            mouse(b, envel_mouseup, px(350) + 1, py(0.5));
        } else {
            mouse(b, envel_mousedown, px(300), py(0.5), eShiftKey);
            mouse(b, envel_mouseup, px(300), py(0.5), eShiftKey);
        }
        std::vector<std::pair<double, double>> got = points(b);
        ASSERT_EQ(got.size(), c.after.size());
        for (size_t i = 0; i < got.size(); i++) {
            EXPECT_NEAR(got[i].first, c.after[i].first, 1e-9) << "point " << i;
            EXPECT_NEAR(got[i].second, c.after[i].second, 1e-9) << "point " << i;
        }
        box_free(b);
    }
}

// In curve mode another channel's segment bends away from its chord: a
// press on the drawn curve selects that channel, a press on the empty
// chord does not.
TEST(InactiveChannel, IsSelectedByItsDrawnCurveNotByItsChord)
{
    // Curve 0.9 bends the segment 0 0 .. 1000 1; at x 500 the drawn line,
    // the value the box looks up there, lies far from the chord's 0.5.
    for (bool on_curve : {true, false}) {
        Box b = box_new("nx.envel", {{"chans", {2}}, {"clickinactive", {1}}, {"mode", {1}}});
        send(b, "add", {0, 0});
        support::send(b.box, "add_with_curve", {1000., 1., 0, 0.9});
        send(b, "displaychan", {2});
        clear_log();
        send(b, "target", {1});
        send(b, "float", {500});
        send(b, "target", {2});
        double drawn = NAN;
        for (const std::string &line : log_lines())
            if (sscanf(line.c_str(), "out 0 float %lf", &drawn) == 1)
                break;
        ASSERT_GT(fabs(drawn - 0.5), 0.1) << "looked up " << drawn;
        double u = on_curve ? drawn : 0.5;
        mouse(b, envel_mousedown, px(500), py(u));
        mouse(b, envel_mouseup, px(500), py(u));
        EXPECT_EQ(b.rec()->envelope.displaychan, on_curve ? 0 : 1) << "on the curve " << on_curve;
        box_free(b);
    }
}

} // namespace
