// Clipping of a segment to the drawing band along the segment itself,
// against hand-worked cases.
#include "geometry/geometry_env.h"

#include "paint/band_clip.h"

#include <cmath>
#include <gtest/gtest.h>

using geometry_test::default_box;

namespace {

// A 200 by 100 envel: the band is x -200 .. 400, y -100 .. 200.
band_rect default_band()
{
    envel_box x = default_box();
    plot_area p;
    plot_area_compute(&x, 200, 100, &p);
    // The band comes from plot_area_compute and plot_band, so a change to either one shifts the
    // limits that the hand-worked numbers in both tests rest on.
    return plot_band(&p);
}

TEST(BandClip, KeepsThePartOfTheSegmentInsideTheBand)
{
    struct Case {
        const char *what;
        t_pt a, b;
        bool visible;
        t_pt from, to; // the kept part when visible
    };
    // The kept ends follow from the fraction at which the segment meets a limit. From (-600, 0) to
    // (0, 60), x reaches -200 at 2/3 of the way, so y is 40 there. The corner case reaches y -100
    // only at x 500, already past 400. The limits themselves count as inside.
    const Case cases[] = {
        {"wholly inside", {0, 0}, {100, 50}, true, {0, 0}, {100, 50}},
        {"leaves on the right", {100, 50}, {700, 50}, true, {100, 50}, {400, 50}},
        {"enters from the left, slope kept", {-600, 0}, {0, 60}, true, {-200, 40}, {0, 60}},
        {"crosses the band", {-800, -100}, {1000, 200}, true, {-200, 0}, {400, 100}},
        {"leaves through the top", {0, 100}, {100, -900}, true, {0, 100}, {20, -100}},
        {"wholly left", {-900, 0}, {-300, 50}, false, {}, {}},
        {"wholly below", {0, 300}, {100, 250}, false, {}, {}},
        {"passes the corner outside", {300, -300}, {600, 0}, false, {}, {}},
        {"a point inside", {5, 5}, {5, 5}, true, {5, 5}, {5, 5}},
        {"on the edge", {400, 0}, {400, 50}, true, {400, 0}, {400, 50}},
    };
    band_rect band = default_band();
    for (const Case &c : cases) {
        double t0 = -1, t1 = -1;
        int visible = band_clip_segment(&band, c.a, c.b, &t0, &t1);
        ASSERT_EQ(visible != 0, c.visible) << c.what;
        // A hidden segment has no kept part, so its from and to are placeholders.
        if (!c.visible) {
            continue;
        }
        t_pt from = band_lerp(c.a, c.b, t0);
        t_pt to = band_lerp(c.a, c.b, t1);
        EXPECT_NEAR(from.x, c.from.x, 1e-9) << c.what;
        EXPECT_NEAR(from.y, c.from.y, 1e-9) << c.what;
        EXPECT_NEAR(to.x, c.to.x, 1e-9) << c.what;
        EXPECT_NEAR(to.y, c.to.y, 1e-9) << c.what;
    }
}

TEST(BandClip, HugeAndNonFiniteCoordinatesStayFinite)
{
    band_rect band = default_band();
    struct Case {
        t_pt in;
        t_pt held;
    };
    // Each coordinate is held separately: infinities and 1e308 stop at 1e300 with their sign,
    // while NaN becomes the band's low limit on that axis.
    const Case cases[] = {
        {{INFINITY, -INFINITY}, {1e300, -1e300}},
        {{NAN, NAN}, {-200, -100}},
        {{1e308, 5}, {1e300, 5}},
        {{3, 4}, {3, 4}},
    };
    for (const Case &c : cases) {
        t_pt h = band_finite(&band, c.in);
        EXPECT_EQ(h.x, c.held.x);
        EXPECT_EQ(h.y, c.held.y);
    }
    // A segment between two held extremes still clips to a finite part.
    double t0, t1;
    // Held ends differ by 2e300, which a double can represent; ends at 1e308 and -1e308 would
    // overflow when subtracted.
    t_pt a = band_finite(&band, {-INFINITY, 50});
    t_pt b = band_finite(&band, {INFINITY, 50});
    ASSERT_TRUE(band_clip_segment(&band, a, b, &t0, &t1));
    t_pt from = band_lerp(a, b, t0);
    t_pt to = band_lerp(a, b, t1);
    // Near the middle of so long a segment, neighbouring fractions lie about 1e284 apart in x, so
    // only finiteness is checked, not the band limits.
    EXPECT_TRUE(std::isfinite(from.x) && std::isfinite(to.x));
    EXPECT_NEAR(from.y, 50, 1e-9);
    EXPECT_NEAR(to.y, 50, 1e-9);
}

} // namespace
