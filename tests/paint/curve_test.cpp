// Curved segments: the vertex counts of the two samplers, straight cases,
// the hovered segment, the visible window, and curves that pass through the
// pixels the formulas give.
#include "paint_env.h"

#include <array>
#include <cmath>

using namespace paint_test;

namespace {

std::vector<std::string> point_lines(envel_box *x)
{
    return layer_lines(paint_box(x).trace, "point_layer");
}

// Replaces the displayed channel's points (x ascending) directly.
void set_points(envel_box *x, std::vector<std::array<double, 3>> xyc)
{
    envel_lock(x);
    t_linklist *list = envel_points(x, 0);
    linklist_clear(list);
    for (auto &p : xyc) {
        linklist_append(list, envelpair_make_values(p[0], p[1], p[2]));
    }
    envel_unlock(x);
    envel_invalidate(x, 0);
}

TEST(Curve, ClassicSegmentHasTwentyOneVertices)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "mode", {1});
    set_attr(x, "classic_curve", {1});
    for (double cv : {0.5, -0.5, 0.995}) {
        set_points(x, {{0, 0, 0}, {1000, 1, cv}});
        std::vector<std::string> lines = point_lines(x);
        EXPECT_EQ(count_prefix(lines, "line_to"), 21) << cv;
        EXPECT_EQ(count_prefix(lines, "line_to 6 94"), 1) << cv;  // starts at P1
        EXPECT_EQ(count_prefix(lines, "line_to 194 6"), 1) << cv; // ends at P2
    }
    object_free(x);
}

TEST(Curve, RateSamplerTakesOneVertexPerPixelUpToTwentyThenOnePerTwo)
{
    // domain 188 over P.w 188: one value per pixel.
    struct Case {
        double width;
        long vertices;
    };
    const Case cases[] = {{15, 15}, {20, 20}, {21, 10}, {40, 20}, {41, 20}};
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "domain", {188});
    set_attr(x, "mode", {1});
    set_attr(x, "classic_curve", {0});
    for (const Case &c : cases) {
        set_points(x, {{10, 0, 0}, {10 + c.width, 1, 0.5}});
        EXPECT_EQ(count_prefix(point_lines(x), "line_to"), c.vertices) << c.width;
    }
    object_free(x);
}

TEST(Curve, FlatCurvesShortSegmentsAndLinearModeAreStraight)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "mode", {1});
    set_attr(x, "classic_curve", {1});
    set_points(x, {{0, 0, 0}, {500, 1, 0.0009}, {502, 0, 0.5}, {1000, 0.5, -0.0005}});
    // 0.0009 straight; 500 -> 502 is 0.376 pixels wide and 88 tall: curved;
    // the last is flat.
    EXPECT_EQ(count_prefix(point_lines(x), "line_to"), 1 + 21 + 1);
    set_points(x, {{0, 0, 0}, {500, 0.002, 0.5}, {502, 0.002, 0.5}});
    // 500 -> 502 is under a pixel long: straight.
    EXPECT_EQ(count_prefix(point_lines(x), "line_to"), 21 + 1);
    set_attr(x, "mode", {0});
    EXPECT_EQ(count_prefix(point_lines(x), "line_to"), 2);
    object_free(x);
}

// A segment is drawn straight exactly where the lookup is linear: under the
// classic formula below 0.001, under the rate formula only at 0.
TEST(Curve, StraightOnlyWhereTheFormulaIsLinear)
{
    struct Case {
        int classic;
        double cv;
        long vertices; // of the unit segment over P.w 188
    };
    const Case cases[] = {
        {1, 0, 1}, {1, 0.0009, 1},  {1, -0.0009, 1}, {1, 0.001, 21},
        {0, 0, 1}, {0, 0.0005, 94}, {0, -0.001, 94}, {0, 1e-9, 94},
    };
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "mode", {1});
    for (const Case &c : cases) {
        set_attr(x, "classic_curve", {(double)c.classic});
        set_points(x, {{0, 0, 0}, {1000, 1, c.cv}});
        EXPECT_EQ(count_prefix(point_lines(x), "line_to"), c.vertices)
            << (c.classic ? "classic " : "rate ") << c.cv;
    }
    object_free(x);
}

