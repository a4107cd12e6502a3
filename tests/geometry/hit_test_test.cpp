// Hit tests (a segment's too where its chord runs beyond the drawing band),
// segment lookup, drag limits and the visible index window, over
// point lists built directly (the caller of these routines holds mutex; the
// lists here belong to no box).
#include "geometry_env.h"
#include "output/segment.h"

#include <algorithm>
#include <cmath>
#include <vector>

using geometry_test::default_box;
using geometry_test::make_points;
using geometry_test::point_at;

namespace {

// 200 by 100, legend off: P is (6, 6, 188, 88); domain 1000, range 0 .. 1.
// A value (v, u) lies at pixel (6 + 0.188 v, 94 - 88 u).
struct Fixture : ::testing::Test {
    envel_box x = default_box();
    plot_area p{};
    void SetUp() override
    {
        x.attr.legend = 0;
        plot_area_compute(&x, 200, 100, &p);
    }
    static t_pt at(double v, double u) { return t_pt{6 + 0.188 * v, 94 - 88 * u}; }
};

using HitTestPoint = Fixture;

TEST_F(HitTestPoint, FindsThePointWhoseSquareHoldsThePosition)
{
    t_linklist *pts = make_points({{100, 0.2}, {500, 0.5}, {900, 0.8}});
    channel_slot ch = geometry_test::channel_of(pts);
    envelpair *found = nullptr;
    t_pt c = at(500, 0.5); // (100, 50); the square reaches 3 pixels out
    EXPECT_EQ(hit_test_point(&x, &ch, t_pt{c.x + 2.5, c.y - 2.5}, &p, &found), 1);
    EXPECT_EQ(found, point_at(pts, 1));
    EXPECT_EQ(hit_test_point(&x, &ch, t_pt{c.x + 4, c.y}, &p, &found), -1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(hit_test_point(&x, &ch, t_pt{c.x, c.y + 4}, &p, &found), -1);
    EXPECT_EQ(hit_test_point(&x, &ch, at(900, 0.8), &p, &found), 2);
    object_free(pts);
}

TEST_F(HitTestPoint, TwoPointsAtTheSameXGiveTheLowerIndex)
{
    t_linklist *pts = make_points({{0, 0}, {500, 0.5}, {500, 0.51}, {1000, 1}});
    channel_slot ch = geometry_test::channel_of(pts);
    envelpair *found = nullptr;
    EXPECT_EQ(hit_test_point(&x, &ch, at(500, 0.505), &p, &found), 1);
    EXPECT_EQ(found, point_at(pts, 1));
    object_free(pts);
}

TEST_F(HitTestPoint, BiggerPointAlignWidensTheSquare)
{
    x.attr.pointalign = 4; // half side 4.5
    plot_area_compute(&x, 200, 100, &p);
    t_linklist *pts = make_points({{500, 0.5}});
    channel_slot ch = geometry_test::channel_of(pts);
    envelpair *found = nullptr;
    t_pt c{value_to_px(&p, 500), value_to_py(&p, 0.5)};
    EXPECT_EQ(hit_test_point(&x, &ch, t_pt{c.x + 4.25, c.y}, &p, &found), 0);
    EXPECT_EQ(hit_test_point(&x, &ch, t_pt{c.x + 4.75, c.y}, &p, &found), -1);
    object_free(pts);
}

using SegmentAtX = Fixture;

TEST_F(SegmentAtX, GivesThePointEndingTheSpanningSegment)
{
    t_linklist *pts = make_points({{100, 0}, {400, 1}, {800, 0.5}});
    channel_slot ch = geometry_test::channel_of(pts);
    envelpair *found = nullptr;
    EXPECT_EQ(segment_at_x(&ch, at(250, 0.9), &p, &found), 1);
    EXPECT_EQ(found, point_at(pts, 1));
    EXPECT_EQ(segment_at_x(&ch, at(400, 0.9), &p, &found), 2); // x 400 starts the next one
    EXPECT_EQ(segment_at_x(&ch, at(50, 0.9), &p, &found), -1); // left of the first point
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(segment_at_x(&ch, at(900, 0.9), &p, &found), -1); // right of the last
    object_free(pts);
}

TEST_F(SegmentAtX, OnePointHasNoSegment)
{
    t_linklist *pts = make_points({{500, 0.5}});
    channel_slot ch = geometry_test::channel_of(pts);
    envelpair *found = nullptr;
    EXPECT_EQ(segment_at_x(&ch, at(200, 0.5), &p, &found), -1);
    EXPECT_EQ(segment_at_x(&ch, at(700, 0.5), &p, &found), -1);
    EXPECT_EQ(hit_test_segment(&x, &ch, at(500, 0.5), &p), -1);
    object_free(pts);
}

using HitTestSegment = Fixture;

TEST_F(HitTestSegment, FindsTheChordWithinLineThicknessPlusOne)
{
    t_linklist *pts = make_points({{0, 0}, {500, 1}, {1000, 0}});
    channel_slot ch = geometry_test::channel_of(pts);
    // The first chord runs from (6, 94) to (100, 6). Its midpoint is (53, 50).
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{53, 50}, &p), 1);
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{53 + 1.5, 50}, &p), 1); // within t = 2
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{53 + 6, 50}, &p), -1);
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{147, 50}, &p), 2); // second chord
    // Before the first point and after the last nothing is hit.
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{2, 94}, &p), -1);
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{198, 94}, &p), -1);
    x.attr.linethickness = 6;
    EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{53 + 6, 50}, &p), 1);
    object_free(pts);
}

