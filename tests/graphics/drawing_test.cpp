// Drawing through a painted box: fills, strokes, ellipses, gradients with
// colours for proportions, text, the trace's number format, and bad
// coordinates that must neither crash nor spoil later drawing.
#include "graphics_env.h"

#include <hostra/graphics.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace {

using gfx::pixel;

class Drawing : public ::testing::Test {
protected:
    void TearDown() override
    {
        gfx::set_paint(nullptr);
        if (box)
            object_free(box);
    }
    // Paints a w × h box with a white background and then draw(g).
    hostra::Picture paint(double w, double h, std::function<void(t_jgraphics *)> draw)
    {
        box = gfx::box_new(w, h);
        gfx::set_paint([draw, w, h](t_object *, t_object *view) {
            t_jgraphics *g = patcherview_get_jgraphics(view);
            jgraphics_set_source_rgba(g, 1, 1, 1, 1);
            jgraphics_rectangle_fill_fast(g, 0, 0, w, h);
            draw(g);
        });
        return gfx::paint_once(box);
    }
    t_object *box = nullptr;
};

TEST_F(Drawing, FillsAndStrokesLandOnTheExpectedPixels)
{
    hostra::Picture pic = paint(200, 100, [](t_jgraphics *g) {
        jgraphics_set_source_rgba(g, 0.2, 0.4, 0.6, 1);
        jgraphics_rectangle_fill_fast(g, 0, 0, 10, 10);
        // A 1-pixel line centred on pixel row 50.
        jgraphics_set_source_rgba(g, 0, 0, 0, 1);
        jgraphics_set_line_width(g, 1);
        jgraphics_move_to(g, 20, 50.5);
        jgraphics_line_to(g, 180, 50.5);
        jgraphics_stroke(g);
        // An ellipse inscribed in 100, 60, 60 × 30: centre 130, 75.
        jgraphics_set_source_rgba(g, 0, 0, 1, 1);
        jgraphics_ellipse(g, 100, 60, 60, 30);
        jgraphics_fill(g);
    });
    ASSERT_EQ(pic.width, 200);
    auto corner = pixel(pic, 0, 0);
    EXPECT_EQ(corner.r, 51); // 0.2, 0.4, 0.6 of 255
    EXPECT_EQ(corner.g, 102);
    EXPECT_EQ(corner.b, 153);
    EXPECT_EQ(pixel(pic, 10, 10).r, 255);
    EXPECT_EQ(pixel(pic, 100, 50).r, 0);
    EXPECT_EQ(pixel(pic, 100, 49).r, 255);
    EXPECT_EQ(pixel(pic, 100, 51).r, 255);
    EXPECT_EQ(pixel(pic, 19, 50).r, 255);
    auto centre = pixel(pic, 130, 75);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(pixel(pic, 102, 62).r, 255); // inside the rectangle, outside the ellipse
    EXPECT_EQ(pixel(pic, 101, 75).r, 0);   // left end of the long axis
}

// A horizontal gradient over 100 pixels: pixel column x samples position
// (x + 0.5) / 100. Each case adds stops and proportions in order.
struct GradientCase {
    const char *what;
    std::function<void(t_jpattern *)> build;
    int column;
    double r, g, b; // expected, from the piecewise-linear stops
};

TEST_F(Drawing, ColourForProportionPinsTheGradientWhereItWas)
{
    const GradientCase cases[] = {
        {"plain two stops",
         [](t_jpattern *p) {
             jgraphics_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
             jgraphics_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1);
         },
         75, 0.755, 0.755, 0.755},
        // Grey 0.5 pinned at 0.5; a red stop at 0.25 then bends only the
        // left half: at 0.755, between grey at 0.5 and white at 1.
        {"pinned between stops",
         [](t_jpattern *p) {
             jgraphics_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
             jgraphics_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 1);
             jgraphics_pattern_add_color_for_proportion(p, 0.5);
             jgraphics_pattern_add_color_stop_rgba(p, 0.25, 1, 0, 0, 1);
         },
         75, 0.755, 0.755, 0.755},
        // Past the last stop the colour is the last stop's: white pinned at
        // 0.8, then red at 1: at 0.905, 52.5 % of the way from white to red.
        {"pinned past the last stop",
         [](t_jpattern *p) {
             jgraphics_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
             jgraphics_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 1);
             jgraphics_pattern_add_color_for_proportion(p, 0.8);
             jgraphics_pattern_add_color_stop_rgba(p, 1, 1, 0, 0, 1);
         },
         90, 1, 0.475, 0.475},
        // A proportion above 1 is clamped to 1, pinning blue there.
        {"clamped proportion",
         [](t_jpattern *p) {
             jgraphics_pattern_add_color_stop_rgba(p, 0, 1, 0, 0, 1);
             jgraphics_pattern_add_color_stop_rgba(p, 0.5, 0, 0, 1, 1);
             jgraphics_pattern_add_color_for_proportion(p, 7);
             jgraphics_pattern_add_color_stop_rgba(p, 1, 0, 1, 0, 1);
         },
         99, 0, 0, 1},
    };
    for (const GradientCase &c : cases) {
        SCOPED_TRACE(c.what);
        hostra::Picture pic = paint(100, 4, [&c](t_jgraphics *g) {
            t_jpattern *p = jgraphics_pattern_create_linear(0, 0, 100, 0);
            c.build(p);
            jgraphics_set_source(g, p);
            jgraphics_rectangle(g, 0, 0, 100, 4);
            jgraphics_fill(g);
            jgraphics_pattern_destroy(p);
        });
        object_free(box);
        box = nullptr;
        auto px = pixel(pic, c.column, 2);
        EXPECT_NEAR(px.r, c.r * 255, 2.5);
        EXPECT_NEAR(px.g, c.g * 255, 2.5);
        EXPECT_NEAR(px.b, c.b * 255, 2.5);
    }
}

