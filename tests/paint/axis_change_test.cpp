// Messages that move the axes with the points: the picture after them equals
// the picture of a fresh box with the same axes and points, cached layers
// included.
#include "paint_env.h"

using namespace paint_test;

namespace {

struct AxisBox {
    double domain, low, high;
};

envel_box *gridded_box(const AxisBox &axes)
{
    envel_box *x = make_box("envel", 200, 100);
    set_attr(x, "grid", {3});
    set_attr(x, "gridstep_x", {100});
    set_attr(x, "gridstep_y", {0.25});
    set_attr(x, "domain", {axes.domain});
    set_attr(x, "range", {axes.low, axes.high});
    return x;
}

TEST(AxisChange, PictureEqualsAFreshBoxWithTheSameAxesAndPoints)
{
    const struct {
        const char *message;
        std::initializer_list<double> args;
        AxisBox after;
        std::vector<std::pair<double, double>> points; // after the message
    } cases[] = {
        {"setdomain", {500}, {500, 0, 1}, {{0, 0.2}, {150, 1}, {500, 0.5}}},
        {"setdomain", {2000}, {2000, 0, 1}, {{0, 0.2}, {600, 1}, {2000, 0.5}}},
        {"setrange", {-1, 1}, {1000, -1, 1}, {{0, -0.6}, {300, 1}, {1000, 0}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        envel_box *moved = gridded_box({1000, 0, 1});
        add_point(moved, 0, 0.2);
        add_point(moved, 300, 1);
        add_point(moved, 1000, 0.5);
        t_object *view = hostra::view_new((t_object *)moved);
        paint(view); // both layers cached with the old axes
        send_floats(moved, c.message, c.args);
        Painted after = paint(view);
        hostra::view_free(view);

        envel_box *fresh = gridded_box(c.after);
        for (const auto &[px, py] : c.points)
            add_point(fresh, px, py);
        Painted expected = paint_box(fresh);
        EXPECT_EQ(after.pic.pixels, expected.pic.pixels);
        object_free(fresh);
        object_free(moved);
    }
}

} // namespace