// The line the user sees is the line they can take: in curve mode a curved
// segment is hit along the curve the lookup outputs (and the painter
// draws), not along its chord; in line mode, or with a curve of 0, along
// the chord.
TEST_F(HitTestSegment, CurvedSegmentsAreHitWhereTheyAreDrawn)
{
    struct Case {
        const char *what;
        int mode, classic;
        double curve;
    } cases[] = {
        {"rate curve", 1, 0, 0.9},    {"rate curve bent the other way", 1, 0, -0.9},
        {"classic curve", 1, 1, 0.9}, {"classic curve bent the other way", 1, 1, -0.9},
        {"line mode", 0, 0, 0.9},     {"curve mode, curve 0", 1, 0, 0},
    };
    for (const Case &c : cases) {
        x.attr.mode = (char)c.mode;
        x.attr.classic_curve = (unsigned char)c.classic;
        t_linklist *pts = make_points({{0, 0}, {1000, 1}});
        channel_slot ch = geometry_test::channel_of(pts);
        point_at(pts, 1)->curve = c.curve;
        for (double v : {150., 500., 850.}) {
            // Where the lookup puts the envelope at v: the drawn line.
            double drawn = segment_value(0, 0, 1000, 1, c.curve, v, c.mode, c.classic);
            EXPECT_EQ(hit_test_segment(&x, &ch, at(v, drawn), &p), 1) << c.what << " at " << v;
            // On the chord, away from the drawn line, nothing is there.
            double chord = v / 1000;
            if (fabs(drawn - chord) * 88 > 6) {
                EXPECT_EQ(hit_test_segment(&x, &ch, at(v, chord), &p), -1) << c.what << " at " << v;
            }
        }
        object_free(pts);
    }
}

using HitTestInactive = Fixture;

TEST_F(HitTestInactive, ChannelsAreTriedInOrderPointBeforeSegment)
{
    channel_slot slots[3] = {};
    slots[0].points = make_points({{500, 0.5}});           // displayed: skipped
    slots[1].points = make_points({{0, 0}, {1000, 1}});    // its chord crosses (500, 0.5)
    slots[2].points = make_points({{400, 0}, {500, 0.5}}); // a point at (500, 0.5)
    for (channel_slot &s : slots) {
        s = geometry_test::channel_of(s.points);
    }
    x.envelope.channels = slots;
    x.envelope.chans = 3;
    x.multichannel = 1;
    x.envelope.displaychan = 0;
    plot_area_compute(&x, 200, 118, &p); // same P as the envel fixture

    envelpair *found = nullptr;
    long index = -1;
    EXPECT_EQ(hit_test_inactive(&x, at(500, 0.5), &p, &found, &index), 1);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(index, 0);

    // Channel 0 now comes first in channel order, and its point is there.
    x.envelope.displaychan = 1;
    EXPECT_EQ(hit_test_inactive(&x, at(500, 0.5), &p, &found, &index), 0);
    EXPECT_EQ(found, point_at(slots[0].points, 0));
    EXPECT_EQ(index, 0);

    // Channel 2's point wins over its own segment ending there.
    x.envelope.displaychan = 0;
    linklist_clear(slots[1].points);
    EXPECT_EQ(hit_test_inactive(&x, at(500, 0.5), &p, &found, &index), 2);
    EXPECT_EQ(found, point_at(slots[2].points, 1));
    EXPECT_EQ(index, 1);

    EXPECT_EQ(hit_test_inactive(&x, at(900, 0.1), &p, &found, &index), -1);
    for (channel_slot &s : slots) {
        object_free(s.points);
    }
}

