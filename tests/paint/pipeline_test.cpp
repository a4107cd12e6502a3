// The paint pipeline through the host: pixels of the background, the line
// and the points, the cached layers, the drawing order across channels, the
// cursor line and the channel indicator dots.
#include "paint_env.h"

#include <algorithm>
#include <cmath>

using namespace paint_test;

namespace {

TEST(Paint, BackgroundFillsTheBoxUnlessTransparent)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "bgcolor", {0.2, 0.4, 0.6, 1});
    Painted out = paint_box(x);
    ASSERT_EQ(out.pic.width, 200);
    Rgba c = pixel(out.pic, 0, 0);
    EXPECT_EQ(c.r, 51);
    EXPECT_EQ(c.g, 102);
    EXPECT_EQ(c.b, 153);
    EXPECT_EQ(pixel(out.pic, 199, 99).b, 153);

    set_attr(x, "bgcolor", {0.2, 0.4, 0.6, 0});
    out = paint_box(x);
    EXPECT_EQ(count_prefix(out.trace, "rectangle_fill_fast"), 0);
    EXPECT_EQ(pixel(out.pic, 0, 0).a, 0);
    object_free(x);
}

// 200 by 100, legend off: P is (6, 6, 188, 88); domain 1000, range 0 .. 1.
TEST(Paint, LinearLineAndPointsLieWhereTheMappingPutsThem)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "linecolor", {1, 0, 0, 1});
    add_point(x, 0, 0);
    add_point(x, 1000, 1);
    Painted out = paint_box(x);
    // The line passes the middle of the plot: x 6 + 94 = 100, y 94 - 44 = 50;
    // through pixel column 99 (centre 99.5) it runs at y 50.23.
    Rgba on = pixel(out.pic, 99, 50);
    EXPECT_GT(on.r, 150);
    EXPECT_LT(on.g, 150);
    Rgba off = pixel(out.pic, 99, 30);
    EXPECT_EQ(off.g, 255); // background
    object_free(x);
}

TEST(Paint, PointLooksFollowFlagsAndValue)
{
    // pointsize 6: margin 13, P is (13, 13, 174, 74) in a 200 by 100 box.
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "pointsize", {6});
    set_attr(x, "linecolor", {0, 0, 1, 1});
    add_point(x, 0, 0.5);          // plain disc at (13, 50)
    add_point(x, 500, 0);          // zero point at (100, 87): background centre
    add_point(x, 1000, 0.5, 0, 3); // fixed sustain: background square, outline
    Painted out = paint_box(x);

    Rgba disc = pixel(out.pic, 12, 49);
    EXPECT_GT(disc.b, 200);
    EXPECT_LT(disc.r, 60);
    Rgba centre = pixel(out.pic, 99, 86);
    EXPECT_GT(centre.r, 200); // white: the centre of radius 1.98
    Rgba ring = pixel(out.pic, 103, 86);
    EXPECT_LT(ring.r, 60);
    // Fixed sustain point at (187, 50): inside is background, the outline of
    // side 13 (from 180.5 to 193.5) is the line colour.
    EXPECT_GT(pixel(out.pic, 186, 49).r, 200);
    EXPECT_LT(pixel(out.pic, 180, 49).r, 100);
    // Squares are rectangles, discs are arcs over a full turn.
    EXPECT_EQ(count_prefix(out.trace, "rectangle 181 44 12 12"), 1);
    EXPECT_EQ(count_prefix(out.trace, "rectangle 180.5 43.5 13 13"), 1);
    EXPECT_EQ(count_prefix(out.trace, "arc 13 50 6 0 6.283"), 1);
    EXPECT_EQ(count_prefix(out.trace, "arc 100 87 1.98 0 6.283"), 1);
    object_free(x);
}

