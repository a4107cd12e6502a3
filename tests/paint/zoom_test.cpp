// Zoomed views: segments whose ends lie far outside the box are clipped
// along themselves, so the picture shows the values the lookup outputs,
// the shadow follows the same line, and a press on the drawn line of an
// inactive channel takes that channel.
#include "paint_env.h"

#include "mouse/mouse.h"
#include "output/segment.h"

#include <cmath>

using namespace paint_test;

namespace {

// Row (pixel centre) where a dark line crosses column col, weighted by
// darkness, over rows first .. last.
double dark_row(const hostra::Picture &pic, int col, int first = 0, int last = -1)
{
    if (last < 0) {
        last = pic.height - 1;
    }
    double sum = 0, weight = 0;
    for (int row = first; row <= last; row++) {
        double dark = 255 - pixel(pic, col, row).g;
        sum += dark * (row + 0.5);
        weight += dark;
    }
    return weight > 0 ? sum / weight : -1;
}

struct ZoomCase {
    const char *what;
    double mode, classic, cv;
    double zx0, zx1, zy0, zy1;
    int col; // a column where the line runs inside the plot area
};

// 200 by 100, legend off: P is (6, 6, 188, 88); domain 1000, range 0 .. 1.
// The one segment runs from (0, 0) to (1000, 1).
const ZoomCase zoom_cases[] = {
    {"linear, x zoomed", 0, 0, 0, 0.1, 0.2, 0, 1, 100},
    {"linear, y zoomed", 0, 0, 0, 0, 1, 0.1, 0.2, 34},
    {"linear, both zoomed", 0, 0, 0, 0.4, 0.45, 0.4, 0.45, 100},
    {"classic curve, x zoomed", 1, 1, 0.5, 0.6, 0.7, 0, 1, 100},
    {"classic curve, y zoomed", 1, 1, -0.5, 0, 1, 0.85, 0.95, 130},
    {"rate curve, x zoomed", 1, 0, 0.5, 0.6, 0.7, 0, 1, 100},
    {"rate curve, both zoomed", 1, 0, -0.5, 0.2, 0.3, 0.35, 0.55, 100},
};

envel_box *zoomed_box(const ZoomCase &c)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "mode", {c.mode});
    set_attr(x, "classic_curve", {c.classic});
    set_attr(x, "zoom_x", {c.zx0, c.zx1});
    set_attr(x, "zoom_y", {c.zy0, c.zy1});
    add_point(x, 0, 0);
    add_point(x, 1000, 1, c.cv);
    return x;
}

// The row the lookup's value at the centre of column col maps to.
double output_row(const ZoomCase &c, int col)
{
    double v = (c.zx0 + (col + 0.5 - 6) / 188 * (c.zx1 - c.zx0)) * 1000;
    double u = segment_value(0, 0, 1000, 1, c.cv, v, (int)c.mode, (int)c.classic);
    return 94 - (u - c.zy0) * 88 / (c.zy1 - c.zy0);
}

TEST(Zoom, DrawnLineShowsTheOutputValues)
{
    for (const ZoomCase &c : zoom_cases) {
        envel_box *x = zoomed_box(c);
        hostra::Picture pic = paint_box(x).pic;
        double expected = output_row(c, c.col);
        ASSERT_GT(expected, 8) << c.what;
        ASSERT_LT(expected, 92) << c.what;
        EXPECT_NEAR(dark_row(pic, c.col), expected, 1.0) << c.what;
        object_free(x);
    }
}

TEST(Zoom, ShadowFillsBelowTheDrawnLine)
{
    for (const ZoomCase &c : zoom_cases) {
        envel_box *x = zoomed_box(c);
        set_attr(x, "linecolor", {0, 0, 1, 1});
        set_attr(x, "shadowalpha", {1});
        set_attr(x, "shadowblend", {0});
        set_attr(x, "shadowproportion", {0});
        hostra::Picture pic = paint_box(x).pic;
        double line = output_row(c, c.col);
        // Clear of the line's own pixels, steep ones too.
        int above = (int)std::floor(line) - 10;
        int below = (int)std::floor(line) + 10;
        if (above >= 6) {
            EXPECT_EQ(pixel(pic, c.col, above).r, 255) << c.what << " row " << above;
        }
        if (below <= 93) {
            EXPECT_LT(pixel(pic, c.col, below).r, 250) << c.what << " row " << below;
        }
        object_free(x);
    }
}

TEST(Zoom, PressOnTheDrawnLineOfAnInactiveChannelTakesIt)
{
    for (const ZoomCase &c : zoom_cases) {
        if (c.mode != 0) {
            continue; // the segment hit test follows the chord
        }
        envel_box *x = make_box("nx.envel", 200, 118);
        ASSERT_TRUE(set_chans(x, 2));
        set_attr(x, "clickinactive", {1});
        set_attr(x, "zoom_x", {c.zx0, c.zx1});
        set_attr(x, "zoom_y", {c.zy0, c.zy1});
        add_point(x, 0, 0);
        add_point(x, 1000, 1);
        set_attr(x, "displaychan", {2});
        // Channel 1 is drawn alone, faded; find its line in the picture.
        hostra::Picture pic = paint_box(x).pic;
        double row = dark_row(pic, c.col, 0, 99);
        ASSERT_GT(row, 0) << c.what;
        t_object *view = hostra::view_new((t_object *)x);
        envel_mousemove(x, view, t_pt{c.col + 0.5, row}, 0);
        EXPECT_EQ(x->mouse.hover_channel, 0) << c.what << " at row " << row;
        envel_mousedown(x, view, t_pt{c.col + 0.5, row}, 0);
        envel_mouseup(x, view, t_pt{c.col + 0.5, row}, 0);
        EXPECT_EQ(x->envelope.displaychan, 0) << c.what;
        hostra::view_free(view);
        object_free(x);
    }
}

} // namespace