// The walk over every point or chord in list order: what the hit tests must
// answer, whatever shortcut they take.
long walk_point(const plot_area &p, t_linklist *pts, t_pt pt)
{
    t_pt q = {pt.x - p.x, p.bottom - pt.y};
    for (t_atom_long i = 0; i < linklist_getsize(pts); i++) {
        envelpair *e = point_at(pts, (long)i);
        double cx = value_to_plot_x(&p, e->x), cy = value_to_plot_y(&p, e->y);
        t_rect square = {cx - p.hit_half, cy - p.hit_half, 2 * p.hit_half, 2 * p.hit_half};
        if (qd_TPtInTRect(q, square))
            return (long)i;
    }
    return -1;
}

long walk_segment(const envel_box &x, const plot_area &p, t_linklist *pts, t_pt pt)
{
    double t = x.attr.linethickness + 1;
    t_rect square = {pt.x - p.x - t, p.bottom - pt.y - t, 2 * t, 2 * t};
    for (t_atom_long i = 1; i < linklist_getsize(pts); i++) {
        envelpair *a = point_at(pts, (long)i - 1), *b = point_at(pts, (long)i);
        if (jgraphics_line_intersects_rect(value_to_plot_x(&p, a->x), value_to_plot_y(&p, a->y),
                                           value_to_plot_x(&p, b->x), value_to_plot_y(&p, b->y),
                                           square))
            return (long)i;
    }
    return -1;
}

using HitTestSearch = Fixture;