TEST(Paint, SecondPaintRebuildsNoLayer)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {3});
    add_point(x, 100, 0.2);
    add_point(x, 800, 0.9);
    t_object *view = hostra::view_new((t_object *)x);

    Painted first = paint(view);
    EXPECT_EQ(count_prefix(first.trace, "layer_start grid_layer"), 1);
    EXPECT_EQ(count_prefix(first.trace, "layer_start point_layer"), 1);

    Painted second = paint(view);
    EXPECT_EQ(count_prefix(second.trace, "layer_start"), 0);
    EXPECT_EQ(count_prefix(second.trace, "layer_cached grid_layer"), 1);
    EXPECT_EQ(count_prefix(second.trace, "layer_cached point_layer"), 1);
    EXPECT_EQ(count_prefix(second.trace, "layer_paint point_layer"), 1);
    EXPECT_EQ(count_prefix(second.trace, "line_to"), 0);
    EXPECT_EQ(second.pic.pixels, first.pic.pixels);

    // A new point discards only the point layer.
    add_point(x, 500, 0.5);
    Painted third = paint(view);
    EXPECT_EQ(count_prefix(third.trace, "layer_cached grid_layer"), 1);
    EXPECT_EQ(count_prefix(third.trace, "layer_start point_layer"), 1);

    // The cursor is drawn straight into the view: no layer rebuilt.
    set_attr(x, "cursor", {500});
    Painted fourth = paint(view);
    EXPECT_EQ(count_prefix(fourth.trace, "layer_start"), 0);
    hostra::view_free(view);
    object_free(x);
}

TEST(Paint, CursorSpansTheRangeAtItsValue)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "bgcolor", {0, 0, 0, 1});
    struct Case {
        double cursor;
        bool drawn;
    };
    for (Case c : {Case{-1, false}, Case{0, true}, Case{1000, true}, Case{1000.5, false}}) {
        set_attr(x, "cursor", {c.cursor});
        Painted out = paint_box(x);
        double px = 6 + 0.188 * c.cursor;
        char line[64];
        snprintf(line, sizeof line, "move_to %g 94", std::round(px * 1000) / 1000);
        EXPECT_EQ(count_prefix(out.trace, line), c.drawn ? 1 : 0) << c.cursor;
    }
    // Against black the contrasting colour is lighter: the line shows. At
    // 6 + 0.188 * 2500 / 4.7 = 106.5 it covers the middle of pixel column 106.
    set_attr(x, "cursor", {2500 / 4.7});
    Painted out = paint_box(x);
    EXPECT_GT(pixel(out.pic, 106, 50).r, 20);
    EXPECT_EQ(pixel(out.pic, 103, 50).r, 0);
    object_free(x);
}

// The cursor takes the contrasting colour's hue at full alpha, so it shows
// on any background, a transparent one too.
TEST(Paint, CursorIsOpaqueOnEveryBackground)
{
    struct Case {
        double r, g, b, a;
    };
    const Case cases[] = {{0, 0, 0, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}, {1, 1, 1, 0.3}};
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "cursor", {2500 / 4.7}); // x 106.5: the middle of column 106
    for (const Case &c : cases) {
        set_attr(x, "bgcolor", {c.r, c.g, c.b, c.a});
        Painted out = paint_box(x);
        std::string source;
        for (const std::string &l : out.trace) {
            if (l.rfind("set_source_rgba", 0) == 0) {
                source = l;
            } else if (l.rfind("move_to 106.5", 0) == 0) {
                break;
            }
        }
        EXPECT_EQ(source.substr(source.rfind(' ') + 1), "1") << source << " on alpha " << c.a;
        EXPECT_GT(pixel(out.pic, 106, 50).a, 40) << "alpha " << c.a;
    }
    object_free(x);
}

// fontface 0 to 3 draw the legend plain, bold, italic and bold italic.
TEST(Paint, LegendFontFollowsSlantAndWeight)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "legend", {1});
    set_attr(x, "fontsize", {12});
    snprintf(x->mouse.legend_text, sizeof x->mouse.legend_text, "pt 1: x 250.000  y 0.500");
    std::vector<hostra::Picture> pics;
    std::vector<long> ink;
    for (double face : {0, 1, 2, 3}) {
        set_attr(x, "fontface", {face});
        pics.push_back(paint_box(x).pic);
        long dark = 0;
        for (int row = 0; row < 18; row++) {
            for (int col = 0; col < 200; col++) {
                dark += 255 - pixel(pics.back(), col, row).g;
            }
        }
        ink.push_back(dark);
    }
    struct Case {
        int heavier, lighter; // the bold face has more ink than its plain twin
    };
    for (Case c : {Case{1, 0}, Case{3, 2}}) {
        EXPECT_GT(ink[c.heavier], ink[c.lighter] * 11 / 10) << c.heavier << " over " << c.lighter;
    }
    struct Slanted {
        int italic, upright; // same weight, different shapes
    };
    for (Slanted c : {Slanted{2, 0}, Slanted{3, 1}}) {
        EXPECT_NE(pics[c.italic].pixels, pics[c.upright].pixels) << c.italic << " vs " << c.upright;
        EXPECT_LT(std::abs(ink[c.italic] - ink[c.upright]), ink[c.upright] / 10)
            << c.italic << " vs " << c.upright;
    }
    object_free(x);
}

