// Plot area, value <-> pixel mapping, snapping and usability: pure routines
// over a box record filled in the test.
#include "geometry_env.h"

#include <cmath>
#include <limits>

using geometry_test::default_box;

namespace {

// One box setup with the plot rectangle expected from it. px, py, pw and ph are in pixels with y
// growing downwards, so py + ph is the lower edge.
struct AreaCase {
    const char *what;
    int multichannel;
    int legend;
    double pointsize, pointalign;
    double w, h;
    double px, py, pw, ph, hit_half;
};

TEST(PlotArea, FollowsMarginLegendAndChannelStrip)
{
    // The expected numbers follow one pattern: hit_half is the point size plus 0.5, and the margin
    // on each side is twice that. Size 2.5 gives 3 and 6, so the width is 200 - 2 * 6 = 188. A
    // legend adds 13 above the plot: y is 6 + 13 = 19 and the height 100 - 19 - 6 = 75.
    const AreaCase cases[] = {
        {"envel, legend on", 0, 1, 2.5, 0, 200, 100, 6, 19, 188, 75, 3},
        {"envel, legend off", 0, 0, 2.5, 0, 200, 100, 6, 6, 188, 88, 3},
        {"nx.envel, legend on", 1, 1, 2.5, 0, 200, 118, 6, 19, 188, 75, 3},
        {"pointalign wins over pointsize", 0, 0, 10, 4, 200, 100, 9, 9, 182, 82, 4.5},
        {"pointsize when pointalign is 0", 0, 0, 10, 0, 200, 100, 21, 21, 158, 58, 10.5},
    };
    for (const AreaCase &c : cases) {
        envel_box x = default_box();
        x.multichannel = (char)c.multichannel;
        x.attr.legend = (char)c.legend;
        x.attr.pointsize = c.pointsize;
        x.attr.pointalign = c.pointalign;
        plot_area p;
        plot_area_compute(&x, c.w, c.h, &p);
        EXPECT_DOUBLE_EQ(p.x, c.px) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.py) << c.what;
        EXPECT_DOUBLE_EQ(p.w, c.pw) << c.what;
        EXPECT_DOUBLE_EQ(p.h, c.ph) << c.what;
        EXPECT_DOUBLE_EQ(p.bottom, c.py + c.ph) << c.what;
        EXPECT_DOUBLE_EQ(p.hit_half, c.hit_half) << c.what;
        // The channel strip takes 18 pixels off the layer height. The multichannel row is
        // therefore 118 high, which leaves 100 and the same plot rectangle as the first row.
        EXPECT_DOUBLE_EQ(p.layer_h, c.multichannel ? c.h - 18 : c.h) << c.what;
    }
}

TEST(Mapping, ZoomedDomainPutsTheQuarterPointsAtThePlotEdges)
{
    envel_box x = default_box();
    // Zoom bounds are fractions of the domain. With the default domain of 1000, the window runs
    // from 250 to 750.
    x.attr.zoom_x[0] = 0.25;
    x.attr.zoom_x[1] = 0.75;
    plot_area p;
    plot_area_compute(&x, 200, 100, &p);
    EXPECT_DOUBLE_EQ(px_to_value(&p, p.x), 250);
    EXPECT_DOUBLE_EQ(px_to_value(&p, p.x + p.w), 750);
    EXPECT_DOUBLE_EQ(value_to_px(&p, 250), p.x);
    EXPECT_DOUBLE_EQ(value_to_px(&p, 750), p.x + p.w);
    // Values outside the window must map beyond the plot edge, not stick to it.
    EXPECT_LT(value_to_px(&p, 100), p.x);
    // 500 lies in the middle; 100 lies 150 values = 0.3 plot widths left of it.
    EXPECT_DOUBLE_EQ(value_to_px(&p, 500), p.x + p.w / 2);
    EXPECT_NEAR(value_to_px(&p, 100), p.x - 0.3 * p.w, 1e-9);
}

TEST(Mapping, RangeMapsUpwardsWithTheZoomedWindow)
{
    envel_box x = default_box();
    x.attr.legend = 0;
    x.attr.range[0] = -1;
    x.attr.range[1] = 1;
    // The upper half of the range -1 to 1 is shown, so the window is 0 to 1 and 0.5 lands at 94 -
    // 88 / 2 = 50.
    x.attr.zoom_y[0] = 0.5;
    x.attr.zoom_y[1] = 1;
    plot_area p;
    plot_area_compute(&x, 200, 100, &p); // P.y 6, P.h 88, bottom 94
    EXPECT_DOUBLE_EQ(value_to_py(&p, 0), 94);
    EXPECT_DOUBLE_EQ(value_to_py(&p, 1), 6);
    EXPECT_DOUBLE_EQ(value_to_py(&p, 0.5), 50);
    EXPECT_DOUBLE_EQ(value_to_py(&p, -1), 94 + 88); // outside P, unclamped
    EXPECT_DOUBLE_EQ(py_to_value(&p, 50), 0.5);
    EXPECT_DOUBLE_EQ(py_to_value(&p, 6), 1);
}

