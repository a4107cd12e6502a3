// Symbols: interning across threads, and named receivers bound to a symbol.
#include "host_fixture.h"

#include <thread>

using namespace host_test;

namespace {

// Checks that gensym gives one pointer per text whichever thread asks first, and that objects
// bound to a symbol get the messages sent to its s_thing. The first half fills a table of pointers
// from several threads and compares it with a later lookup. The second half binds Listener boxes
// to a name, sends typed messages through it and reads the order of delivery from a shared log.
TEST(Symbols, EqualTextsGiveOneSymbolOnEveryThread)
{
    constexpr int threads = 8, texts = 500;
    std::vector<std::vector<t_symbol *>> seen(threads, std::vector<t_symbol *>(texts));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&seen, t] {
            // 7 and 500 share no factor, so each thread meets every k exactly once and fills its
            // whole row. Thread 1, for example, starts with 31, 38, 45.
            for (int i = 0; i < texts; ++i) {
                // Each thread walks the texts in its own order.
                int k = (i * 7 + t * 31) % texts;
                // Each thread writes only to its own row, which was sized beforehand, so the table
                // needs no lock.
                seen[t][k] = gensym(("threaded-" + std::to_string(k)).c_str());
            }
        });
    for (std::thread &w : workers)
        w.join();
    for (int i = 0; i < texts; ++i) {
        t_symbol *s = gensym(("threaded-" + std::to_string(i)).c_str());
        EXPECT_EQ(std::string(s->s_name), "threaded-" + std::to_string(i));
        for (int t = 0; t < threads; ++t)
            ASSERT_EQ(seen[t][i], s);
    }
    EXPECT_EQ(gensym(nullptr), gensym(""));
    EXPECT_NE(gensym("a"), gensym("A"));
}

struct Listener {
    t_object ob;
    const char *name;
    std::vector<std::string> *log;
};

void listener_anything(Listener *x, t_symbol *s, long argc, t_atom *argv)
{
    x->log->push_back(std::string(x->name) + ": " + s->s_name + atoms_text(argc, argv));
}

t_class *listener_class()
{
    static t_class *c = [] {
        t_class *k =
            class_new("test.listener", nullptr, nullptr, sizeof(Listener), nullptr, A_GIMME, 0);
        class_addmethod(k, hostra::fn_cast<method>(listener_anything), "anything", A_GIMME, 0);
        return k;
    }();
    return c;
}

Listener *listener_new(const char *name, std::vector<std::string> *log)
{
    auto *x = static_cast<Listener *>(object_alloc(listener_class()));
    x->name = name;
    x->log = log;
    return x;
}

class Binding : public HostTest {};

TEST_F(Binding, EveryBoundObjectGetsTheMessageUntilUnbound)
{
    std::vector<std::string> log;
    t_symbol *name = gensym("test-receiver");
    Listener *a = listener_new("a", &log);
    Listener *b = listener_new("b", &log);
    EXPECT_EQ(name->s_thing, nullptr);
    hostra::symbol_bind(name, &a->ob);
    hostra::symbol_bind(name, &b->ob);
    t_atom v;
    atom_setlong(&v, 4);
    // The class has only an "anything" method, so all four selectors must reach it with the
    // selector still in s.
    for (const char *sel : {"int", "list", "anything", "custom"})
        object_method_typed(name->s_thing, gensym(sel), 1, &v, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"a: int 4", "b: int 4", "a: list 4", "b: list 4",
                                             "a: anything 4", "b: anything 4", "a: custom 4",
                                             "b: custom 4"}));

    log.clear();
    hostra::symbol_unbind(name, &a->ob);
    object_method_typed(name->s_thing, gensym("bang"), 0, nullptr, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"b: bang"}));
    // Unbinding the last object returns s_thing to null, the state the test started from.
    hostra::symbol_unbind(name, &b->ob);
    EXPECT_EQ(name->s_thing, nullptr);
    object_free(a);
    object_free(b);
}

} // namespace
