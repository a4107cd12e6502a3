// Views and cached layers: a layer is rebuilt only when it was invalidated
// (in that view or in all views) or its size changed, and painting from the
// cache gives the same pixels as the rebuild.
#include "graphics_env.h"

#include <hostra/graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using gfx::pixel;

// Checks when a cached layer is redrawn, by counting rebuilds per view and comparing pixels and
// trace lines. The Layers fixture installs paint_with_layer as the paint routine, makes a 200 ×
// 100 box and empties the invalidation list; its tests then paint views of that box or of a second
// one. The ViewPaint test works without the fixture and installs a routine that uses no layer.
t_symbol *layer_name() { return gensym("point_layer"); }

// White background, then a layer holding a red 50 × 30 rectangle at
// 20, 20, painted at (dx, dy).
void paint_with_layer(t_object *box, t_object *view, double dx, double dy)
{
    t_jgraphics *g = patcherview_get_jgraphics(view);
    t_rect r{};
    jbox_get_rect_for_view(box, view, &r);
    jgraphics_set_source_rgba(g, 1, 1, 1, 1);
    jgraphics_rectangle_fill_fast(g, 0, 0, r.width, r.height);
    // A null context means there is nothing to redraw, for example when the cached layer is still
    // valid. Ending and painting the layer stay outside the condition, so both run on a cached
    // paint too. The size passed here follows the box, which is why a resize leads to a rebuild.
    if (t_jgraphics *lg = jbox_start_layer(box, view, layer_name(), r.width, r.height)) {
        jgraphics_set_source_rgba(lg, 1, 0, 0, 1);
        jgraphics_rectangle(lg, 20, 20, 50, 30);
        jgraphics_fill(lg);
    }
    jbox_end_layer(box, view, layer_name());
    jbox_paint_layer(box, view, layer_name(), dx, dy);
}

class Layers : public ::testing::Test {
protected:
    void SetUp() override
    {
        gfx::set_paint([](t_object *box, t_object *view) { paint_with_layer(box, view, 0, 0); });
        box = gfx::box_new(200, 100);
        ASSERT_NE(box, nullptr);
        // Cleared after the box is made, so anything reported during its creation and sizing stays
        // out of the lists the tests compare.
        gfx::invalidations().clear();
    }
    void TearDown() override
    {
        object_free(box);
        gfx::set_paint(nullptr);
    }
    t_object *box = nullptr;
};

TEST_F(Layers, RebuildsOnlyAfterInvalidationAndPaintsTheSamePixelsFromCache)
{
    t_object *view = hostra::view_new(box);
    hostra::Picture first, cached, rebuilt;
    ASSERT_TRUE(hostra::view_paint(view, &first));
    EXPECT_EQ(hostra::view_layer_rebuilds(view, layer_name()), 1);
    ASSERT_EQ(first.width, 200);
    ASSERT_EQ(first.height, 100);
    // The rectangle covers x 20..69 and y 20..49, since 20 + 50 = 70 is the first column past it.
    // Green tells the colours apart: 0 in red, 255 in the white background.
    auto in = pixel(first, 20, 20), out = pixel(first, 19, 20), last = pixel(first, 69, 49);
    EXPECT_EQ(in.r, 255);
    EXPECT_EQ(in.g, 0);
    EXPECT_EQ(last.g, 0);
    EXPECT_EQ(out.g, 255);
    EXPECT_EQ(pixel(first, 70, 49).g, 255);

    ASSERT_TRUE(hostra::view_paint(view, &cached));
    // Still 1 after the second paint, so these pixels came from the cache.
    EXPECT_EQ(hostra::view_layer_rebuilds(view, layer_name()), 1);
    EXPECT_EQ(cached.pixels, first.pixels);

    EXPECT_EQ(jbox_invalidate_layer(box, nullptr, layer_name()), ERR_NONE);
    ASSERT_TRUE(hostra::view_paint(view, &rebuilt));
    EXPECT_EQ(hostra::view_layer_rebuilds(view, layer_name()), 2);
    EXPECT_EQ(rebuilt.pixels, first.pixels);
    hostra::view_free(view);
}

