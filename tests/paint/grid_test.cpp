// The grid layer: which lines are drawn, where, and that steps finer than
// the line width fill one solid band.
#include "paint_env.h"

#include <cstdio>
#include <cstdlib>

using namespace paint_test;

namespace {

std::vector<std::string> grid_lines(envel_box *x)
{
    return layer_lines(paint_box(x).trace, "grid_layer");
}

// The x of every "move_to X Y" line.
std::vector<double> move_x(const std::vector<std::string> &lines)
{
    std::vector<double> xs;
    for (const std::string &l : lines) {
        double px, py;
        if (sscanf(l.c_str(), "move_to %lf %lf", &px, &py) == 2) {
            xs.push_back(px);
        }
    }
    return xs;
}

TEST(Grid, VerticalStepOf100OverDomain1000DrawsElevenLines)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {1});
    set_attr(x, "gridstep_x", {100});
    std::vector<double> xs = move_x(grid_lines(x));
    ASSERT_EQ(xs.size(), 11u);
    for (size_t i = 0; i < xs.size(); i++) {
        EXPECT_NEAR(xs[i], 6 + 18.8 * i, 0.001) << i; // P.w 188 over 10 steps
    }
    object_free(x);
}

TEST(Grid, HorizontalStepOfTenthOverRangeToSevenTenthsDrawsEightLines)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {2});
    set_attr(x, "gridstep_y", {0.1});
    set_attr(x, "range", {0, 0.7});
    std::vector<std::string> lines = grid_lines(x);
    EXPECT_EQ(count_prefix(lines, "move_to"), 8);
    EXPECT_EQ(count_prefix(lines, "move_to 6 94"), 1);
    EXPECT_EQ(count_prefix(lines, "move_to 6 6"), 1); // the top one, 0.7
    EXPECT_EQ(count_prefix(lines, "stroke"), 1);
    object_free(x);
}

TEST(Grid, ZeroStepOrGridOffDrawsNoLines)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "range", {0, 0.7});
    set_attr(x, "grid", {3});
    set_attr(x, "gridstep_x", {0});
    set_attr(x, "gridstep_y", {0.1});
    std::vector<std::string> lines = grid_lines(x);
    EXPECT_EQ(count_prefix(lines, "move_to 6"), 8); // horizontal lines only
    EXPECT_EQ(count_prefix(lines, "move_to"), 8);

    set_attr(x, "grid", {0});
    Painted out = paint_box(x);
    for (const std::string &l : out.trace) {
        EXPECT_EQ(l.find("grid_layer"), std::string::npos) << l;
    }
    object_free(x);
}

TEST(Grid, ZoomedGridDrawsTheLinesThatLandOnTheLayer)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {1});
    set_attr(x, "gridstep_x", {100});
    set_attr(x, "zoom_x", {0.25, 0.75});
    std::vector<double> xs = move_x(grid_lines(x));
    // 300 .. 700 lie at 6 + (u - 250) * 0.376; 100 and 200 lie left of the box.
    ASSERT_EQ(xs.size(), 5u);
    for (size_t i = 0; i < xs.size(); i++) {
        EXPECT_NEAR(xs[i], 6 + (300 + 100.0 * i - 250) * 0.376, 0.001) << i;
    }
    object_free(x);
}

// Every line that repeated addition of the step gives is drawn, down to
// lines half a pixel apart. 200 by 100, legend off: P.w 188, P.h 88.
TEST(Grid, DrawsEveryLineOfTheSummedSteps)
{
    struct Case {
        int grid;
        double domain, step_x;
        float lo, hi;
        double step_y;
        long lines;
    };
    const Case cases[] = {
        {1, 2, 0.1, 0, 1, 0.1, 20},      // 20 times 0.1 passes 2: no line at 2
        {1, 1000, 4, 0, 1, 0.1, 251},    // 0.752 pixels apart
        {1, 1000, 2.66, 0, 1, 0.1, 376}, // 0.5 pixels apart
        {1, 1, 0.003, 0, 1, 0.1, 334},   // 0.564 pixels apart
        {2, 1000, 100, 0, 1, 0.01, 101}, // 0.88 pixels apart; 1 within tolerance
        {2, 1000, 100, 0, 1, 0.006, 167}, {2, 1000, 100, -1, 1, 0.02, 101},
    };
    for (const Case &c : cases) {
        envel_box *x = make_box("envel", 200, 100);
        set_attr(x, "domain", {c.domain});
        set_attr(x, "range", {c.lo, c.hi});
        set_attr(x, "grid", {(double)c.grid});
        set_attr(x, "gridstep_x", {c.step_x});
        set_attr(x, "gridstep_y", {c.step_y});
        EXPECT_EQ(count_prefix(grid_lines(x), "move_to"), c.lines)
            << "grid " << c.grid << " steps " << c.step_x << " " << c.step_y;
        object_free(x);
    }
}

