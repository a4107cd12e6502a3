// Channels whose points crowd pixel columns: the picture must pass the
// picture comparison of the Windows stage (tools/picture_compare) against
// the full drawing of every segment and every point, for smooth, noisy and
// stepped data with sustain and fixed marks, while far fewer shapes are
// drawn; sparse data is drawn as before.
#include "paint_env.h"

#include "api/graphics/graphics_context.h"
#include "paint/draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

using namespace paint_test;

namespace {

constexpr double W = 400, H = 200, DOMAIN = 1000;

enum class Shape { smooth, noisy, stepped };

// n points in x order over the domain; every 97th a sustain mark, every
// 89th fixed. Stepped data holds runs at 0 (points with a hole) and 1.
void fill(envel_box *x, long n, Shape shape)
{
    unsigned seed = 7;
    envel_lock(x);
    t_linklist *list = envel_points(x, 0);
    for (long i = 0; i < n; i++) {
        double y = 0;
        if (shape == Shape::smooth) {
            y = 0.5 + 0.4 * std::sin(6.0 * i / (double)n);
        } else if (shape == Shape::noisy) {
            seed = seed * 1103515245u + 12345u;
            y = 0.3 + 0.4 * ((seed >> 8) % 1000) / 1000.0;
        } else {
            y = (i * 12 / n) % 2;
        }
        envelpair *e = envelpair_make_values(DOMAIN * i / n, y, 0.4);
        if (i % 97 == 50) {
            e->flags |= ENVEL_SUSTAIN;
        } else if (i % 89 == 10) {
            e->flags |= ENVEL_FIXED;
        }
        linklist_append(list, e);
    }
    channel_note_all_marks(envel_channel(x, 0)); // the marks were set directly
    envel_unlock(x);
    envel_invalidate(x, 0);
}

// Every segment of channel 0 stroked as the box strokes it without a hover,
// and every point drawn, over the white background.
hostra::Picture full_drawing(envel_box *x)
{
    plot_area p;
    plot_area_compute(x, W, H, &p);
    hostra::backend::Surface *s = hostra::backend::surface_new((int)W, (int)H);
    t_jgraphics *g = hostra::backend::context_new(s);
    jgraphics_set_source_rgba(g, 1, 1, 1, 1);
    jgraphics_rectangle_fill_fast(g, 0, 0, W, H);
    envel_lock(x);
    t_linklist *points = envel_points(x, 0);
    long n = (long)linklist_getsize(points);
    jgraphics_set_line_width(g, x->attr.linethickness);
    band_path bp;
    band_path_begin(&bp, g, &p, 0);
    for (long j = 0; j + 1 < n; j++) {
        envelpair *a, *b;
        t_pt p1, p2;
        segment_ends(&p, points, j, &a, &b, &p1, &p2);
        band_move_to(&bp, p1);
        if (x->attr.mode == 1) {
            segment_path_step(x, &bp, &p, a, b, p1, p2);
        } else {
            band_line_to(&bp, p2);
        }
    }
    jgraphics_set_source_rgba(g, 0, 0, 0, 1);
    jgraphics_stroke(g);
    jgraphics_set_line_width(g, 1);
    t_jrgba dot = {0, 0, 0, 1}, bg = {1, 1, 1, 1};
    for (long j = 0; j < n; j++) {
        draw_point(g, &p, (envelpair *)linklist_getindex(points, j), x->attr.pointsize, &dot, &bg);
    }
    envel_unlock(x);
    hostra::backend::surface_flush(s);
    hostra::Picture pic;
    hostra::backend::surface_picture(s, &pic);
    hostra::backend::context_free(g);
    hostra::backend::surface_free(s);
    return pic;
}

// Runs tools/picture_compare on the two pictures; its exit status.
int compare(const hostra::Picture &a, const hostra::Picture &b, const std::string &name)
{
    std::string dir = ::testing::TempDir();
    std::string pa = dir + name + "_box.png", pb = dir + name + "_full.png";
    std::string error;
    EXPECT_TRUE(hostra::picture_write_png(a, pa, &error)) << error;
    EXPECT_TRUE(hostra::picture_write_png(b, pb, &error)) << error;
    std::string cmd = std::string(ENVEL_BIN_DIR "/picture_compare '") + pa + "' '" + pb + "'";
    return std::system(cmd.c_str());
}

envel_box *dense_box(long n, Shape shape, double mode)
{
    envel_box *x = make_box("envel", W, H);
    set_attr(x, "domain", {DOMAIN});
    set_attr(x, "mode", {mode});
    fill(x, n, shape);
    return x;
}

struct DenseCase {
    const char *name;
    long n;
    Shape shape;
    double mode;
    long most_fills; // discs, holes, squares and spans
};

TEST(DenseColumns, PicturesResembleTheFullDrawing)
{
    const DenseCase cases[] = {
        // Noise at 10^4 leaves about 17 points per column over 75 rows, most
        // of them discs apart. The marks are drawn each: about 2000 at 10^5.
        {"smooth_1e4", 10000, Shape::smooth, 0, 2500},
        {"smooth_1e4_curve", 10000, Shape::smooth, 1, 2500},
        {"noisy_1e4", 10000, Shape::noisy, 0, 6000},
        {"stepped_1e4", 10000, Shape::stepped, 0, 2500},
        {"smooth_1e5", 100000, Shape::smooth, 1, 10000},
        {"noisy_1e5", 100000, Shape::noisy, 0, 25000},
        {"stepped_1e5", 100000, Shape::stepped, 1, 12000},
    };
    for (const DenseCase &c : cases) {
        SCOPED_TRACE(c.name);
        envel_box *x = dense_box(c.n, c.shape, c.mode);
        Painted painted = paint_box(x);
        std::vector<std::string> layer = layer_lines(painted.trace, "point_layer");
        // Far fewer discs and pieces than points: the plot is 388 columns.
        EXPECT_LE(count_prefix(layer, "fill"), c.most_fills);
        EXPECT_LE(count_prefix(layer, "line_to"), 4 * 400);
        EXPECT_EQ(compare(painted.pic, full_drawing(x), c.name), 0);
        object_free(x);
    }
}

// Sparse data takes the full drawing itself: the same pixels.
TEST(DenseColumns, SparseDataIsTheFullDrawing)
{
    for (double mode : {0.0, 1.0}) {
        envel_box *x = dense_box(600, Shape::noisy, mode);
        Painted painted = paint_box(x);
        hostra::Picture full = full_drawing(x);
        ASSERT_EQ(painted.pic.pixels.size(), full.pixels.size());
        // Only the rounding of the layer laid onto the view may differ.
        int worst = 0;
        for (size_t i = 0; i < full.pixels.size(); i++) {
            worst = std::max(worst, std::abs(painted.pic.pixels[i] - full.pixels[i]));
        }
        EXPECT_LE(worst, 1);
        object_free(x);
    }
}

} // namespace
