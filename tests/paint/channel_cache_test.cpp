// The channels behind the displayed one of a large nx.envel are cached in a
// layer of their own: an edit of the displayed channel redraws that channel
// alone, any change to what the others show redraws them, and the picture
// is always the one a fresh view paints.
#include "paint_env.h"

#include "geometry/geometry.h"
#include "mouse/mouse.h"

#include <cmath>

using namespace paint_test;

namespace {

// 64 channels of 100 points (6300 behind the displayed one), shadows on.
envel_box *many_channels()
{
    envel_box *x = make_box("nx.envel", 300, 150);
    set_chans(x, 64);
    set_attr(x, "shadowalpha", {0.3});
    for (long ch = 0; ch < 64; ch++) {
        envel_lock(x);
        t_linklist *list = envel_points(x, ch);
        for (long i = 0; i < 100; i++) {
            double y = 0.5 + 0.4 * std::sin(6.0 * i / 100 + ch / 5.0);
            linklist_append(list, envelpair_make_values(10.0 * i + ch, y, 0));
        }
        envel_unlock(x);
    }
    envel_invalidate(x, 0);
    return x;
}

void setvalue_list(envel_box *x, long channel, double px, double py)
{
    t_atom a[4];
    atom_setlong(a, channel);
    atom_setsym(a + 1, gensym("list"));
    atom_setfloat(a + 2, px);
    atom_setfloat(a + 3, py);
    object_method_typed(x, gensym("setvalue"), 4, a, nullptr);
}

struct ChangeCase {
    const char *what;
    void (*change)(envel_box *x);
    bool redraws_behind;
};

TEST(ChannelCache, RedrawsTheChannelsBehindOnlyWhenWhatTheyShowChanged)
{
    const ChangeCase cases[] = {
        {"an add to the displayed channel", [](envel_box *x) { add_point(x, 505, 0.9); }, false},
        {"a point of the displayed channel moved",
         [](envel_box *x) {
             envel_lock(x);
             channel_point(envel_points(x, envel_display_channel(x)), 40)->y = 0.1;
             envel_unlock(x);
             envel_invalidate(x, 0);
         },
         false},
        {"an add to a channel behind", [](envel_box *x) { setvalue_list(x, 3, 505, 0.9); }, true},
        {"another channel displayed", [](envel_box *x) { send_floats(x, "target", {5}); }, true},
        {"the line colour",
         [](envel_box *x) {
             set_attr(x, "linecolor", {1, 0, 0, 1});
         },
         true},
        {"the line thickness", [](envel_box *x) { set_attr(x, "linethickness", {2}); }, true},
        {"curve mode", [](envel_box *x) { set_attr(x, "mode", {1}); }, true},
    };
    t_symbol *behind = gensym("channels_layer");
    t_symbol *front = gensym("point_layer");
    for (const ChangeCase &c : cases) {
        SCOPED_TRACE(c.what);
        envel_box *x = many_channels();
        t_object *view = hostra::view_new((t_object *)x);
        Painted first = paint(view);
        ASSERT_EQ(hostra::view_layer_rebuilds(view, behind), 1);
        c.change(x);
        Painted again = paint(view);
        EXPECT_EQ(hostra::view_layer_rebuilds(view, front), 2);
        EXPECT_EQ(hostra::view_layer_rebuilds(view, behind), c.redraws_behind ? 2 : 1);
        Painted fresh = paint_box(x);
        EXPECT_TRUE(again.pic.pixels == fresh.pic.pixels);
        EXPECT_FALSE(again.pic.pixels == first.pic.pixels);
        hostra::view_free(view);
        object_free(x);
    }
}

// Hovering a point of the displayed channel, in either format, leaves the
// channels behind as they were drawn.
TEST(ChannelCache, HoverOnTheDisplayedChannelRedrawsItAlone)
{
    for (double mode : {0.0, 1.0}) {
        envel_box *x = many_channels();
        set_attr(x, "mode", {mode});
        t_object *view = hostra::view_new((t_object *)x);
        paint(view);
        plot_area p;
        plot_area_for_view(x, view, &p);
        envel_lock(x);
        envelpair *e = channel_point(envel_points(x, envel_display_channel(x)), 40);
        t_pt at = {value_to_px(&p, e->x), value_to_py(&p, e->y)};
        envel_unlock(x);
        envel_mousemove(x, view, at, 0);
        ASSERT_NE(x->mouse.grabbed_point, nullptr); // a point under the pointer
        jbox_invalidate_layer((t_object *)x, view, gensym("point_layer"));
        Painted hovered = paint(view);
        EXPECT_EQ(hostra::view_layer_rebuilds(view, gensym("channels_layer")), 1);
        EXPECT_TRUE(hovered.pic.pixels == paint_box(x).pic.pixels);
        hostra::view_free(view);
        object_free(x);
    }
}

// A box of few points keeps one layer for all its channels.
TEST(ChannelCache, FewPointsKeepOneLayer)
{
    envel_box *x = make_box("nx.envel", 300, 150);
    set_chans(x, 8);
    for (long ch = 0; ch < 8; ch++) {
        append_points(x, ch, 100, 1000);
    }
    Painted painted = paint_box(x);
    EXPECT_EQ(count_prefix(painted.trace, "layer_start channels_layer"), 0);
    EXPECT_EQ(count_prefix(painted.trace, "layer_start point_layer"), 1);
    object_free(x);
}

} // namespace