TEST_F(Drawing, TextIsDrawnInTheTextColourInsideItsBox)
{
    hostra::Picture pic = paint(200, 40, [](t_jgraphics *g) {
        t_jrgba bg{1, 1, 1, 1}, red{1, 0, 0, 1};
        t_jfont *f = jfont_create("Sans", 0, 0, 12);
        ASSERT_NE(f, nullptr);
        t_jtextlayout *tl = jtextlayout_withbgcolor(g, &bg);
        ASSERT_NE(tl, nullptr);
        // One line cut at 4 + 60: a long text must not reach x 64.
        jtextlayout_set(tl, "WWWWWWWWWWWWWWWWWWWWWWWW\nsecond line", f, 4, 1, 60, 39, 1, 1);
        jtextlayout_settextcolor(tl, &red);
        jtextlayout_draw(tl, g);
        jtextlayout_destroy(tl);
        jfont_destroy(f);
    });
    int red_pixels = 0, outside = 0, below = 0;
    for (int y = 0; y < pic.height; y++) {
        for (int x = 0; x < pic.width; x++) {
            auto px = pixel(pic, x, y);
            bool marked = px.g < 200;
            if (!marked)
                continue;
            if (x >= 64 || x < 4)
                outside++;
            else if (y > 20)
                below++; // a second line would lie here
            else if (px.r > 200 && px.b < 200)
                red_pixels++;
        }
    }
    EXPECT_GT(red_pixels, 20);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(below, 0);
}

TEST_F(Drawing, TextCallsSurviveBadInput)
{
    hostra::Picture pic = paint(50, 20, [](t_jgraphics *g) {
        t_jfont *f = jfont_create(nullptr, 5, 9, NAN);
        t_jtextlayout *tl = jtextlayout_withbgcolor(g, nullptr);
        jtextlayout_set(tl, "\xff\xfe bad utf-8", f, NAN, 0, 10, 10, 99, 0);
        jtextlayout_draw(tl, g);
        jtextlayout_set(tl, nullptr, nullptr, 0, 0, -5, 10, 1, 1);
        jtextlayout_draw(tl, g);
        jtextlayout_set(tl, "\xff\xfe ok", f, 0, 0, 50, 20, 1, 0);
        jtextlayout_draw(tl, g);
        jtextlayout_destroy(tl);
        jfont_destroy(f);
    });
    EXPECT_EQ(pic.width, 50);
}

TEST_F(Drawing, BadCoordinatesAreSkippedAndLaterDrawingStillWorks)
{
    const double nan = std::nan(""), inf = INFINITY;
    auto started = std::chrono::steady_clock::now();
    hostra::Picture pic = paint(40, 40, [=](t_jgraphics *g) {
        jgraphics_set_source_rgba(g, 0, 0, 0, 1);
        jgraphics_move_to(g, nan, 0);
        jgraphics_line_to(g, inf, 5);
        jgraphics_line_to(g, 5, -inf);
        jgraphics_stroke(g);
        jgraphics_arc(g, 10, 10, 5, 0, 1e12); // a huge span: one turn
        jgraphics_arc(g, 10, 10, nan, 0, 6.28);
        jgraphics_arc(g, 10, 10, -3, 0, 6.28);
        jgraphics_stroke(g);
        jgraphics_ellipse(g, 0, 0, 0, 10);
        jgraphics_ellipse(g, nan, 0, 10, 10);
        jgraphics_rectangle(g, 0, nan, 10, 10);
        jgraphics_fill(g);
        jgraphics_rectangle_fill_fast(g, inf, 0, 10, 10);
        jgraphics_scale(g, 0, 0);
        jgraphics_scale(g, nan, 1);
        jgraphics_translate(g, inf, 0);
        jgraphics_set_line_width(g, nan);
        jgraphics_set_source_rgba(g, nan, 0, 0, 1);
        jgraphics_pattern_destroy(jgraphics_pattern_create_linear(nan, 0, 1, 1));
        // Still drawing normally afterwards.
        jgraphics_set_source_rgba(g, 0, 1, 0, 1);
        jgraphics_rectangle(g, 30, 30, 10, 10);
        jgraphics_fill(g);
    });
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
    auto px = pixel(pic, 35, 35);
    EXPECT_EQ(px.g, 255);
    EXPECT_EQ(px.r, 0);
    // The huge arc stroked one thin circle, leaving its centre white.
    EXPECT_EQ(pixel(pic, 10, 10).r, 255);
    EXPECT_LT(pixel(pic, 10, 15).r, 40);
}

TEST_F(Drawing, TraceRoundsNumbersToThreeDecimals)
{
    hostra::trace_enable(true);
    paint(10, 10, [](t_jgraphics *g) {
        jgraphics_move_to(g, 1.0 / 3, -0.0004);
        jgraphics_line_to(g, 2.5, 194.0);
        jgraphics_arc(g, std::nan(""), INFINITY, -INFINITY, 1e-9, 1234.56789);
        jgraphics_stroke(g);
    });
    hostra::trace_enable(false);
    const std::vector<std::string> want = {
        "set_source_rgba 1 1 1 1", "rectangle_fill_fast 0 0 10 10", "move_to 0.333 0",
        "line_to 2.5 194",         "arc nan inf -inf 0 1234.568",   "stroke",
    };
    EXPECT_EQ(hostra::trace_take(), want);
}

} // namespace