// A plot area too small for the envelope leaves the legend, the cursor
// and the channel dots, each where the box has room for it.
TEST(Paint, TooSmallPlotStillShowsLegendCursorAndDots)
{
    struct Case {
        const char *cls;
        double w, h;
        long legend, cursor, dots;
    };
    // pointsize 20: margins of 41 on every side.
    const Case cases[] = {
        {"envel", 200, 40, 1, 1, 0},    // P.h is -55 under the legend
        {"nx.envel", 200, 60, 1, 1, 3}, // -53 above the channel strip
        {"envel", 60, 100, 1, 0, 0},    // P.w is -22: the cursor has no x
    };
    for (const Case &c : cases) {
        envel_box *x = make_box(c.cls, c.w, c.h);
        if (c.dots) {
            ASSERT_TRUE(set_chans(x, c.dots));
        }
        set_attr(x, "legend", {1});
        set_attr(x, "pointsize", {20});
        set_attr(x, "grid", {3});
        set_attr(x, "cursor", {500});
        add_point(x, 500, 0.5);
        snprintf(x->mouse.legend_text, sizeof x->mouse.legend_text, "pt 0: x 500.000  y 0.500");
        Painted out = paint_box(x);
        std::string what =
            std::string(c.cls) + " " + std::to_string((int)c.w) + "x" + std::to_string((int)c.h);
        EXPECT_EQ(count_prefix(out.trace, "layer_start"), 0) << what;
        EXPECT_EQ(count_prefix(out.trace, "textlayout_draw"), c.legend) << what;
        EXPECT_EQ(count_prefix(out.trace, "move_to"), c.cursor) << what;
        EXPECT_EQ(count_prefix(out.trace, "ellipse"), c.dots) << what;
        object_free(x);
    }
}

TEST(Paint, DisplayedChannelIsDrawnLastAndInactiveOnesFaded)
{
    envel_box *x = make_box("nx.envel", 200, 118);
    ASSERT_TRUE(set_chans(x, 4));
    set_attr(x, "candycane", {4});
    set_attr(x, "linecolor", {1, 0, 0, 1});
    set_attr(x, "candycane2", {0, 1, 0, 1});
    set_attr(x, "candycane3", {0, 0, 1, 1});
    set_attr(x, "candycane4", {1, 1, 0, 1});
    for (long ch = 0; ch < 4; ch++) {
        envel_lock(x);
        t_linklist *list = envel_points(x, ch);
        linklist_append(list, envelpair_make_values(0, 0.1 * ch, 0));
        linklist_append(list, envelpair_make_values(1000, 0.5, 0));
        envel_unlock(x);
    }
    set_attr(x, "displaychan", {3}); // 1-based: index 2
    x->mouse.hover_channel = 3;
    envel_invalidate(x, 1);

    Painted out = paint_box(x);
    std::vector<std::string> lines = layer_lines(out.trace, "point_layer");
    std::vector<std::string> strokes = stroke_colours(lines);
    ASSERT_EQ(strokes.size(), 4u);
    EXPECT_EQ(strokes[0], "set_source_rgba 1 0 0 0.2");
    EXPECT_EQ(strokes[1], "set_source_rgba 0 1 0 0.2");
    EXPECT_EQ(strokes[2], "set_source_rgba 1 1 0 0.4"); // hovered
    EXPECT_EQ(strokes[3], "set_source_rgba 0 0 1 1");   // displayed, last

    // Four dots, 14 apart, centred: the third in full colour.
    std::vector<std::string> dots;
    for (size_t i = 0; i < out.trace.size(); i++) {
        if (out.trace[i].rfind("ellipse", 0) == 0) {
            dots.push_back(out.trace[i - 1] + " | " + out.trace[i]);
        }
    }
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0], "set_source_rgba 1 0 0 0.3 | ellipse 74 106 6 6");
    EXPECT_EQ(dots[2], "set_source_rgba 0 0 1 1 | ellipse 102 106 6 6");
    EXPECT_EQ(dots[3], "set_source_rgba 1 1 0 0.3 | ellipse 116 106 6 6");
    // Layers leave out the channel strip.
    EXPECT_EQ(count_prefix(out.trace, "layer_start point_layer 200 100"), 1);
    object_free(x);
}

