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
    t_atom pts[] = {float_atom(0), float_atom(0),   long_atom(0),    float_atom(100), float_atom(1),
                    long_atom(2),  float_atom(300), float_atom(0.5), long_atom(0)};
    dictionary_appendatoms(d, gensym("addpoints"), 9, pts);
    return d;
}

void edit(envel_box *x, int round)
{
    for (int i = 0; i < 20; i++)
        send(x, "add", {float_atom(i * 10.0 + round), float_atom((i % 5) / 5.0)});
    send(x, "add_with_curve", {float_atom(55), float_atom(0.3), long_atom(1), float_atom(2.0)});
    send(x, "set", {long_atom(3), float_atom(5), float_atom(0.2)});
    send(x, "setcurve", {long_atom(2), float_atom(-7)});
    send(x, "sustain", {long_atom(4), long_atom(1)});
    send(x, "bang");
    send(x, "next");
    send(x, "dump");
    send(x, "listdump");
    send(x, "copy");
    send(x, "clear", {long_atom(0)});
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
        send(n, "chans", {long_atom(64)});
        send(n, "setvalue", {long_atom(0), sym_atom("add"), float_atom(10), float_atom(0.5)});
        send(n, "setvalue", {long_atom(64), sym_atom("add"), float_atom(20), float_atom(0.7)});
        edit(n, round);
        hostra::Picture pic;
        hostra::view_paint(view, &pic);
        send(n, "chans", {long_atom(round % 3 + 1)});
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