TEST_F(Layers, InvalidationReachesOneViewOrAllViewsAndIsReportedOncePerCall)
{
    t_object *a = hostra::view_new(box);
    t_object *b = hostra::view_new(box);
    hostra::Picture pic;
    hostra::view_paint(a, &pic);
    hostra::view_paint(b, &pic);

    jbox_invalidate_layer(box, a, layer_name());
    hostra::view_paint(a, &pic);
    hostra::view_paint(b, &pic);
    // Each view built its layer once in its first paint. Invalidating through a adds a rebuild
    // there only, giving 2 and 1.
    EXPECT_EQ(hostra::view_layer_rebuilds(a, layer_name()), 2);
    EXPECT_EQ(hostra::view_layer_rebuilds(b, layer_name()), 1);

    jbox_invalidate_layer(box, nullptr, layer_name());
    jbox_invalidate_layer(box, nullptr, gensym("grid_layer")); // a layer no view has
    hostra::view_paint(a, &pic);
    hostra::view_paint(b, &pic);
    // The null view reached both, so each count rises by one. The unknown grid_layer adds no
    // rebuild of point_layer.
    EXPECT_EQ(hostra::view_layer_rebuilds(a, layer_name()), 3);
    EXPECT_EQ(hostra::view_layer_rebuilds(b, layer_name()), 2);

    // Three calls give three entries: the call for all views is reported once, not once per view,
    // and a name no view holds is reported as well.
    const std::vector<std::pair<t_object *, std::string>> want = {
        {box, "point_layer"}, {box, "point_layer"}, {box, "grid_layer"}};
    EXPECT_EQ(gfx::invalidations(), want);
    hostra::view_free(a);
    hostra::view_free(b);
}

TEST_F(Layers, ResizeRebuildsAtTheNewSize)
{
    t_object *view = hostra::view_new(box);
    hostra::Picture pic;
    hostra::view_paint(view, &pic);
    hostra::box_resize(box, 120, 80);
    hostra::view_paint(view, &pic);
    EXPECT_EQ(hostra::view_layer_rebuilds(view, layer_name()), 2);
    EXPECT_EQ(pic.width, 120);
    EXPECT_EQ(pic.height, 80);
    hostra::view_free(view);
}

TEST_F(Layers, PaintsTheLayerAtItsOffset)
{
    // Replaces the fixture's routine. The offset moves the red area from x 20..69 to 30..79 and
    // from y 20..49 to 25..54, and the probes sit on either side of its corners.
    gfx::set_paint([](t_object *box, t_object *view) { paint_with_layer(box, view, 10, 5); });
    hostra::Picture pic = gfx::paint_once(box);
    EXPECT_EQ(pixel(pic, 29, 24).g, 255); // left of and above the moved rectangle
    EXPECT_EQ(pixel(pic, 30, 25).g, 0);
    EXPECT_EQ(pixel(pic, 79, 54).g, 0);
    EXPECT_EQ(pixel(pic, 80, 54).g, 255);
}

TEST_F(Layers, TraceRecordsTheRebuildAndTheCachedPaint)
{
    t_object *view = hostra::view_new(box);
    hostra::Picture pic;
    // Switched on only around the two paints, so the expected list holds nothing from making the
    // view.
    hostra::trace_enable(true);
    hostra::view_paint(view, &pic);
    hostra::view_paint(view, &pic);
    hostra::trace_enable(false);
    // The first eight lines are the rebuild, the last four the cached paint. There layer_cached
    // stands in place of layer_start, no drawing into the layer follows, and the jbox_end_layer
    // call leaves no line.
    const std::vector<std::string> want = {
        "set_source_rgba 1 1 1 1",
        "rectangle_fill_fast 0 0 200 100",
        "layer_start point_layer 200 100",
        "set_source_rgba 1 0 0 1",
        "rectangle 20 20 50 30",
        "fill",
        "layer_end point_layer",
        "layer_paint point_layer 0 0",
        "set_source_rgba 1 1 1 1",
        "rectangle_fill_fast 0 0 200 100",
        "layer_cached point_layer 200 100",
        "layer_paint point_layer 0 0",
    };
    EXPECT_EQ(hostra::trace_take(), want);
    hostra::view_free(view);
}

