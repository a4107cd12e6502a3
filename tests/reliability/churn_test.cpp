// Create / edit / free churn of both box classes, with saved points in the
// box dictionary, views and paints, channel count changes, clipboard copies
// and pastes. The sanitizer build's leak check at exit (after the quit task
// empties the clipboard) must find nothing lost.
#include "reliability_env.h"

#include <math.h>

using namespace reliability;

namespace {

t_dictionary *saved_points()
{
    t_dictionary *d = dictionary_new();
    t_atom pts[] = {num(0), num(0), lng(0), num(100), num(1), lng(2), num(300), num(0.5), lng(0)};
    dictionary_appendatoms(d, gensym("addpoints"), 9, pts);
    return d;
}

void edit(envel_box *x, int round)
{
    for (int i = 0; i < 20; i++)
        send(x, "add", {num(i * 10.0 + round), num((i % 5) / 5.0)});
    send(x, "add_with_curve", {num(55), num(0.3), lng(1), num(2.0)});
    send(x, "set", {lng(3), num(5), num(0.2)});
    send(x, "setcurve", {lng(2), num(-7)});
    send(x, "sustain", {lng(4), lng(1)});
    send(x, "bang");
    send(x, "next");
    send(x, "dump");
    send(x, "listdump");
    send(x, "copy");
    send(x, "clear", {lng(0)});
    send(x, "paste");
}

TEST(Churn, CreateEditFreeBothClassesLosesNothing)
{
    for (int round = 0; round < 60; round++) {
        t_dictionary *d = saved_points();
        envel_box *e = make_box("envel", d);
        object_free(d);
        ASSERT_NE(e, nullptr);
        envel_box *n = make_box("nx.envel");
        ASSERT_NE(n, nullptr);
        t_object *view = hostra::view_new((t_object *)n);

        edit(e, round);
        send(n, "chans", {lng(64)});
        send(n, "setvalue", {lng(0), sym("add"), num(10), num(0.5)});
        send(n, "setvalue", {lng(64), sym("add"), num(20), num(0.7)});
        edit(n, round);
        hostra::Picture pic;
        hostra::view_paint(view, &pic);
        send(n, "chans", {lng(round % 3 + 1)});
        hostra::view_paint(view, &pic);
        send(n, "clearchans");
        // The clipboard of envel pasted into nx.envel and back.
        send(e, "copy");
        send(n, "paste");
        send(n, "copy");
        send(e, "paste");

        expect_sound(e);
        expect_sound(n);
        hostra::view_free(view);
        object_free(n);
        object_free(e);
    }
}

// A box freed in the middle of a mouse gesture (grabbed and active points
// set) releases everything too.
TEST(Churn, FreeDuringGestureLosesNothing)
{
    using mouse_fn = void (*)(void *, t_object *, t_pt, long);
    for (int round = 0; round < 20; round++) {
        envel_box *x = make_box(round % 2 ? "nx.envel" : "envel");
        ASSERT_NE(x, nullptr);
        t_object *view = hostra::view_new((t_object *)x);
        auto down = (mouse_fn)(void (*)())object_getmethod(x, gensym("mousedown"));
        auto drag = (mouse_fn)(void (*)())object_getmethod(x, gensym("mousedrag"));
        ASSERT_NE(down, nullptr);
        down(x, view, {50, 40}, 0);
        drag(x, view, {60, 30}, 0);
        hostra::view_free(view);
        object_free(x);
    }
}

} // namespace
