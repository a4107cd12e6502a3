// Old typed box arguments turned into box dictionary entries by the
// class's stdargs routine, as the host calls it when it makes a box.
#include "state/state_env.h"

using namespace state_test;

namespace {

using stdargs_fn = t_err (*)(t_dictionary *, t_symbol *, long, t_atom *);

// The dictionary entries, in order, as "key = atoms".
std::vector<std::string> converted(const Atoms &args)
{
    // The box is made only to look up the class's routine. The pointer found belongs to the class,
    // so it stays callable after the box is freed.
    t_object *box = box_new("envel");
    // The generic method pointer must be cast back to the routine's exact signature before the
    // call, since calling through a mismatched function type is undefined.
    auto fn = (stdargs_fn)(void (*)())object_getmethod(box, gensym("stdargs"));
    object_free(box);
    EXPECT_NE(fn, nullptr);
    t_dictionary *d = dictionary_new();
    std::vector<t_atom> argv = raw(args);
    EXPECT_EQ(fn(d, gensym("envel"), (long)argv.size(), argv.data()), 0);
    long count = 0;
    t_symbol **keys = nullptr;
    std::vector<std::string> out;
    dictionary_getkeys(d, &count, &keys);
    for (long i = 0; i < count; i++)
        out.push_back(std::string(keys[i]->s_name) + " = " + text(entry(d, keys[i]->s_name)));
    // Only the key array is released here; the symbols it points to live in the symbol table and
    // are not the caller's.
    sysmem_freeptr(keys);
    object_free(d);
    return out;
}

} // namespace

TEST(Stdargs, ConvertsTheOldArguments)
{
    // The first four numbers are left, top, right and bottom: 10 20 210 120 gives width 210 - 10 =
    // 200 and height 120 - 20 = 100. Fewer than four give no entry. The seventh argument is
    // inverted, so 1 gives legend 0, and a ninth is ignored. In the last case the true width
    // exceeds a 64-bit integer, and the wanted result is the largest one.
    struct Case {
        Atoms args;
        std::vector<std::string> want;
    } cases[] = {
        {{10, 20, 210, 120, 1, 0, 1, 1},
         {"patching_rect = 10 20 200 100", "clickadd = 1", "clickmove = 0", "legend = 0",
          "outputmode = 1"}},
        {{10, 20, 210, 120}, {"patching_rect = 10 20 200 100"}},
        {{10, 20, 210, 120, 1, 1, 0},
         {"patching_rect = 10 20 200 100", "clickadd = 1", "clickmove = 1", "legend = 1"}},
        {{10, 20, 210}, {}},
        {{}, {}},
        // Floats read as longs; a box drawn backwards has no size.
        {{10.7, 20., 5., 120.9}, {"patching_rect = 10 20 0 100"}},
        {{-5, -5, 5, 5, 0, 0, 0, 0, 99},
         {"patching_rect = -5 -5 10 10", "clickadd = 0", "clickmove = 0", "legend = 1",
          "outputmode = 0"}},
        {{(long long)INT64_MIN, 0, (long long)INT64_MAX, 0},
         {"patching_rect = -9223372036854775808 0 9223372036854775807 0"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(converted(c.args), c.want) << text(raw(c.args));
}

TEST(Stdargs, WantsADictionary)
{
    t_object *box = box_new("envel");
    auto fn = (stdargs_fn)(void (*)())object_getmethod(box, gensym("stdargs"));
    object_free(box);
    std::vector<t_atom> argv = raw({10, 20, 210, 120});
    // Without a dictionary to write to, the call still returns 0 even though the four arguments
    // are well formed.
    EXPECT_EQ(fn(nullptr, gensym("envel"), 4, argv.data()), 0);
}

TEST(Stdargs, ReachesTheBoxThroughThePatch)
{
    // A box made from converted arguments shows them as attributes.
    t_dictionary *d = dictionary_new();
    t_object *probe = box_new("envel");
    auto fn = (stdargs_fn)(void (*)())object_getmethod(probe, gensym("stdargs"));
    object_free(probe);
    // The seventh argument, 1, has to arrive in the box as legend 0.
    std::vector<t_atom> argv = raw({10, 20, 210, 120, 0, 0, 1, 1});
    fn(d, gensym("envel"), 8, argv.data());
    t_object *box = box_from("envel", d);
    object_free(d);
    envel_box *x = rec(box);
    EXPECT_EQ(x->attr.clickadd, 0);
    EXPECT_EQ(x->attr.clickmove, 0);
    EXPECT_EQ(x->attr.legend, 0);
    EXPECT_EQ(x->attr.outputmode, 1);
    object_free(box);
}
