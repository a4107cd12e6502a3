// Hovers over channels of many points, where the box keeps a summary of
// where the points lie so that a pointer over nothing is answered without
// walking them: every hover takes the point the walk of the points takes
// (or none), on smooth, noisy and stepped data crowded into few pixel
// columns, and after edits, a drag and attribute changes made between
// hovers.
#include "mouse/mouse_env.h"

#include "geometry/geometry.h"
#include "mouse/point_columns.h"

#include <math.h>

using namespace mouse_test;

namespace {

enum Shape { SMOOTH, NOISY, STEPPED };

// n points crowded at the start (x = 1000 t^3) in 600 by 300 pixels.
Box dense_box(Shape shape, long n)
{
    Box b = box_new("envel", {{"domain", {1000}}, {"clickmove", {1}}});
    hostra::box_resize(b.box, 600, 300);
    for (long i = 0; i < n; i++) {
        double t = (double)i / (double)n;
        double u = shape == SMOOTH  ? 0.5 + 0.4 * sin(6 * t)
                   : shape == NOISY ? 0.5 + 0.45 * sin(12.9898 * (double)i * (double)i)
                                    : 0.2 * (double)((i / 50) % 5);
        send(b, "add", {1000 * t * t * t, u});
    }
    return b;
}

// The point a walk of the displayed channel finds under pt, or NULL.
envelpair *walked_hit(const Box &b, t_pt pt)
{
    plot_area p;
    plot_area_for_view(b.rec(), b.view, &p);
    envel_lock(b.rec());
    envelpair *found = NULL;
    hit_test_point(b.rec(), &b.rec()->envelope.channels[0], pt, &p, &found);
    envel_unlock(b.rec());
    return found;
}

// Hovers every step pixels over the box; each hover must take what the walk
// finds. Returns how many hovers took a point.
long hover_everywhere(const Box &b, double step)
{
    long hits = 0;
    for (double px = 0; px <= 600; px += step) {
        for (double py = 0; py <= 300; py += step * 0.6) {
            t_pt pt = {px, py};
            mouse(b, envel_mousemove, px, py);
            envelpair *expected = walked_hit(b, pt);
            if (b.rec()->mouse.grabbed_point != expected) {
                ADD_FAILURE() << "hover at " << px << ", " << py << " took "
                              << (void *)b.rec()->mouse.grabbed_point << ", the walk "
                              << (void *)expected;
                return -1;
            }
            hits += expected != NULL;
        }
    }
    return hits;
}

TEST(DenseHover, TakesWhatTheWalkTakesOnDenseData)
{
    for (Shape shape : {SMOOTH, NOISY, STEPPED}) {
        SCOPED_TRACE(testing::Message() << "shape " << shape);
        Box b = dense_box(shape, 1500);
        long hits = hover_everywhere(b, 3.7);
        // Both answers occur many times: hits among the misses.
        EXPECT_GT(hits, 100);
        EXPECT_LT(hits, 9000);
        box_free(b);
    }
}

// A point moved, added or dragged to where the pointer rests is taken
// there by the next hover; one moved away is no longer taken.
TEST(DenseHover, ChangesBetweenHoversAreSeen)
{
    Box b = dense_box(SMOOTH, POINT_COLUMNS_MIN_POINTS * 4);
    plot_area p;
    plot_area_for_view(b.rec(), b.view, &p);
    // A spot far from the line: nothing there.
    double spot_x = value_to_px(&p, 700), spot_y = value_to_py(&p, 0.02);
    mouse(b, envel_mousemove, spot_x, spot_y);
    ASSERT_EQ(b.rec()->mouse.grabbed_point, nullptr);

    // "set" moves the first point there in place: same list, same size.
    send(b, "set", {700, 0.02});
    mouse(b, envel_mousemove, spot_x, spot_y);
    ASSERT_NE(b.rec()->mouse.grabbed_point, nullptr);
    EXPECT_EQ(b.rec()->mouse.grabbed_point->x, 700);
    send(b, "set", {0, 0.5});
    mouse(b, envel_mousemove, spot_x, spot_y);
    EXPECT_EQ(b.rec()->mouse.grabbed_point, nullptr);

    // A drag of the point at 700 on the line to the spot.
    double line_y = value_to_py(&p, 0.5 + 0.4 * sin(6 * cbrt(0.7)));
    envelpair *on_line = walked_hit(b, t_pt{spot_x, line_y});
    ASSERT_NE(on_line, nullptr);
    double from_y = value_to_py(&p, on_line->y);
    double from_x = value_to_px(&p, on_line->x);
    mouse(b, envel_mousemove, from_x, from_y);
    mouse(b, envel_mousedown, from_x, from_y);
    mouse(b, envel_mousedrag, from_x, spot_y);
    mouse(b, envel_mouseup, from_x, spot_y);
    mouse(b, envel_mousemove, 600, 0);
    mouse(b, envel_mousemove, from_x, spot_y);
    EXPECT_EQ(b.rec()->mouse.grabbed_point, walked_hit(b, t_pt{from_x, spot_y}));
    EXPECT_NE(b.rec()->mouse.grabbed_point, nullptr);

    // Bigger points reach further (and move the plot's edges).
    envelpair *dragged = b.rec()->mouse.grabbed_point;
    mouse(b, envel_mousemove, from_x, spot_y + 6);
    EXPECT_EQ(b.rec()->mouse.grabbed_point, nullptr);
    support::attr_set_atoms(b.box, "pointsize", {support::float_atom(8)});
    plot_area_for_view(b.rec(), b.view, &p);
    t_pt below = {value_to_px(&p, dragged->x), value_to_py(&p, dragged->y) + 6};
    mouse(b, envel_mousemove, below.x, below.y);
    EXPECT_EQ(b.rec()->mouse.grabbed_point, dragged);
    EXPECT_EQ(walked_hit(b, below), dragged);
    box_free(b);
}

} // namespace