// The rectangles filled on the grid layer: x, y, w, h of each "rectangle"
// line.
std::vector<std::vector<double>> rectangles(const std::vector<std::string> &lines)
{
    std::vector<std::vector<double>> out;
    for (const std::string &l : lines) {
        double rx, ry, rw, rh;
        if (sscanf(l.c_str(), "rectangle %lf %lf %lf %lf", &rx, &ry, &rw, &rh) == 4) {
            out.push_back({rx, ry, rw, rh});
        }
    }
    return out;
}

// A zoomed view whose window lies a million steps from 0 places its lines
// by index, still one per step.
TEST(Grid, FarZoomedWindowStillDrawsEveryStep)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "domain", {1e7});
    set_attr(x, "zoom_x", {0.9999, 1});
    set_attr(x, "grid", {1});
    // The window 9999000 .. 10000000 at 0.188 pixels a unit: at step 5 the
    // lines lie 0.94 pixels apart, two million additions from 0.
    set_attr(x, "gridstep_x", {5});
    std::vector<double> xs = move_x(grid_lines(x));
    ASSERT_GE(xs.size(), 201u);
    EXPECT_LE(xs.size(), 201u + 16); // and those beside the plot on the layer
    for (size_t i = 1; i < xs.size(); i++) {
        EXPECT_NEAR(xs[i] - xs[i - 1], 0.94, 0.002) << i;
    }
    EXPECT_TRUE(rectangles(grid_lines(x)).empty());
    object_free(x);
}

// Lines no further apart than their width (0.5 pixels) join into one solid
// band: it is filled from half a width before the first line on the layer
// to half a width past the last, at any density, so a finer grid looks as
// solid as a coarser one, and no line is drawn.
TEST(Grid, LinesNoFurtherApartThanTheirWidthFillOneSolidBand)
{
    struct Case {
        const char *what;
        int grid;
        double domain, zoom0, step_x, step_y;
        std::vector<double> band; // x, y, w, h
    };
    // P is (6, 6, 188, 88): a line at value v lies at 6 + 0.188 v (domain
    // 1000), a line at u at 94 - 88 u; lines run from 94 up to 6 and from 6
    // across to 194.
    const Case cases[] = {
        {"step 1 over 1000", 1, 1000, 0, 1, 0.1, {6 + 0.188 - 0.25, 6, 188 - 0.188 + 0.5, 88}},
        {"step 0.5 over 1000", 1, 1000, 0, 0.5, 0.1, {6 + 0.094 - 0.25, 6, 188 - 0.094 + 0.5, 88}},
        {"a million steps over 188 pixels",
         1,
         1000,
         0,
         0.001,
         0.1,
         {6 + 0.000188 - 0.25, 6, 188 - 0.000188 + 0.5, 88}},
        {"a billion steps over 88 pixels", 2, 1000, 0, 100, 1e-9, {6, 6 - 0.25, 188, 88 + 0.5}},
        // Zoomed in to the second half, 0.376 pixels a unit: the first line
        // on the layer is 485's, at 6 - 15 * 0.376 = 0.36.
        {"zoomed", 1, 1000, 0.5, 1, 0.1, {0.36 - 0.25, 6, 194 - 0.36 + 0.5, 88}},
    };
    for (const Case &c : cases) {
        envel_box *x = make_box("envel", 200, 100);
        set_attr(x, "domain", {c.domain});
        set_attr(x, "zoom_x", {c.zoom0, 1});
        set_attr(x, "grid", {(double)c.grid});
        set_attr(x, "gridstep_x", {c.step_x});
        set_attr(x, "gridstep_y", {c.step_y});
        std::vector<std::string> lines = grid_lines(x);
        std::vector<std::vector<double>> fills = rectangles(lines);
        ASSERT_EQ(fills.size(), 1u) << c.what;
        for (size_t k = 0; k < 4; k++) {
            EXPECT_NEAR(fills[0][k], c.band[k], 0.01) << c.what << " " << k;
        }
        // Only the line at the origin (the 0 line, or the range's low end)
        // is drawn as a line.
        EXPECT_LE(count_prefix(lines, "move_to"), 1) << c.what;
        object_free(x);
    }
}

} // namespace