TEST(Curve, HoveredSegmentIsOnePixelThickerAndStrokedWithFullOpacity)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "mode", {1});
    set_attr(x, "linecolor", {0, 0, 0, 0.5});
    set_points(x, {{0, 0, 0}, {500, 1, 0}, {1000, 0, 0}});
    std::vector<std::string> lines = point_lines(x);
    EXPECT_EQ(stroke_colours(lines), std::vector<std::string>{"set_source_rgba 0 0 0 0.5"});

    envel_lock(x);
    x->mouse.hover_point = (envelpair *)linklist_getindex(envel_points(x, 0), 1);
    envel_unlock(x);
    envel_invalidate(x, 0);
    lines = point_lines(x);
    EXPECT_EQ(stroke_colours(lines),
              (std::vector<std::string>{"set_source_rgba 0 0 0 1", "set_source_rgba 0 0 0 1"}));
    EXPECT_EQ(count_prefix(lines, "set_line_width 2"), 1);
    x->mouse.hover_point = nullptr;
    object_free(x);
}

TEST(Curve, OnlyTheVisibleWindowIsDrawn)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "zoom_x", {0.5, 0.8});
    set_points(
        x,
        {{0, 0.5, 0}, {100, 0.5, 0}, {600, 0.5, 0}, {700, 0.5, 0}, {900, 0.5, 0}, {1200, 0.5, 0}});
    std::vector<std::string> lines = point_lines(x);
    EXPECT_EQ(count_prefix(lines, "arc"), 5); // dots at 0 .. 900
    // 0 -> 100 lies wholly left of the band (x -307 to -244): clipped away.
    EXPECT_EQ(count_prefix(lines, "line_to"), 3);
    set_attr(x, "mode", {1});
    lines = point_lines(x);
    EXPECT_EQ(count_prefix(lines, "arc"), 5);
    EXPECT_EQ(count_prefix(lines, "line_to"), 4); // 900 -> 1200 too
    object_free(x);
}

// Row (pixel centre) where a black line crosses column col, weighted by
// darkness.
double line_row(const hostra::Picture &pic, int col)
{
    double sum = 0, weight = 0;
    for (int row = 0; row < pic.height; row++) {
        double dark = 255 - pixel(pic, col, row).g;
        sum += dark * (row + 0.5);
        weight += dark;
    }
    return weight > 0 ? sum / weight : -1;
}

TEST(Curve, DrawnCurvePassesThroughTheFormulaValues)
{
    // 400 by 300: P is (6, 6, 388, 288). Unit segment over the whole plot.
    struct Case {
        int classic;
        double cv;
        double t, value; // worked values on the unit segment
    };
    const Case cases[] = {
        {1, 0.5, 0.25, 0.0649892570},
        {1, 0.5, 0.5, 0.1964341702},
        {1, 0.5, 0.75, 0.4622898824},
        {1, -0.5, 0.25, 0.5377101176},
        {1, -0.5, 0.75, 0.9350107430},
        {0, 0.5, 0.25, 0.1037491785},
        {0, 0.5, 0.5, 0.2730381894},
        {0, 0.5, 0.75, 0.5492694772},
        {0, -0.5, 0.5, 0.7269618106},
        {0, 0.25, 0.5, 0.4244915342},
        // The rate formula bends even the flattest curves.
        {0, 0.0005, 0.5, 0.4749658289},
        {0, -0.0005, 0.5, 0.5250341711},
        {0, 0.0005, 0.25, 0.2315339960},
    };
    envel_box *x = make_box("envel", 400, 300);
    set_attr(x, "mode", {1});
    for (const Case &c : cases) {
        set_attr(x, "classic_curve", {(double)c.classic});
        set_points(x, {{0, 0, 0}, {1000, 1, c.cv}});
        hostra::Picture pic = paint_box(x).pic;
        double px = 6 + c.t * 388;
        int col = (int)std::floor(px);
        double expected = 294 - c.value * 288;
        EXPECT_NEAR(line_row(pic, col), expected, 1.5)
            << (c.classic ? "classic " : "rate ") << c.cv << " at " << c.t;
    }
    object_free(x);
}

} // namespace
