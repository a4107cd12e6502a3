// Three threads on one box at once, as a host may drive it: one sends
// editing and output messages, one paints and plays mouse gestures (drag
// deltas and hovers over inactive channels too), one reads and sets the
// parameter value and copies and pastes; and a paint whose layer rebuild a
// message thread overtakes. Under
// ThreadSanitizer (scripts/tsan) any data race fails the run; in every build
// a lock held across an outlet call, notify or redraw (reported by the
// host's checked mutex) fails the test, and the box must end consistent.
#include "binding/envel_box.h"
#include "model/envelpair.h"
#include "support/boxes.h"
#include "support/module_env.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Seen {
    std::mutex lock;
    std::vector<std::string> errors; // console errors about locking
    std::atomic<long> outlets{0};
};

Seen &seen()
{
    static Seen s;
    return s;
}

// The shared module environment without an event log: the hooks run on
// whichever thread made the call, so they only count and lock.
::testing::Environment *const environment = [] {
    support::ModuleOptions options;
    options.record_events = false;
    options.after_setup = [] {
        support::outlet_hook() = [](const support::Event &) { seen().outlets++; };
        support::console_hook() = [](const support::Event &e) {
            if (e.console_kind == "error" && e.text.find("mutex") != std::string::npos) {
                std::lock_guard<std::mutex> g(seen().lock);
                seen().errors.push_back(e.text);
            }
        };
    };
    return support::add_module_environment(options);
}();

using support::float_atom;
using support::long_atom;

using support::send;

t_object *make_box(const char *cls) { return support::box_new(cls); }

using mouse_routine = void (*)(void *x, t_object *view, t_pt pt, long modifiers);

void mouse(t_object *x, t_object *view, const char *name, double px, double py, long mods)
{
    method m = object_getmethod(x, gensym(name));
    if (m)
        reinterpret_cast<mouse_routine>(reinterpret_cast<void (*)()>(m))(x, view, {px, py}, mods);
}

// Edits and outputs: adds, moves, deletes, curves, sustain, lookups,
// playback, dumps, attribute changes, domain and range changes, clears;
// channel changes in nx.envel.
void message_thread(t_object *x, bool multi, int rounds)
{
    hostra::host_make_current(support::module_host());
    for (int i = 0; i < rounds; i++) {
        double px = (i * 37) % 1000, py = ((i * 13) % 100) / 100.0;
        switch (i % 16) {
        case 0:
            send(x, "add", {float_atom(px), float_atom(py)});
            break;
        case 1:
            send(x, "add_with_curve",
                 {float_atom(px + 5), float_atom(py), long_atom(0), float_atom(0.4)});
            break;
        case 2:
            send(x, "list", {float_atom(px / 10), float_atom(1 - py)});
            break;
        case 3:
            send(x, "float", {float_atom(px)});
            break;
        case 4:
            send(x, "bang");
            break;
        case 5:
            send(x, "set", {long_atom(i % 7), float_atom(px), float_atom(py)});
            break;
        case 6:
            send(x, "setcurve", {long_atom(i % 5), float_atom(-0.5)});
            break;
        case 7:
            send(x, "sustain", {long_atom(i % 4), long_atom(1)});
            break;
        case 8:
            send(x, "next");
            break;
        case 9:
            send(x, "dump");
            break;
        case 10:
            send(x, "listdump");
            break;
        case 11:
            send(x, "nth", {long_atom(i % 9)});
            break;
        case 12:
            send(x, "mode", {long_atom(i % 2)});
            break;
        case 13:
            send(x, "setrange", {float_atom(-1), float_atom(1 + (i % 3))});
            break;
        case 14:
            if (multi)
                send(x, (i / 16) % 2 ? "chans" : "displaychan", {long_atom(1 + (i / 16) % 4)});
            else
                send(x, "quantize_x");
            break;
        default:
            if (i % 64 == 15)
                send(x, "clear");
            else if (i % 64 == 31)
                send(x, "setdomain", {float_atom((i / 64) % 2 ? 1500 : 1000)});
            else
                send(x, "xyc", {float_atom(px), float_atom(py), float_atom(0.2)});
            break;
        }
    }
}