TEST_F(Layers, LayerCallsRefuseForeignViewsAndWorkOutsidePaint)
{
    t_object *other = gfx::box_new(50, 50);
    t_object *view = hostra::view_new(other);
    EXPECT_EQ(jbox_start_layer(box, view, layer_name(), 10, 10), nullptr); // not box's view
    EXPECT_EQ(jbox_start_layer(box, nullptr, layer_name(), 10, 10), nullptr);
    // Outside a paint there is no context to paint into.
    t_jgraphics *g = jbox_start_layer(other, view, layer_name(), NAN, 1e9);
    // A NaN width and a height of 1e9 must still yield a context; which size the layer gets is not
    // checked here.
    EXPECT_NE(g, nullptr);
    EXPECT_EQ(jbox_end_layer(other, view, layer_name()), ERR_NONE);
    EXPECT_EQ(patcherview_get_jgraphics(view), nullptr);
    EXPECT_NE(jbox_paint_layer(other, view, layer_name(), 0, 0), ERR_NONE);
    hostra::view_free(view);
    object_free(other);
}

TEST_F(Layers, ViewOutlivingItsBoxIsHarmless)
{
    t_object *other = gfx::box_new(50, 50);
    t_object *view = hostra::view_new(other);
    hostra::Picture pic;
    EXPECT_TRUE(hostra::view_paint(view, &pic));
    object_free(other);
    // With the box gone the paint reports failure, and the rebuild count reads 0 although the
    // first paint had built the layer. The view itself still has to be freed by its owner.
    EXPECT_FALSE(hostra::view_paint(view, &pic));
    EXPECT_EQ(hostra::view_layer_rebuilds(view, layer_name()), 0);
    hostra::view_free(view);
}

} // namespace

// A view keeps its surface between paints of one size: each paint must still
// start from transparent pixels, and a resize must give a picture of the
// new size.
TEST(ViewPaint, RepaintsStartClearAtEverySize)
{
    bool wide = true;
    // The routine holds a reference to the local wide, so it must be uninstalled before this test
    // returns. It paints no background, which leaves the pixels it skips showing whatever the
    // surface started with.
    gfx::set_paint([&wide](t_object *, t_object *view) {
        t_jgraphics *g = patcherview_get_jgraphics(view);
        jgraphics_set_source_rgba(g, 0, 0, 1, 1);
        jgraphics_rectangle_fill_fast(g, 0, 0, wide ? 100 : 10, 10);
    });
    t_object *box = gfx::box_new(100, 50);
    t_object *view = hostra::view_new(box);
    hostra::Picture full, narrow, resized;
    ASSERT_TRUE(hostra::view_paint(view, &full));
    EXPECT_EQ(pixel(full, 50, 5).a, 255);

    wide = false;
    ASSERT_TRUE(hostra::view_paint(view, &narrow));
    EXPECT_EQ(pixel(narrow, 5, 5).a, 255);
    // This pixel was opaque blue in the first paint, so alpha 0 shows that the kept surface was
    // cleared.
    EXPECT_EQ(pixel(narrow, 50, 5).a, 0);
    // paint_once uses a new view, giving a reference that cannot contain remains of an earlier
    // paint.
    EXPECT_EQ(narrow.pixels, gfx::paint_once(box).pixels);

    hostra::box_resize(box, 60, 30);
    ASSERT_TRUE(hostra::view_paint(view, &resized));
    EXPECT_EQ(resized.width, 60);
    EXPECT_EQ(resized.height, 30);
    EXPECT_EQ(resized.pixels, gfx::paint_once(box).pixels);
    hostra::view_free(view);
    object_free(box);
    gfx::set_paint(nullptr);
}
