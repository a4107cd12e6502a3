// Outlets: placement (newest leftmost), synchronous delivery in connection
// order, the nesting limit, wiring removed in both directions on free, and
// the lock check before each outlet call.
#include "host_fixture.h"

using namespace host_test;

namespace {

// A box with one outlet that echoes every message out of it, and a log of
// what it received.
struct Echo {
    t_object ob;
    t_outlet *out;
    std::vector<std::string> *log;
};

void echo_anything(Echo *x, t_symbol *s, long argc, t_atom *argv)
{
    if (x->log)
        x->log->push_back(std::string(s->s_name) + atoms_text(argc, argv));
    outlet_anything(x->out, s, short(argc), argv);
}

t_class *echo_class()
{
    static t_class *c = [] {
        t_class *k = class_new("test.echo", nullptr, nullptr, sizeof(Echo), nullptr, A_GIMME, 0);
        class_addmethod(k, hostra::fn_cast<method>(echo_anything), "anything", A_GIMME, 0);
        return k;
    }();
    return c;
}

Echo *echo_new(std::vector<std::string> *log)
{
    auto *x = static_cast<Echo *>(object_alloc(echo_class()));
    x->out = outlet_new(x, nullptr);
    x->log = log;
    return x;
}

class Outlets : public HostTest {};

TEST_F(Outlets, EachNewOutletLiesLeftOfTheEarlierOnes)
{
    Echo *x = echo_new(nullptr); // its echo outlet is made first
    t_outlet *middle = intout(x);
    t_outlet *left = floatout(x);
    EXPECT_EQ(hostra::object_outlet_count(&x->ob), 3);
    outlet_float(left, 0.5);
    outlet_int(middle, 7);
    outlet_bang(x->out);
    t_atom list[2];
    atom_setlong(list, 1);
    atom_setsym(list + 1, gensym("a"));
    outlet_list(x->out, nullptr, 2, list);
    EXPECT_EQ(events, (std::vector<std::string>{"out 0 float 0.5", "out 1 int 7", "out 2 bang",
                                                "out 2 list 1 a"}));
    object_free(x);
}

TEST_F(Outlets, DeliveryIsSynchronousAndInConnectionOrder)
{
    std::vector<std::string> log;
    Echo *source = echo_new(nullptr);
    Echo *first = echo_new(&log);
    Echo *second = echo_new(&log);
    Echo *after_first = echo_new(&log);
    ASSERT_EQ(hostra::outlet_connect(&source->ob, 0, &first->ob), ERR_NONE);
    ASSERT_EQ(hostra::outlet_connect(&source->ob, 0, &second->ob), ERR_NONE);
    ASSERT_EQ(hostra::outlet_connect(&first->ob, 0, &after_first->ob), ERR_NONE);
    EXPECT_EQ(hostra::outlet_connect(&source->ob, 0, &first->ob), ERR_DUPLICATE);
    EXPECT_EQ(hostra::outlet_connect(&source->ob, 1, &first->ob), ERR_GENERIC);

    log.clear();
    EXPECT_EQ(outlet_int(source->out, 3), 1);
    // Depth first: first's own output reaches after_first before second runs.
    EXPECT_EQ(log, (std::vector<std::string>{"int 3", "int 3", "int 3"}));
    EXPECT_EQ(events.size(), 4u);

    // Freeing a target removes the connection to it; later output skips it.
    object_free(first);
    log.clear();
    outlet_bang(source->out);
    EXPECT_EQ(log, (std::vector<std::string>{"bang"}));
    object_free(source); // removes the reverse link kept in second
    object_free(second);
    object_free(after_first);
}

TEST_F(Outlets, AFeedbackLoopStopsAtTheNestingLimit)
{
    std::vector<std::string> log;
    Echo *x = echo_new(&log);
    hostra::outlet_connect(&x->ob, 0, &x->ob);
    EXPECT_EQ(outlet_bang(x->out), 1);
    long errors = std::count(events.begin(), events.end(), "error box: stack overflow");
    long outputs = std::count(events.begin(), events.end(), "out 0 bang");
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(outputs, 200);
    EXPECT_EQ(log.size(), 200u);
    // The limit is per call chain: a later call works again.
    events.clear();
    hostra::outlet_disconnect_all(&x->ob);
    EXPECT_EQ(outlet_bang(x->out), 1);
    EXPECT_EQ(events, (std::vector<std::string>{"out 0 bang"}));
    object_free(x);
}

TEST_F(Outlets, NullOutletDeliversNothing)
{
    EXPECT_EQ(outlet_bang(nullptr), 0);
    EXPECT_EQ(outlet_anything(nullptr, gensym("x"), 0, nullptr), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(Outlets, OutletCallWithALockHeldIsReported)
{
    Echo *x = echo_new(nullptr);
    t_systhread_mutex m = nullptr;
    ASSERT_EQ(systhread_mutex_new(&m, 0), ERR_NONE);
    systhread_mutex_lock(m);
    outlet_int(x->out, 1);
    systhread_mutex_unlock(m);
    outlet_int(x->out, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"error box: mutex held across outlet_int",
                                                "out 0 int 1", "out 0 int 2"}));
    systhread_mutex_free(m);
    object_free(x);
}

TEST_F(Outlets, DumpoutSendsThroughTheStoredOutlet)
{
    Echo *x = echo_new(nullptr);
    object_obex_store(x, gensym("dumpout"), reinterpret_cast<t_object *>(x->out));
    t_atom a;
    atom_setfloat(&a, 1.5);
    object_obex_dumpout(x, gensym("value"), 1, &a);
    EXPECT_EQ(events, (std::vector<std::string>{"out 0 value 1.5"}));
    object_free(x);
}

} // namespace