// Paints and mouse gestures until the message thread is done (at least a
// few rounds either way).
void ui_thread(t_object *x, t_object *view, bool multi, std::atomic<bool> *done, int *paints)
{
    hostra::host_make_current(support::module_host());
    t_rect r = hostra::box_get_rect(x);
    int round = 0;
    while (!done->load() || round < 20) {
        hostra::Picture pic;
        hostra::view_paint(view, &pic);
        (*paints)++;
        // Every fifth round presses nx.envel's channel strip (the bottom
        // rows), which switches the displayed channel under the message
        // thread's feet.
        double fx = (round * 29 % 100) / 100.0 * r.width;
        double fy = round % 5 == 4 ? r.height - 9 : (round * 17 % 60) / 100.0 * r.height;
        mouse(x, view, "mouseenter", fx, fy, 0);
        mouse(x, view, "mousemove", fx, fy, 0);
        mouse(x, view, "mousedown", fx, fy, round % 3 == 0 ? eShiftKey : 0);
        mouse(x, view, "mousedrag", fx + 5, fy - 5, 0);
        mouse(x, view, "mousedrag", fx + 10, fy + 3, round % 4 == 0 ? eAltKey : 0);
        // A curve gesture goes on in drag deltas once the press asked for them.
        mouse(x, view, "mousedragdelta", 0, round % 2 ? 3 : -2, round % 4 == 0 ? eAltKey : 0);
        mouse(x, view, "mouseup", fx + 10, fy + 3, 0);
        // Over other channels' points: the inactive channel under the pointer
        // lights up. Channel 3 gets a dense row of points (a "chans" below 3 then
        // drops the highlight under the painter), and the pointer
        // sweeps a column, so it crosses the row whatever the range is.
        if (multi) {
            if (round % 10 == 0)
                for (int k = 0; k < 100; k++)
                    send(x, "setvalue",
                         {long_atom(3), support::sym_atom("add"), float_atom(k * 10.0),
                          float_atom(0.5)});
            for (double py = 0; py < r.height; py += 2)
                mouse(x, view, "mousemove", fx, py, 0);
        }
        if (round % 7 == 0)
            mouse(x, view, "mousedoubleclick", fx, fy, 0);
        mouse(x, view, "mouseleave", -1, -1, 0);
        round++;
    }
}

using getvalueof_routine = t_err (*)(void *x, long *argc, t_atom **argv);
using setvalueof_routine = t_err (*)(void *x, long argc, t_atom *argv);

template <class Routine> Routine routine(t_object *x, const char *name)
{
    method m = object_getmethod(x, gensym(name));
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(m));
}

// The host's parameter system and clipboard: reads the parameter value and
// sets it back (now and then an older one), copies and pastes.
void param_thread(t_object *x, std::atomic<bool> *done)
{
    hostra::host_make_current(support::module_host());
    auto get = routine<getvalueof_routine>(x, "getvalueof");
    auto set = routine<setvalueof_routine>(x, "setvalueof");
    ASSERT_TRUE(get && set);
    std::vector<t_atom> older;
    for (int round = 0; !done->load() || round < 20; round++) {
        long argc = 0;
        t_atom *argv = nullptr;
        if (get(x, &argc, &argv) == ERR_NONE && argc > 0) {
            if (round % 3 == 0)
                older.assign(argv, argv + argc);
            if (round % 3 == 2 && !older.empty())
                set(x, (long)older.size(), older.data());
            else
                set(x, argc, argv);
        }
        sysmem_freeptr(argv);
        send(x, round % 2 ? "paste" : "copy");
    }
}

// The box's lists are ordered where they must be and every mouse reference
// points into a list.
void expect_consistent(envel_box *x)
{
    envel_lock(x);
    ASSERT_GE(x->envelope.chans, 1);
    ASSERT_LE(x->envelope.chans, ENVEL_MAX_CHANS);
    EXPECT_GE(x->envelope.displaychan, 0);
    EXPECT_LT(x->envelope.displaychan, x->envelope.chans);
    auto listed = [&](envelpair *p) {
        for (long ch = 0; ch < x->envelope.chans; ch++)
            if (linklist_objptr2index(x->envelope.channels[ch].points, p) >= 0)
                return true;
        return false;
    };
    for (long ch = 0; ch < x->envelope.chans; ch++) {
        t_linklist *l = x->envelope.channels[ch].points;
        for (t_atom_long i = 0; i < linklist_getsize(l); i++) {
            auto *p = (envelpair *)linklist_getindex(l, i);
            EXPECT_LE(p->curve, ENVEL_CURVE_LIMIT);
            EXPECT_GE(p->curve, -ENVEL_CURVE_LIMIT);
        }
        if (x->envelope.channels[ch].ordered) {
            EXPECT_TRUE(channel_is_ordered(l)) << "channel " << ch;
        }
    }
    EXPECT_TRUE(!x->mouse.grabbed_point || listed(x->mouse.grabbed_point));
    EXPECT_TRUE(!x->mouse.active_point || listed(x->mouse.active_point));
    EXPECT_TRUE(!x->mouse.hover_point || listed(x->mouse.hover_point));
    envel_unlock(x);
}