TEST(Mapping, RangeWidthIsFormedInSinglePrecision)
{
    envel_box x = default_box();
    x.attr.range[0] = 0.1f;
    x.attr.range[1] = 0.7f;
    plot_area p;
    plot_area_compute(&x, 200, 100, &p);
    // Storing the difference in a float rounds it to single precision before it is widened for the
    // comparison.
    float span = 0.7f - 0.1f;
    EXPECT_EQ(p.span, (double)span);
    // Confirms that these two bounds tell the two precisions apart; with a pair such as 0 and 1
    // the check above would pass either way.
    EXPECT_NE(p.span, (double)0.7f - (double)0.1f);
    EXPECT_DOUBLE_EQ(py_to_value(&p, p.y), (double)span + (double)0.1f);
}

TEST(Mapping, PixelAndValueRoundTrip)
{
    envel_box x = default_box();
    x.attr.domain = 1234.5f;
    x.attr.zoom_x[0] = 0.1;
    x.attr.zoom_x[1] = 0.6;
    x.attr.range[0] = -3;
    x.attr.range[1] = 5;
    x.attr.zoom_y[0] = 0.2;
    x.attr.zoom_y[1] = 0.9;
    plot_area p;
    plot_area_compute(&x, 333, 211, &p);
    // The window here is 123.45 to 740.7, so only 617.25 lies inside it. The other values show
    // that the mapping also inverts outside the plot.
    for (double v : {0.0, 123.4, 617.25, 1234.5, 2000.0}) {
        EXPECT_NEAR(px_to_value(&p, value_to_px(&p, v)), v, 1e-9) << v;
    }
    // The visible range is -1.4 to 4.2, which leaves -3, 5 and 9 outside.
    for (double u : {-3.0, 0.0, 1.7, 5.0, 9.0}) {
        EXPECT_NEAR(py_to_value(&p, value_to_py(&p, u)), u, 1e-9) << u;
    }
    // Plot coordinates are relative to P's left edge and bottom, y upwards.
    EXPECT_DOUBLE_EQ(value_to_plot_x(&p, 617.25), value_to_px(&p, 617.25) - p.x);
    EXPECT_DOUBLE_EQ(value_to_plot_y(&p, 1.7), p.bottom - value_to_py(&p, 1.7));
}

TEST(PlotArea, TinyBoxOrEmptyWindowIsNotUsable)
{
    struct Case {
        const char *what;
        double w, h;
        double zx0, zx1;
        float lo, hi;
        int usable;
    };
    // Usable needs a plot size strictly above zero: a width of 12 less two margins of 6 leaves 0,
    // as does a height of 25 less 19 above and 6 below. In the last row the range width would be
    // 6e38, which is infinite as a float.
    const Case cases[] = {
        {"defaults", 200, 100, 0, 1, 0, 1, 1},
        {"narrower than two margins", 10, 100, 0, 1, 0, 1, 0},
        {"exactly two margins wide", 12, 100, 0, 1, 0, 1, 0},
        {"legend eats the height", 200, 25, 0, 1, 0, 1, 0},
        {"no box at all", 0, 0, 0, 1, 0, 1, 0},
        {"NaN size", NAN, 100, 0, 1, 0, 1, 0},
        {"zero-width zoom", 200, 100, 0.5, 0.5, 0, 1, 0},
        {"zero-width range", 200, 100, 0, 1, 0.5f, 0.5f, 0},
        {"range width overflows single precision", 200, 100, 0, 1, -3e38f, 3e38f, 0},
    };
    for (const Case &c : cases) {
        envel_box x = default_box();
        x.attr.zoom_x[0] = c.zx0;
        x.attr.zoom_x[1] = c.zx1;
        x.attr.range[0] = c.lo;
        x.attr.range[1] = c.hi;
        plot_area p;
        plot_area_compute(&x, c.w, c.h, &p);
        // Both sides are reduced to a truth value, so any non-zero result counts as usable.
        EXPECT_EQ(geometry_plot_usable(&p) != 0, c.usable != 0) << c.what;
    }
}