TEST_F(HitTestSearch, FindsTheSameFirstPointAndChordAsTheWalk)
{
    struct Case {
        const char *name;
        double zx0, zx1;
        bool shuffle; // out of x order: the tests must walk
    } cases[] = {
        {"ordered", 0, 1, false},
        {"ordered, zoomed", 0.3, 0.4, false},
        {"out of order", 0, 1, true},
        {"out of order, zoomed", 0.3, 0.4, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        x.attr.zoom_x[0] = c.zx0;
        x.attr.zoom_x[1] = c.zx1;
        plot_area_compute(&x, 200, 100, &p);
        unsigned state = 12345;
        auto next = [&state](unsigned n) {
            state = state * 1103515245u + 12345u;
            return (state >> 8) % n;
        };
        // Dense runs: many points share a pixel column or an x value.
        t_linklist *pts = linklist_new();
        std::vector<double> xs;
        for (int i = 0; i < 600; i++)
            xs.push_back(next(8) == 0 ? 500 : (double)(i * 5 / 3));
        std::sort(xs.begin(), xs.end());
        if (c.shuffle)
            for (size_t i = xs.size() - 1; i > 0; i--)
                std::swap(xs[i], xs[next((unsigned)i + 1)]);
        for (double v : xs)
            linklist_append(pts, envelpair_make_values(v, next(100) / 100.0, 0));
        channel_slot ch = geometry_test::channel_of(pts);
        ASSERT_EQ(ch.ordered != 0, !c.shuffle);
        for (int k = 0; k < 3000; k++) {
            t_pt pt;
            if (k % 3 == 0) {
                pt = {next(2100) / 10.0, next(1000) / 10.0}; // anywhere, some outside P
            } else {
                // On or next to a point's square edge.
                envelpair *e = point_at(pts, (long)next(600));
                double cx = value_to_px(&p, e->x), cy = value_to_py(&p, e->y);
                double off[] = {0, p.hit_half, -p.hit_half, 0.5, 3};
                pt = {cx + off[next(5)], cy + off[next(5)]};
            }
            envelpair *found = nullptr;
            long got = hit_test_point(&x, &ch, pt, &p, &found);
            ASSERT_EQ(got, walk_point(p, pts, pt)) << "point at " << pt.x << ", " << pt.y;
            ASSERT_EQ(found, got >= 0 ? point_at(pts, got) : nullptr);
            ASSERT_EQ(hit_test_segment(&x, &ch, pt, &p), walk_segment(x, p, pts, pt))
                << "chord at " << pt.x << ", " << pt.y;
        }
        object_free(pts);
    }
}

TEST_F(HitTestSearch, PointsLeftOfAnEarlierPointAreFoundOnAnUnorderedList)
{
    // set 0 0.5 500 0.5 on points at 0, 100, 200, 300: 500 now precedes
    // 200 and 300, whose squares lie left of its own.
    t_linklist *pts = make_points({{0, 0.5}, {500, 0.5}, {200, 0.5}, {300, 0.5}});
    channel_slot ch = geometry_test::channel_of(pts);
    ASSERT_FALSE(ch.ordered);
    const struct {
        double v;
        long index;
    } cases[] = {{0, 0}, {500, 1}, {200, 2}, {300, 3}};
    for (const auto &c : cases) {
        envelpair *found = nullptr;
        EXPECT_EQ(hit_test_point(&x, &ch, at(c.v, 0.5), &p, &found), c.index) << "x " << c.v;
    }
    object_free(pts);
}

using DragBounds = Fixture;

TEST_F(DragBounds, NeighboursOrTheDomainLimitTheDrag)
{
    t_linklist *pts = make_points({{100, 0}, {400, 1}, {700, 0.5}});
    double low = -1, high = -1;
    drag_bounds(&x, pts, point_at(pts, 1), &low, &high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 700);
    drag_bounds(&x, pts, point_at(pts, 0), &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 400);
    drag_bounds(&x, pts, point_at(pts, 2), &low, &high);
    EXPECT_EQ(low, 400);
    EXPECT_EQ(high, 1000);
    object_free(pts);
}

TEST_F(DragBounds, ShiftModeKeepsTheTailInsideTheDomain)
{
    t_linklist *pts = make_points({{100, 0}, {400, 1}, {700, 0.5}});
    x.attr.mousemode = 1;
    double low = -1, high = -1;
    drag_bounds(&x, pts, point_at(pts, 1), &low, &high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 1000 - 700 + 400);
    // The last point has no successor: the domain limits it.
    drag_bounds(&x, pts, point_at(pts, 2), &low, &high);
    EXPECT_EQ(high, 1000);
    object_free(pts);
}

TEST_F(DragBounds, ShrunkDomainNeverInvertsTheBounds)
{
    // The tail lies beyond the domain: domain - L.x + p.x = 300 - 900 + 400 < 100.
    t_linklist *pts = make_points({{100, 0}, {400, 1}, {900, 0.5}});
    x.attr.mousemode = 1;
    x.attr.domain = 300;
    double low = -1, high = -1;
    drag_bounds(&x, pts, point_at(pts, 1), &low, &high);
    EXPECT_EQ(low, 100);
    EXPECT_EQ(high, 100);
    EXPECT_EQ(drag_clamp_x(250, low, high), 100);
    // First point in the same state: the bounds meet at 0, never below.
    drag_bounds(&x, pts, point_at(pts, 0), &low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_GE(high, 0);
    object_free(pts);
}

using VisibleWindow = Fixture;

TEST_F(VisibleWindow, RunsFromTwoBeforeTheWindowToOnePastIt)
{
    struct Case {
        double zx0, zx1;
        long start, end;
    };
    const Case cases[] = {
        {0.5, 0.8, 0, 5}, // first at or right of 500: index 2; first right of 800: index 4
        {0, 1, 0, 6},     // nothing right of 1000 but 1200: end is n
        {0.9, 1, 2, 6},   // 900 is index 4; 1200 is the last, end stays n
        {0.65, 0.66, 1, 4},
    };
    t_linklist *pts = make_points({{0, 0}, {100, 0}, {600, 0}, {700, 0}, {900, 0}, {1200, 0}});
    for (const Case &c : cases) {
        x.attr.zoom_x[0] = c.zx0;
        x.attr.zoom_x[1] = c.zx1;
        plot_area_compute(&x, 200, 100, &p);
        long start = -1, end = -1;
        channel_slot ch = geometry_test::channel_of(pts);
        visible_window(&p, &ch, &start, &end);
        EXPECT_EQ(start, c.start) << c.zx0 << " " << c.zx1;
        EXPECT_EQ(end, c.end) << c.zx0 << " " << c.zx1;
    }
    object_free(pts);
}

TEST_F(VisibleWindow, EmptyListOrWindowPastEveryPoint)
{
    t_linklist *empty = linklist_new();
    long start = -1, end = -1;
    channel_slot none = geometry_test::channel_of(empty);
    visible_window(&p, &none, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
    object_free(empty);

    t_linklist *pts = make_points({{10, 0}, {20, 0}, {30, 0}});
    x.attr.zoom_x[0] = 0.5; // every point lies left of the window
    plot_area_compute(&x, 200, 100, &p);
    channel_slot ch = geometry_test::channel_of(pts);
    visible_window(&p, &ch, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 3);
    object_free(pts);
}

// The search by halves of an ordered list gives the window its rule gives
// (from two before the first point at or right of the window's left edge to
// one past the first point right of its right edge), at every edge, equal x
// and ends included.
TEST_F(VisibleWindow, ByHalvesAsByTheRule)
{
    const std::vector<double> xs = {0, 100, 100, 250, 500, 500, 500, 750, 1000};
    t_linklist *pts = make_points(
        {{0, 0}, {100, 0}, {100, 0}, {250, 0}, {500, 0}, {500, 0}, {500, 0}, {750, 0}, {1000, 0}});
    channel_slot halves = geometry_test::channel_of(pts);
    ASSERT_TRUE(halves.ordered);
    const long n = (long)xs.size();
    const double edges[] = {0, 0.05, 0.1, 0.2, 0.25, 0.3, 0.5, 0.6, 0.75, 0.9, 1};
    for (double zx0 : edges) {
        for (double zx1 : edges) {
            if (!(zx1 > zx0)) {
                continue;
            }
            x.attr.zoom_x[0] = zx0;
            x.attr.zoom_x[1] = zx1;
            plot_area_compute(&x, 200, 100, &p);
            long first = -1, past = -1;
            for (long i = n - 1; i >= 0; i--) {
                if (xs[(size_t)i] >= 1000 * zx0)
                    first = i;
                if (xs[(size_t)i] > 1000 * zx1)
                    past = i;
            }
            long want_start = first < 0 ? 0 : (first - 2 > 0 ? first - 2 : 0);
            long want_end = past >= 0 && past + 1 < n ? past + 1 : n;
            long start = -1, end = -1;
            visible_window(&p, &halves, &start, &end);
            EXPECT_EQ(start, want_start) << zx0 << " " << zx1;
            EXPECT_EQ(end, want_end) << zx0 << " " << zx1;
        }
    }
    object_free(pts);
}

// Out of order ("set" may leave a list so) a point in view may sit anywhere
// in the list: the whole list is drawn, as the hit tests walk it whole.
TEST_F(VisibleWindow, UnorderedListIsDrawnWhole)
{
    t_linklist *pts = make_points({{600, 0}, {900, 0}, {700, 0}, {100, 0}, {650, 0}});
    channel_slot ch = geometry_test::channel_of(pts);
    ASSERT_FALSE(ch.ordered);
    x.attr.zoom_x[0] = 0.5;
    x.attr.zoom_x[1] = 0.8;
    plot_area_compute(&x, 200, 100, &p);
    long start = -1, end = -1;
    visible_window(&p, &ch, &start, &end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 5); // 650 at index 4 is in view
    object_free(pts);
}

// The chord from (0, 0) to (1000, 1) in a view zoomed to x 100 .. 200: its
// far end lies at x 1510, beyond the band; the segment hit test follows the
// chord, which is what the painter now draws there.
TEST(BandClip, SegmentHitTestFollowsTheChordBeyondTheBand)
{
    envel_box x = default_box();
    x.attr.legend = 0;
    x.attr.zoom_x[0] = 0.1;
    x.attr.zoom_x[1] = 0.2;
    plot_area p;
    plot_area_compute(&x, 200, 100, &p);
    t_linklist *pts = make_points({{0, 0}, {1000, 1}});
    channel_slot ch = geometry_test::channel_of(pts);
    struct Case {
        double px, py;
        long hit;
    };
    // At px 100 the chord's value x is 150 and y 0.15: row 94 - 13.2. A
    // chord bent by clamping its far end to the band would run at row 51.4.
    const Case cases[] = {{100, 80.8, 1}, {100, 79.2, 1}, {100, 51.4, -1}, {100, 60, -1}};
    for (const Case &c : cases) {
        EXPECT_EQ(hit_test_segment(&x, &ch, t_pt{c.px, c.py}, &p), c.hit) << c.py;
    }
    object_free(pts);
}

} // namespace
