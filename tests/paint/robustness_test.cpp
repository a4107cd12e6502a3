// Bad geometry and extreme values paint without crash, hang or non-finite
// coordinates, and large envelopes paint in time linear in what is seen.
#include "paint_env.h"

using namespace paint_test;

namespace {

bool has_non_finite(const std::vector<std::string> &trace)
{
    for (const std::string &l : trace) {
        if (l.find("nan") != std::string::npos || l.find("inf") != std::string::npos) {
            return true;
        }
    }
    return false;
}

void append(envel_box *x, double px, double py, double curve)
{
    envel_lock(x);
    linklist_append(envel_points(x, 0), envelpair_make_values(px, py, curve));
    envel_unlock(x);
    envel_invalidate(x, 1);
}

TEST(PaintRobustness, UnusableGeometryDrawsOnlyTheBackground)
{
    struct Case {
        const char *what;
        double w, h;
        double pointsize;
        float lo, hi;
    };
    const Case cases[] = {
        {"box smaller than its margins", 50, 19, 30, 0, 1},
        {"range wider than single precision holds", 200, 100, 2.5, -3e38f, 3e38f},
    };
    for (const Case &c : cases) {
        envel_box *x = make_box("envel", c.w, c.h);
        set_attr(x, "grid", {3});
        set_attr(x, "cursor", {500});
        set_attr(x, "pointsize", {c.pointsize});
        x->attr.range[0] = c.lo;
        x->attr.range[1] = c.hi;
        add_point(x, 100, 0.5);
        Painted out = paint_box(x);
        EXPECT_EQ(count_prefix(out.trace, "rectangle_fill_fast"), 1) << c.what;
        EXPECT_EQ(count_prefix(out.trace, "layer_start"), 0) << c.what;
        EXPECT_EQ(count_prefix(out.trace, "move_to"), 0) << c.what;
        object_free(x);
    }
}

TEST(PaintRobustness, ExtremeValuesNeverReachTheDrawingCalls)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {3});
    set_attr(x, "shadowalpha", {0.5});
    set_attr(x, "domain", {1e30});
    for (double mode : {0.0, 1.0}) {
        for (double classic : {0.0, 1.0}) {
            set_attr(x, "mode", {mode});
            set_attr(x, "classic_curve", {classic});
            envel_lock(x);
            linklist_clear(envel_points(x, 0));
            envel_unlock(x);
            append(x, 0, -1e300, 0);
            append(x, 1e-300, 1e300, 0.9);
            append(x, 1e29, 1e308, -0.9);
            append(x, 1e300, -1e308, 0.5);
            append(x, 1.7e308, 0.5, 0.5);
            Painted out = paint_box(x);
            EXPECT_FALSE(has_non_finite(out.trace)) << mode << " " << classic;
            EXPECT_GT(count_prefix(out.trace, "line_to"), 0);
        }
    }
    object_free(x);
}

// Zoomed so far into one curved segment that it spans 10^17 pixels: more
// sample steps than a double counts exactly. Only the band's share of them
// is drawn, and the paint ends.
TEST(PaintRobustness, SegmentWiderThanADoubleCountsPaintsItsVisiblePart)
{
    struct Case {
        double classic, zx1;
    };
    const Case cases[] = {{0, 0.5 + 1e-15}, {1, 0.5 + 1e-15}, {0, 0.5 + 1e-9}};
    for (const Case &c : cases) {
        envel_box *x = make_box("envel", 200, 100);
        set_attr(x, "mode", {1});
        set_attr(x, "classic_curve", {c.classic});
        set_attr(x, "shadowalpha", {0.5});
        set_attr(x, "zoom_x", {0.5, c.zx1});
        if (!(x->attr.zoom_x[1] > x->attr.zoom_x[0])) {
            object_free(x);
            continue; // the setter refused so fine a window
        }
        add_point(x, 0, 0);
        add_point(x, 1000, 1, 0.5);
        Painted out = paint_box(x);
        std::vector<std::string> lines = layer_lines(out.trace, "point_layer");
        EXPECT_FALSE(has_non_finite(out.trace)) << c.classic << " " << c.zx1;
        EXPECT_GT(count_prefix(lines, "line_to"), 0) << c.classic << " " << c.zx1;
        EXPECT_LT(count_prefix(lines, "line_to"), 2000) << c.classic << " " << c.zx1;
        object_free(x);
    }
}

TEST(PaintRobustness, ChannelArrayShrunkBelowTheDisplayedIndexPaintsSafely)
{
    envel_box *x = make_box("envel", 200, 100);
    add_point(x, 100, 0.5);
    // A displayed index left beyond the channel count must not be indexed.
    envel_lock(x);
    x->envelope.displaychan = 5;
    envel_unlock(x);
    envel_invalidate(x, 0);
    Painted out = paint_box(x);
    EXPECT_EQ(count_prefix(out.trace, "layer_start point_layer"), 1);
    envel_lock(x);
    x->envelope.displaychan = 0;
    envel_unlock(x);
    object_free(x);
}

TEST(PaintRobustness, LongEnvelopePaintsAndZoomingCutsTheWork)
{
    envel_box *x = make_box("envel", 400, 200);
    set_attr(x, "mode", {1});
    set_attr(x, "shadowalpha", {0.5});
    append_points(x, 0, 20000, 1000);
    Painted full = paint_box(x);
    // 20000 points over 388 columns crowd them: each column fills one shape
    // for each of the data's seven rows, and a disc and its hole for the
    // last point at 0, not one disc per point.
    long full_fills = count_prefix(layer_lines(full.trace, "point_layer"), "fill");
    EXPECT_GT(full_fills, 388);
    EXPECT_LE(full_fills, 389 * (7 + 2));
    // A thousandth of the domain holds 20 points: the window adds three.
    set_attr(x, "zoom_x", {0.5, 0.501});
    Painted zoomed = paint_box(x);
    std::vector<std::string> lines = layer_lines(zoomed.trace, "point_layer");
    EXPECT_LE(count_prefix(lines, "arc"), 2 * (20 + 3 + 1)); // a dot, perhaps a centre
    long zoomed_lines = count_prefix(lines, "line_to");
    EXPECT_GT(zoomed_lines, 0);
    object_free(x);
}

// How long such a paint takes is measured in bench/ (bench_paint); here it
// must simply paint every channel's shadow and the displayed envelope.
TEST(PaintRobustness, SixtyFourChannelsOfTenThousandPointsPaint)
{
    envel_box *x = make_box("nx.envel", 600, 300);
    ASSERT_TRUE(set_chans(x, 64));
    set_attr(x, "mode", {1});
    set_attr(x, "shadowalpha", {0.3});
    for (long ch = 0; ch < 64; ch++) {
        append_points(x, ch, 10000, 1000);
    }
    t_object *view = hostra::view_new((t_object *)x);
    hostra::Picture pic;
    EXPECT_TRUE(hostra::view_paint(view, &pic));
    hostra::view_free(view);
    object_free(x);
}

} // namespace