TEST(Snap, XRoundsToTheStepWithinTheDomain)
{
    struct Case {
        int snap2grid;
        double step, in, out;
    };
    // Modes 1 and 3 snap x, while 0 and 2 leave it alone, as does a step of 0. Halves go up (950
    // gives 1000), results stay within 0 to 1000, and NaN gives 0. The 1e-9 step makes a quotient
    // of 5e11, too large for a 32-bit integer.
    const Case cases[] = {
        {1, 100, 949, 900},   {1, 100, 950, 1000}, {1, 100, 1060, 1000}, {1, 100, -20, 0},
        {3, 100, 149.9, 100}, {2, 100, 949, 949},  {0, 100, 949, 949},   {1, 0, 949, 949},
        {1, 100, 1e12, 1000}, {1, 1e-9, 500, 500}, {1, 100, NAN, 0},
    };
    for (const Case &c : cases) {
        envel_box x = default_box();
        x.attr.snap2grid = (char)c.snap2grid;
        x.attr.gridstep_x = c.step;
        EXPECT_NEAR(snap_x(&x, c.in), c.out, 1e-9)
            << "snap2grid " << c.snap2grid << " step " << c.step << " x " << c.in;
    }
}

TEST(Snap, YRoundsTowardZeroWithinTheRange)
{
    struct Case {
        int snap2grid;
        double step;
        float lo, hi;
        double in, out;
    };
    // Modes 2 and 3 snap y. The results match adding 0.5 to y / step and then truncating towards
    // zero: 0.96 gives 10.1, then 10 steps, or 1. Below zero this differs from nearest rounding:
    // -0.26 gives -2.1, then -2 steps, or -0.2 rather than -0.3.
    const Case cases[] = {
        {2, 0.1, 0, 1, 0.96, 1},    {2, 0.1, 0, 1, 0.04, 0},   {2, 0.1, -1, 1, -0.26, -0.2},
        {2, 0.1, -1, 1, -0.14, 0},  {3, 0.1, 0, 1, 0.44, 0.4}, {3, 0, 0, 1, 0.44, 0.44},
        {1, 0.1, 0, 1, 0.44, 0.44}, {2, 0.1, 0, 1, 7, 1},      {2, 0.1, 0, 1, -7, 0},
        {2, 1e-12, 0, 1, 1e6, 1},
    };
    for (const Case &c : cases) {
        envel_box x = default_box();
        x.attr.snap2grid = (char)c.snap2grid;
        x.attr.gridstep_y = c.step;
        x.attr.range[0] = c.lo;
        x.attr.range[1] = c.hi;
        // A tolerance is needed because multiples of 0.1 have no exact binary form.
        EXPECT_NEAR(snap_y(&x, c.in), c.out, 1e-9)
            << "snap2grid " << c.snap2grid << " step " << c.step << " y " << c.in;
    }
}

TEST(Clamp, YStaysInRangeAndPositionsOnThePlot)
{
    envel_box x = default_box();
    x.attr.range[0] = -1;
    x.attr.range[1] = 2;
    EXPECT_EQ(clamp_y(&x, 5), 2);
    EXPECT_EQ(clamp_y(&x, -5), -1);
    EXPECT_EQ(clamp_y(&x, 0.5), 0.5);
    // NaN fails every ordered comparison, so it needs its own check: it must end at the lower
    // bound instead of passing through.
    EXPECT_EQ(clamp_y(&x, NAN), -1);

    plot_area p;
    plot_area_compute(&x, 200, 100, &p); // 6, 19, 188, 75
    t_pt inside = clamp_to_plot(&p, t_pt{50, 50});
    EXPECT_EQ(inside.x, 50);
    EXPECT_EQ(inside.y, 50);
    t_pt low = clamp_to_plot(&p, t_pt{-10, 0});
    EXPECT_EQ(low.x, 6);
    EXPECT_EQ(low.y, 19);
    // The far edges belong to the plot: 6 + 188 = 194 and 19 + 75 = 94.
    t_pt high = clamp_to_plot(&p, t_pt{500, 500});
    EXPECT_EQ(high.x, 194);
    EXPECT_EQ(high.y, 94);
}

TEST(DragClamp, CandidateStaysWithinInclusiveBounds)
{
    EXPECT_EQ(drag_clamp_x(50, 100, 300), 100);
    EXPECT_EQ(drag_clamp_x(100, 100, 300), 100);
    EXPECT_EQ(drag_clamp_x(200, 100, 300), 200);
    EXPECT_EQ(drag_clamp_x(300, 100, 300), 300);
    EXPECT_EQ(drag_clamp_x(400, 100, 300), 300);
    // As with clamp_y, a NaN candidate falls back to the lower bound, so a drag still yields a
    // finite position.
    EXPECT_EQ(drag_clamp_x(NAN, 100, 300), 100);
}

} // namespace
