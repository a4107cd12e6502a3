// Point-in-rectangle and segment-against-rectangle tests, edges included.
#include <hostra/graphics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double kNaN = std::nan("");

struct PointCase {
    t_pt p;
    t_rect r;
    long inside;
};

// The rectangle 10, 20, 30 × 40 spans x 10..40 and y 20..60 in both
// conventions (y down from the top-left corner, or y up from the lower-left).
const PointCase kPointCases[] = {
    {{25, 40}, {10, 20, 30, 40}, 1}, // centre
    {{10, 20}, {10, 20, 30, 40}, 1}, // corner
    {{40, 60}, {10, 20, 30, 40}, 1}, // opposite corner
    {{40, 35}, {10, 20, 30, 40}, 1}, // right edge
    {{40.001, 35}, {10, 20, 30, 40}, 0}, {{9.999, 35}, {10, 20, 30, 40}, 0},
    {{25, 19.999}, {10, 20, 30, 40}, 0}, {{25, 60.001}, {10, 20, 30, 40}, 0},
    {{5, 5}, {5, 5, 0, 0}, 1},       // an empty rectangle holds its corner
    {{5, 5}, {10, 10, -10, -10}, 0}, // negative sides hold nothing
    {{kNaN, 30}, {10, 20, 30, 40}, 0},   {{25, 40}, {10, 20, kNaN, 40}, 0},
};

TEST(PointInRect, BothConventionsIncludeTheEdges)
{
    for (const PointCase &c : kPointCases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(jgraphics_ptinrect(c.p, c.r), c.inside);
        EXPECT_EQ(qd_TPtInTRect(c.p, c.r), c.inside);
    }
}

struct SegmentCase {
    const char *what;
    double x1, y1, x2, y2;
    long hit;
};

// Against the square 10, 10, 10 × 10 (x and y 10..20).
const SegmentCase kSegmentCases[] = {
    {"crosses through", 0, 15, 30, 15, 1},
    {"crosses the diagonal", 0, 0, 30, 30, 1},
    {"lies inside", 12, 12, 18, 18, 1},
    {"ends inside", 0, 15, 15, 15, 1},
    {"touches the left edge with its end", 0, 15, 10, 15, 1},
    {"runs along the top edge", 0, 10, 30, 10, 1},
    {"touches a corner diagonally", 0, 30, 10, 20, 1},
    {"passes a corner outside", 0, 30, 9.9, 20.1, 0},
    {"stops short", 0, 15, 9.99, 15, 0},
    {"lies beside", 21, 0, 21, 30, 0},
    {"misses above", 0, 9, 30, 9, 0},
    {"points towards it from far away", 100, 100, 25, 25, 0},
    {"a point inside", 15, 15, 15, 15, 1},
    {"a point on the edge", 20, 15, 20, 15, 1},
    {"a point outside", 25, 15, 25, 15, 0},
    {"vertical through", 15, -100, 15, 100, 1},
    {"huge coordinates across", -1e308, 15, 1e308, 15, 1},
    {"NaN end", 0, 15, kNaN, 15, 0},
    {"infinite end", 0, 15, INFINITY, 15, 0},
};

TEST(LineIntersectsRect, CountsCrossingAndTouching)
{
    const t_rect square{10, 10, 10, 10};
    for (const SegmentCase &c : kSegmentCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(jgraphics_line_intersects_rect(c.x1, c.y1, c.x2, c.y2, square), c.hit);
        // The direction of the segment does not matter.
        EXPECT_EQ(jgraphics_line_intersects_rect(c.x2, c.y2, c.x1, c.y1, square), c.hit);
    }
}

TEST(LineIntersectsRect, RectangleWithNegativeSideIsNeverHit)
{
    EXPECT_EQ(jgraphics_line_intersects_rect(0, 0, 30, 30, t_rect{20, 20, -10, -10}), 0);
}

} // namespace