TEST(Paint, ShadowsFollowShadowAlphaAndShadowActive)
{
    envel_box *x = make_box("nx.envel", 200, 118);
    ASSERT_TRUE(set_chans(x, 3));
    for (long ch = 0; ch < 3; ch++) {
        envel_lock(x);
        t_linklist *list = envel_points(x, ch);
        linklist_append(list, envelpair_make_values(100, 0.2, 0));
        linklist_append(list, envelpair_make_values(900, 0.8, 0));
        envel_unlock(x);
    }
    envel_invalidate(x, 0);
    auto fills_in_layer = [&]() {
        return count_prefix(layer_lines(paint_box(x).trace, "point_layer"),
                            "pattern_create_linear");
    };
    EXPECT_EQ(fills_in_layer(), 0);
    set_attr(x, "shadowalpha", {0.5});
    EXPECT_EQ(fills_in_layer(), 3);
    set_attr(x, "shadowactive", {1});
    EXPECT_EQ(fills_in_layer(), 1);
    object_free(x);
}

TEST(Paint, UnsignedShadowFadesFromBlendAtLowToChannelColourAtHigh)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "shadowalpha", {1});
    set_attr(x, "linecolor", {0, 0, 1, 1});
    add_point(x, 0, 1);
    add_point(x, 1000, 1);
    Painted out = paint_box(x);
    std::vector<std::string> lines = layer_lines(out.trace, "point_layer");
    // Gradient from y(lo) = 94 to y(hi) = 6; stops 0 (blend) and 1 (channel colour).
    EXPECT_EQ(count_prefix(lines, "pattern_create_linear 0 94 0 6"), 1);
    EXPECT_EQ(count_prefix(lines, "pattern_add_color_stop_rgba 1 0 0 1 1"), 1);
    EXPECT_EQ(count_prefix(lines, "close_path"), 1);
    // The area closes along the plot bottom.
    EXPECT_EQ(count_prefix(lines, "line_to 194 94"), 1);
    EXPECT_EQ(count_prefix(lines, "line_to 6 94"), 1);
    // Just under the line the shadow is nearly the line colour.
    Rgba under = pixel(out.pic, 100, 9);
    EXPECT_GT(under.b, 200);
    EXPECT_LT(under.r, 80);
    object_free(x);
}

TEST(Paint, SignedShadowClosesAlongZero)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "range", {-1, 1});
    set_attr(x, "shadowalpha", {1});
    set_attr(x, "shadowsigned", {1});
    set_attr(x, "shadowreflectionpoint", {0.5});
    add_point(x, 0, 0.5);
    add_point(x, 1000, -0.5);
    Painted out = paint_box(x);
    std::vector<std::string> lines = layer_lines(out.trace, "point_layer");
    EXPECT_EQ(count_prefix(lines, "line_to 194 50"), 1);
    EXPECT_EQ(count_prefix(lines, "line_to 6 50"), 1);
    EXPECT_EQ(count_prefix(lines, "pattern_add_color_stop_rgba"), 3);
    EXPECT_EQ(count_prefix(lines, "pattern_add_color_stop_rgba 0.5"), 1);
    object_free(x);
}

TEST(Paint, SinglePointShadowFillsNothingInEitherMode)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "shadowalpha", {1});
    add_point(x, 500, 0.5);
    for (double mode : {0.0, 1.0}) {
        set_attr(x, "mode", {mode});
        Painted out = paint_box(x);
        std::vector<std::string> lines = layer_lines(out.trace, "point_layer");
        EXPECT_EQ(count_prefix(lines, "close_path"), 0) << mode;
        EXPECT_EQ(count_prefix(lines, "save"), count_prefix(lines, "restore"));
        EXPECT_EQ(count_prefix(lines, "pattern_create_linear"),
                  count_prefix(lines, "pattern_destroy"));
        EXPECT_EQ(count_prefix(lines, "arc 100 50"), 1) << mode; // the dot is drawn
    }
    object_free(x);
}

TEST(Paint, LegendTextLiesAtTheTopWhenShown)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "legend", {1});
    Painted out = paint_box(x);
    EXPECT_EQ(count_prefix(out.trace, "textlayout_draw"), 0); // empty text
    snprintf(x->mouse.legend_text, sizeof x->mouse.legend_text, "x: 250 y: 0.5");
    out = paint_box(x);
    EXPECT_EQ(count_prefix(out.trace, "textlayout_draw \"x: 250 y: 0.5\" 4 1 200 100"), 1);
    object_free(x);
}

} // namespace
