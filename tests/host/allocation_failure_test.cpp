// Host calls that allocate fail cleanly: when an allocation inside them
// fails they return an error and leave every container, link and count as
// it was (the sanitizer build also checks that nothing leaks or dangles).
#include "failing_new.h"
#include "host_fixture.h"

#include <climits>
#include <cstdint>

using namespace host_test;

namespace {

class AllocationFailure : public HostTest {
protected:
    void SetUp() override
    {
        if (!new_failure_reaches_host())
            GTEST_SKIP() << "operator new of the host library cannot be replaced here";
        HostTest::SetUp();
    }
    void TearDown() override
    {
        new_fail_nth(0);
        if (host)
            HostTest::TearDown();
    }

    // Runs attempt with the nth C++ allocation failing, n = 1, 2, ... until
    // it succeeds; after each failed attempt (allocations on again) calls
    // unchanged. Returns the number of failed attempts.
    template <typename Attempt, typename Check>
    int fail_each_allocation(Attempt attempt, Check unchanged)
    {
        for (long n = 1; n < 200; ++n) {
            new_fail_nth(n);
            bool done = attempt();
            new_fail_nth(0);
            if (done)
                return int(n - 1);
            unchanged();
        }
        ADD_FAILURE() << "never succeeded";
        return 0;
    }
};

std::vector<std::string> hashtab_keys(t_hashtab *h)
{
    long count = 0;
    t_symbol **keys = nullptr;
    std::vector<std::string> out;
    if (hashtab_getkeys(h, &count, &keys) == ERR_NONE)
        for (long i = 0; i < count; ++i)
            out.push_back(keys[i]->s_name);
    sysmem_freeptr(keys);
    return out;
}

std::string dictionary_text(t_dictionary *d)
{
    long count = 0;
    t_symbol **keys = nullptr;
    std::string out;
    dictionary_getkeys(d, &count, &keys);
    for (long i = 0; i < count; ++i) {
        long argc = 0;
        t_atom *argv = nullptr;
        dictionary_getatoms(d, keys[i], &argc, &argv);
        out += std::string(keys[i]->s_name) + ":" + atoms_text(argc, argv) + ";";
    }
    sysmem_freeptr(keys);
    return out;
}

TEST_F(AllocationFailure, AtomArrayRefusesACountWhoseByteSizeWraps)
{
    if (sizeof(long) < 8 || sizeof(size_t) < 8)
        GTEST_SKIP() << "a long count cannot overflow size_t here";
    // 16 * (2^60 + 1) wraps to 16 bytes: one atom's room for 2^60 + 1.
    long count = (1L << 60) + 1;
    ASSERT_EQ(sizeof(t_atom), 16u);
    long ac = 0;
    t_atom *av = nullptr;
    char alloc = 7;
    EXPECT_EQ(atom_alloc_array(count, &ac, &av, &alloc), ERR_OUT_OF_MEM);
    EXPECT_EQ(ac, 0);
    EXPECT_EQ(av, nullptr);
    EXPECT_EQ(alloc, 7);
    sysmem_freeptr(av);
}

TEST_F(AllocationFailure, HashtabStoreKeepsKeysAndIndexTogether)
{
    t_hashtab *h = hashtab_new(0);
    hashtab_flags(h, HASHTAB_NOFREE);
    Counted *values[6];
    for (long i = 0; i < 6; ++i)
        values[i] = counted_new(i);
    for (long i = 0; i < 4; ++i)
        ASSERT_EQ(hashtab_store(h, gensym(std::to_string(i).c_str()), &values[i]->ob), ERR_NONE);
    t_symbol *key = gensym("new"); // interned before any allocation fails
    int failures = fail_each_allocation(
        [&] { return hashtab_store(h, key, &values[4]->ob) == ERR_NONE; },
        [&] {
            EXPECT_EQ(hashtab_getsize(h), 4);
            EXPECT_EQ(hashtab_keys(h), (std::vector<std::string>{"0", "1", "2", "3"}));
            t_object *found = nullptr;
            EXPECT_EQ(hashtab_lookup(h, gensym("new"), &found), ERR_GENERIC);
        });
    EXPECT_GE(failures, 1);
    // The table still works: a further key and every lookup agree.
    EXPECT_EQ(hashtab_store(h, gensym("last"), &values[5]->ob), ERR_NONE);
    EXPECT_EQ(hashtab_keys(h), (std::vector<std::string>{"0", "1", "2", "3", "new", "last"}));
    t_object *found = nullptr;
    EXPECT_EQ(hashtab_lookup(h, gensym("new"), &found), ERR_NONE);
    EXPECT_EQ(found, &values[4]->ob);
    EXPECT_EQ(hashtab_lookup(h, gensym("last"), &found), ERR_NONE);
    EXPECT_EQ(found, &values[5]->ob);
    object_free(h);
    for (Counted *v : values)
        object_free(v);
}

TEST_F(AllocationFailure, DictionaryAppendAddsOrReplacesWholeOrNotAtAll)
{
    t_dictionary *d = dictionary_new();
    dictionary_appendlong(d, gensym("a"), 1);
    dictionary_appendsym(d, gensym("b"), gensym("two"));
    const std::string before = "a: 1;b: two;";
    t_symbol *a = gensym("a"), *c = gensym("c"), *f = gensym("f");
    t_atom three[3];
    for (long i = 0; i < 3; ++i)
        atom_setlong(three + i, 10 + i);
    struct Case {
        const char *name;
        std::function<t_err()> append;
        std::string after;
    } cases[] = {
        {"new key", [&] { return dictionary_appendatoms(d, c, 3, three); },
         "a: 1;b: two;c: 10 11 12;"},
        {"replaced key", [&] { return dictionary_appendatoms(d, a, 3, three); },
         "a: 10 11 12;b: two;"},
        {"new number", [&] { return dictionary_appendfloat(d, f, 0.5); }, "a: 1;b: two;f: 0.5;"},
    };
    for (const Case &one : cases) {
        SCOPED_TRACE(one.name);
        int failures = fail_each_allocation([&] { return one.append() == ERR_NONE; },
                                            [&] { EXPECT_EQ(dictionary_text(d), before); });
        EXPECT_GE(failures, 1);
        EXPECT_EQ(dictionary_text(d), one.after);
        // Back to the starting entries for the next case.
        object_free(d);
        d = dictionary_new();
        dictionary_appendlong(d, gensym("a"), 1);
        dictionary_appendsym(d, gensym("b"), gensym("two"));
    }
    object_free(d);
}

TEST_F(AllocationFailure, DictionaryCloneIsWholeOrNothing)
{
    t_dictionary *d = dictionary_new();
    t_dictionary *sub = dictionary_new();
    dictionary_appendlong(sub, gensym("n"), 1);
    dictionary_appendlong(d, gensym("x"), 5);
    dictionary_appenddictionary(d, gensym("sub"), sub);
    t_dictionary *copy = nullptr;
    int failures = fail_each_allocation([&] { return (copy = dictionary_clone(d)) != nullptr; },
                                        [&] { EXPECT_EQ(dictionary_getentrycount(d), 2); });
    EXPECT_GE(failures, 2);
    t_dictionary *copied_sub = nullptr;
    ASSERT_EQ(dictionary_getdictionary(copy, gensym("sub"), &copied_sub), ERR_NONE);
    EXPECT_NE(copied_sub, sub);
    EXPECT_EQ(dictionary_text(copied_sub), "n: 1;");
    object_free(copy);
    object_free(d);
}

TEST_F(AllocationFailure, BinbufInsertKeepsTheLinesItHad)
{
    t_binbuf *b = binbuf_new();
    t_atom a[2];
    atom_setlong(a, 1);
    atom_setlong(a + 1, 2);
    binbuf_insert(b, gensym("first"), 2, a);
    t_symbol *go = gensym("go");
    int failures = fail_each_allocation([&] { return binbuf_insert(b, go, 2, a) == ERR_NONE; },
                                        [&] { EXPECT_EQ(binbuf_getlinecount(b), 1); });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(binbuf_getlinecount(b), 2);
    // A count too large to hold is refused, not thrown.
    EXPECT_EQ(binbuf_insert(b, nullptr, LONG_MAX, a), ERR_OUT_OF_MEM);
    EXPECT_EQ(binbuf_getlinecount(b), 2);
    object_free(b);
}

TEST_F(AllocationFailure, LinksAreMadeOnBothSidesOrNeither)
{
    // A subscriber whose link half failed would be notified after it is
    // freed; a connection recorded only at the outlet would deliver to a
    // freed receiver.
    Counted *server = counted_new(1);
    Counted *client = counted_new(2);
    // The host's one-time set-up of its link lock is not what is tested.
    object_detach_byptr(client, server);
    fail_each_allocation([&] { return object_attach_byptr(client, server) == ERR_NONE; }, [] {});
    Counted *sender = counted_new(3);
    Counted *receiver = counted_new(4);
    t_outlet *out = nullptr;
    fail_each_allocation([&] { return (out = outlet_new(sender, nullptr)) != nullptr; },
                         [&] { EXPECT_EQ(hostra::object_outlet_count(&sender->ob), 0); });
    EXPECT_EQ(hostra::object_outlet_count(&sender->ob), 1);
    fail_each_allocation(
        [&] { return hostra::outlet_connect(&sender->ob, 0, &receiver->ob) == ERR_NONE; }, [] {});
    object_free(client);
    object_free(receiver);
    EXPECT_EQ(object_notify(server, gensym("changed"), nullptr), ERR_NONE);
    EXPECT_EQ(outlet_bang(out), 1);
    object_free(sender);
    object_free(server);
}


// An object's stored value is there under its key, or the store says it ran
// out of memory and the key finds nothing.
TEST_F(AllocationFailure, ObexStoreKeepsTheValueOrRefuses)
{
    Counted *x = counted_new(1);
    Counted *value = counted_new(2);
    t_symbol *key = gensym("dumpout");
    int failures = fail_each_allocation(
        [&] {
            t_err err = object_obex_store(x, key, &value->ob);
            EXPECT_TRUE(err == ERR_NONE || err == ERR_OUT_OF_MEM) << err;
            return err == ERR_NONE;
        },
        [&] { EXPECT_EQ(object_obex_lookup(x, key), nullptr); });
    EXPECT_GT(failures, 0);
    EXPECT_EQ(object_obex_lookup(x, key), &value->ob);
    object_free(value);
    object_free(x);
}

// A method is in the class with its kinds, or not at all; a name is bound
// to the new object, or stays as it was.
TEST_F(AllocationFailure, MethodsAndBindingsAreWholeOrNothing)
{
    t_class *c = class_new("test.methods", hostra::fn_cast<method>(counted_new), nullptr,
                           sizeof(Counted), nullptr, A_GIMME, 0);
    ASSERT_NE(c, nullptr);
    auto names = [c] {
        std::vector<std::string> out;
        for (const hostra::MethodInfo &m : hostra::class_methods(c))
            out.push_back(std::string(m.name->s_name) + "/" + std::to_string(m.types.size()));
        return out;
    };
    ASSERT_EQ(class_addmethod(c, hostra::fn_cast<method>(counted_free), "first", A_LONG, 0),
              ERR_NONE);
    gensym("second"); // interned before any allocation fails
    int failures = fail_each_allocation(
        [&] {
            return class_addmethod(c, hostra::fn_cast<method>(counted_free), "second", A_FLOAT,
                                   A_FLOAT, 0) == ERR_NONE;
        },
        [&] { EXPECT_EQ(names(), (std::vector<std::string>{"first/1"})); });
    EXPECT_GE(failures, 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"first/1", "second/2"}));

    t_symbol *name = gensym("test.bound.name");
    Counted *first = counted_new(1), *second = counted_new(2);
    ASSERT_TRUE(hostra::symbol_bind(name, &first->ob));
    t_object *through = name->s_thing;
    failures = fail_each_allocation([&] { return hostra::symbol_bind(name, &second->ob); },
                                    [&] { EXPECT_EQ(name->s_thing, through); });
    EXPECT_GE(failures, 1);
    hostra::symbol_unbind(name, &first->ob);
    hostra::symbol_unbind(name, &second->ob);
    EXPECT_EQ(name->s_thing, nullptr);
    object_free(first);
    object_free(second);
}

} // namespace