class Stress : public ::testing::TestWithParam<const char *> {};

TEST_P(Stress, MessagesWhilePaintingAndMouse)
{
    bool multi = std::string(GetParam()) == "nx.envel";
    t_object *x = make_box(GetParam());
    ASSERT_NE(x, nullptr);
    t_object *view = hostra::view_new(x);
    ASSERT_NE(view, nullptr);
    if (multi) {
        send(x, "chans", {long_atom(3)});
        t_atom on = long_atom(1);
        object_attr_setvalueof(x, gensym("clickinactive"), 1, &on);
    }

    std::atomic<bool> done{false};
    int paints = 0;
    std::thread ui(ui_thread, x, view, multi, &done, &paints);
    std::thread params(param_thread, x, &done);
    message_thread(x, multi, 20000);
    done = true;
    ui.join();
    params.join();

    EXPECT_GE(paints, 20);
    EXPECT_GT(seen().outlets.load(), 0);
    {
        std::lock_guard<std::mutex> g(seen().lock);
        EXPECT_EQ(seen().errors, std::vector<std::string>()) << "lock misuse";
        seen().errors.clear();
    }
    expect_consistent((envel_box *)x);
    hostra::view_free(view);
    object_free(x);
}

// A message thread shrinks the channels while a paint is rebuilding the
// point layer, at the moment the rebuild begins: the paint must draw with
// what it read under the mutex (the hovered channel among it), and under
// ThreadSanitizer a field it still reads unlocked is reported. The two
// threads meet through relaxed atomics, which order nothing, so the
// sanitizer sees the accesses as concurrent as they are in a host.
TEST(StressPaint, ChannelsShrinkWhileThePointLayerIsRebuilt)
{
#if !ENVEL_HOST_DRAWS
    GTEST_SKIP() << "this host draws nothing, so no point layer is ever rebuilt";
#endif
    t_object *x = make_box("nx.envel");
    ASSERT_NE(x, nullptr);
    hostra::box_resize(x, 300, 200);
    t_object *view = hostra::view_new(x);
    send(x, "chans", {long_atom(4)});
    t_atom on = long_atom(1);
    object_attr_setvalueof(x, gensym("clickinactive"), 1, &on);
    for (int ch = 1; ch < 4; ch++)
        for (int k = 0; k <= 20; k++)
            send(x, "setvalue",
                 {long_atom(ch + 1), support::sym_atom("add"), float_atom(k * 50.0),
                  float_atom(ch * 0.25)});
    hostra::Picture pic;
    hostra::view_paint(view, &pic);
    // Channels 1..3 (setvalue counts from 1) a row of points each at its
    // own height; the pointer over channel 3's row lights it.
    for (double py = 0; py < 200 && ((envel_box *)x)->mouse.hover_channel != 3; py += 1)
        mouse(x, view, "mousemove", 150, py, 0);
    ASSERT_EQ(((envel_box *)x)->mouse.hover_channel, 3);

    std::atomic<bool> armed{true}, in_rebuild{false}, resumed{false};
    hostra::Observer obs = support::detail::logging_observer();
    obs.layer_start = [&](t_object *, t_symbol *layer) {
        if (layer != gensym("point_layer") || !armed.exchange(false, std::memory_order_relaxed))
            return;
        in_rebuild.store(true, std::memory_order_relaxed);
        while (!resumed.load(std::memory_order_relaxed))
            std::this_thread::yield();
    };
    hostra::host_set_observer(support::module_host(), obs);
    std::thread painter([&] {
        hostra::host_make_current(support::module_host());
        hostra::Picture during;
        hostra::view_paint(view, &during);
    });
    auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!in_rebuild.load(std::memory_order_relaxed) &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::yield();
    EXPECT_TRUE(in_rebuild.load(std::memory_order_relaxed)) << "the paint rebuilt no point layer";
    send(x, "chans", {long_atom(2)});
    resumed.store(true, std::memory_order_relaxed);
    painter.join();
    hostra::host_set_observer(support::module_host(), support::detail::logging_observer());

    EXPECT_EQ(((envel_box *)x)->envelope.chans, 2);
    EXPECT_EQ(((envel_box *)x)->mouse.hover_channel, -1);
    expect_consistent((envel_box *)x);
    hostra::view_free(view);
    object_free(x);
}

INSTANTIATE_TEST_SUITE_P(BothClasses, Stress, ::testing::Values("envel", "nx.envel"),
                         [](const auto &info) {
                             return std::string(info.param) == "envel" ? "envel" : "nx_envel";
                         });

} // namespace
