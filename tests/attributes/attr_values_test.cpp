// Instance values: storage by kind, clip filters, accessors installed with
// "setmethod", the changed notice and the typed shortcuts.
#include "probe.h"

#include "api/attributes/attr_record.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>

namespace {

// Checks how values travel into and out of one box's attributes. A value goes in as atoms, is
// converted, clipped or handed to an installed setter, and ends in a field of the probe record,
// which the tests read directly and through the getters. probe_log() collects what the box hears
// of this: setter calls, notices, touches and redraws. Most tests make several stores on the same
// box, so the order of the steps matters.
struct StoreCase {
    const char *attr;
    std::vector<t_atom> in;
    // The whole attribute as numbers_of reads it after the store, including elements the store
    // left alone.
    std::vector<double> expected;
};

TEST(AttrValues, StoreEachKindIntoItsField)
{
    probe *x = probe_make(nullptr);
    // The rows build on each other: {4, 5, 6} followed by a lone 9 gives {9, 5, 6}, and then 1, x,
    // 3 gives {1, 5, 3}. Numbers too large for the field stop at its limit instead of wrapping or
    // becoming infinite, and 3.9 loses its fraction.
    const StoreCase cases[] = {
        {"l", {float_atom(3.9)}, {3}},
        {"l", {float_atom(1e12)}, {INT32_MAX}},
        {"l", {long_atom(-40000000000)}, {INT32_MIN}},
        {"f32", {float_atom(0.1)}, {0.100000001490116119384765625}},
        {"f32", {float_atom(1e300)}, {FLT_MAX}},
        {"f64", {long_atom(4)}, {4}},
        {"arr",
         {long_atom(4), long_atom(5), long_atom(6), long_atom(7)},
         {4, 5, 6}},                                                     // extra ignored
        {"arr", {long_atom(9)}, {9, 5, 6}},                              // the rest kept
        {"arr", {long_atom(1), sym_atom("x"), long_atom(3)}, {1, 5, 3}}, // wrong kind kept
        {"f64", {sym_atom("foo")}, {4}},
    };
    for (const StoreCase &c : cases) {
        // The setter takes atoms that are not const, so each row is copied first.
        std::vector<t_atom> in = c.in;
        // Atoms of the wrong kind are skipped, not reported: the call still returns ERR_NONE.
        ASSERT_EQ(object_attr_setvalueof(x, gensym(c.attr), long(in.size()), in.data()), ERR_NONE);
        EXPECT_EQ(numbers_of(x, c.attr), c.expected) << c.attr;
    }
    // Reads the fields themselves, to show that the getters above did not hide a different stored
    // value.
    EXPECT_EQ(x->l, INT32_MIN);
    EXPECT_EQ(x->arr[2], 3.0);
    object_free(x);
}

TEST(AttrValues, CharSymbolAtomAndCountedArray)
{
    probe *x = probe_make(nullptr);
    // The stores below pick from this by offset: v is the symbol, v + 1 the long and v + 2 the
    // float.
    t_atom v[3] = {sym_atom("hello"), long_atom(2), float_atom(0.5)};
    object_attr_setvalueof(x, gensym("sym"), 1, v);
    EXPECT_EQ(x->sym, gensym("hello"));
    object_attr_setvalueof(x, gensym("sym"), 1, v + 1); // a number is no symbol
    EXPECT_EQ(x->sym, gensym("hello"));

    // An atom attribute takes any of these kinds and changes its type with the value.
    object_attr_setvalueof(x, gensym("at"), 1, v);
    EXPECT_EQ(atom_getsym(&x->at), gensym("hello"));
    object_attr_setvalueof(x, gensym("at"), 1, v + 2);
    EXPECT_EQ(x->at.a_type, A_FLOAT);

    // Two of at most three elements are given, so the count field becomes 2 and a read returns
    // just those two.
    object_attr_setvalueof(x, gensym("counted"), 2, v + 1);
    EXPECT_EQ(x->counted_n, 2);
    EXPECT_EQ(numbers_of(x, "counted"), (std::vector<double>{2, 0.5}));
    x->counted_n = 99; // a corrupt count reads as the full array
    EXPECT_EQ(numbers_of(x, "counted").size(), 3u);

    object_attr_setvalueof(x, gensym("c"), 1, v + 1);
    EXPECT_EQ(x->c, 2);
    object_free(x);
}

TEST(AttrValues, ClipFiltersLimitEveryNumberAndNaN)
{
    probe *x = probe_make(nullptr);
    // c is held to 0 through 3, guarded has only a lower limit of 0.01 and capped only an upper
    // one of 5. NaN becomes the lower limit, or 0 where there is none, as for capped.
    struct {
        const char *attr;
        double in, expected;
    } cases[] = {
        {"c", 5, 3},           {"c", -1, 0},           {"c", NAN, 0},
        {"guarded", -4, 0.01}, {"guarded", NAN, 0.01}, {"guarded", 1e9, 1e9},
        {"capped", 7, 5},      {"capped", NAN, 0},     {"capped", -7, -7},
    };
    for (const auto &c : cases) {
        t_atom a = float_atom(c.in);
        object_attr_setvalueof(x, gensym(c.attr), 1, &a);
        EXPECT_EQ(object_attr_getfloat(x, gensym(c.attr)), c.expected) << c.attr << " " << c.in;
    }
    // The limit holds for long atoms as well: 300, more than a char can hold, ends as 3.
    t_atom big = long_atom(300);
    object_attr_setvalueof(x, gensym("c"), 1, &big);
    EXPECT_EQ(x->c, 3);
    object_free(x);
}

TEST(AttrValues, SetterAndGetterInstalledBySetmethod)
{
    probe *x = probe_make(nullptr);
    t_atom a = float_atom(1.5);
    object_attr_setvalueof(x, gensym("routed"), 1, &a);
    // Exactly one call: the setter gets the atoms as passed and stores twice the value itself, so
    // 1.5 ends as 3.
    ASSERT_EQ(probe_log().setter_calls.size(), 1u);
    EXPECT_EQ(atom_getfloat(&probe_log().setter_calls[0][0]), 1.5);
    EXPECT_EQ(x->routed, 3.0); // the setter's doing, not the host's store
    EXPECT_EQ(object_attr_getfloat(x, gensym("routed")), 3.0); // the host's own getter

    // This attribute object belongs to the class, so a getter installed on it serves the class's
    // boxes, not only x.
    t_object *attr = class_attr_get(probe_class(), gensym("routed"));
    object_method_imp(attr, gensym("setmethod"), gensym("get"),
                      reinterpret_cast<void *>(as_method(probe_routed_get)), nullptr, nullptr);
    EXPECT_EQ(object_attr_getfloat(x, gensym("routed")), 4.0);
    // A null method takes the getter off again and brings back the plain read of the field.
    // Leaving it installed would change what later reads of routed return.
    object_method_imp(attr, gensym("setmethod"), gensym("get"), nullptr, nullptr, nullptr);
    EXPECT_EQ(object_attr_getfloat(x, gensym("routed")), 3.0);
    EXPECT_EQ(object_method_imp(attr, gensym("gettype"), nullptr, nullptr, nullptr, nullptr),
              gensym("float64"));
    object_free(x);
}

TEST(AttrValues, ChangeNoticeNamesTheAttributeAndPaintRedrawsOnce)
{
    probe *x = probe_make(nullptr);
    t_atom a = long_atom(2);
    object_attr_setvalueof(x, gensym("l"), 1, &a);
    // The count takes in everything logged so far, so making the box must leave no notice behind.
    ASSERT_EQ(probe_log().notices.size(), 1u);
    EXPECT_EQ(probe_log().notices[0].msg, gensym("attr_modified"));
    // The sender is the class's attribute object, not the box, which is how a listener learns what
    // changed.
    EXPECT_EQ(probe_log().notices[0].sender, class_attr_get(probe_class(), gensym("l")));
    EXPECT_EQ(attr_getname(static_cast<t_object *>(probe_log().notices[0].sender)), gensym("l"));
    EXPECT_EQ(probe_log().redraws, 0); // "l" does not paint

    object_attr_setvalueof(x, gensym("routed"), 1, &a);
    EXPECT_EQ(probe_log().redraws, 1); // jbox_notify and the host's own: one request
    object_free(x);
}

TEST(AttrValues, ReadsIntoACallerBufferAndShortcuts)
{
    probe *x = probe_make(nullptr);
    t_atom buf[2];
    t_atom *argv = buf;
    // On entry argc is the room in the buffer, on return the number of atoms written. arr has
    // three elements, so only the first two are copied and argv still points at buf.
    long argc = 2;
    ASSERT_EQ(object_attr_getvalueof(x, gensym("arr"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(argv, buf);
    EXPECT_EQ(argc, 2);
    EXPECT_EQ(atom_getfloat(&buf[1]), 2.0);

    t_jrgba c{0.1, 0.2, 0.3, 0.4};
    object_attr_setjrgba(x, gensym("textcolor"), &c);
    t_jrgba back{};
    ASSERT_EQ(object_attr_getjrgba(x, gensym("textcolor"), &back), ERR_NONE);
    EXPECT_EQ(back.green, 0.2);
    EXPECT_EQ(back.alpha, 0.4);
    // A single long cannot be read as a colour.
    EXPECT_EQ(object_attr_getjrgba(x, gensym("l"), &back), ERR_GENERIC);

    // The host's allocation fails: nothing handed out.
    argc = 0;
    argv = nullptr;
    // Makes the next allocation fail; the setting goes back to 0 straight after the call, so that
    // the rest of the test allocates normally.
    hostra::sysmem_fail_nth(1);
    EXPECT_EQ(object_attr_getvalueof(x, gensym("arr"), &argc, &argv), ERR_OUT_OF_MEM);
    hostra::sysmem_fail_nth(0);
    EXPECT_EQ(argc, 0);
    EXPECT_EQ(argv, nullptr);

    EXPECT_EQ(object_attr_setvalueof(x, gensym("nosuch"), 1, buf), ERR_GENERIC);
    // The typed getter has no way to return an error, so an unknown name reads as 0.
    EXPECT_EQ(object_attr_getlong(x, gensym("nosuch")), 0);
    // A count of three with no atoms behind it is refused before anything is stored.
    EXPECT_EQ(object_attr_setvalueof(x, gensym("l"), 3, nullptr), ERR_INVALID_PTR);
    object_free(x);
}

TEST(AttrValues, ColourSettersClampAndAliasSetsTheOriginal)
{
    probe *x = probe_make(nullptr);
    // Each component is held to 0 through 1, and NaN becomes 0.
    t_atom four[4] = {float_atom(-1), float_atom(2), float_atom(0.5), float_atom(NAN)};
    object_attr_setvalueof(x, gensym("bgcolor"), 4, four);
    EXPECT_EQ(numbers_of(x, "bgcolor"), (std::vector<double>{0, 1, 0.5, 0}));
    // Three components are red, green and blue; alpha becomes 1 and does not keep the 0 from the
    // store before.
    t_atom three[3] = {long_atom(0), float_atom(0.25), float_atom(0.75)};
    object_attr_setvalueof(x, gensym("bgcolor"), 3, three);
    EXPECT_EQ(numbers_of(x, "bgcolor"), (std::vector<double>{0, 0.25, 0.75, 1}));
    object_attr_setvalueof(x, gensym("bgcolor"), 2, four); // too few: ignored
    EXPECT_EQ(numbers_of(x, "bgcolor"), (std::vector<double>{0, 0.25, 0.75, 1}));

    // Clears the earlier stores to bgcolor, so that the first entry in set_order comes from the
    // alias.
    probe_log().clear();
    // The alpha of 3 ends as 1, so a store through the alias is clamped like one to bgcolor
    // itself.
    t_atom alias[4] = {float_atom(0.5), float_atom(0.5), float_atom(0.5), float_atom(3)};
    object_attr_setvalueof(x, gensym("brgb"), 4, alias);
    EXPECT_EQ(x->bgcolor.red, 0.5);
    EXPECT_EQ(x->bgcolor.alpha, 1.0);
    EXPECT_EQ(numbers_of(x, "brgb"), (std::vector<double>{0.5, 0.5, 0.5, 1}));
    ASSERT_FALSE(probe_log().set_order.empty());
    EXPECT_EQ(probe_log().set_order[0], gensym("bgcolor")); // the original hears of it
    object_free(x);
}

TEST(AttrValues, DisabledTouchAndObsolete)
{
    probe *x = probe_make(nullptr);
    // Attributes start enabled; the flag is kept for each attribute by name and can be taken back.
    EXPECT_EQ(object_attr_getdisabled(x, gensym("l")), 0);
    EXPECT_EQ(object_attr_setdisabled(x, gensym("l"), 1), ERR_NONE);
    EXPECT_EQ(object_attr_getdisabled(x, gensym("l")), 1);
    object_attr_setdisabled(x, gensym("l"), 0);
    EXPECT_EQ(object_attr_getdisabled(x, gensym("l")), 0);
    EXPECT_EQ(object_attr_setdisabled(x, gensym("nosuch"), 1), ERR_GENERIC);

    EXPECT_EQ(object_attr_touch(x, gensym("f64")), ERR_NONE);
    // A touch reaches the box under the attribute's name, although no value was passed.
    EXPECT_EQ(probe_log().touches, (std::vector<std::string>{"f64"}));
    EXPECT_EQ(object_attr_touch(x, gensym("nosuch")), ERR_GENERIC);

    t_atom v[3] = {long_atom(1), long_atom(2), long_atom(3)};
    // An obsolete attribute accepts a value without error, and reading it succeeds with no atoms.
    EXPECT_EQ(object_attr_setvalueof(x, gensym("oldcolor"), 3, v), ERR_NONE);
    long argc = 0;
    t_atom *argv = nullptr;
    EXPECT_EQ(object_attr_getvalueof(x, gensym("oldcolor"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(argc, 0);
    // argv went in as null, so whatever it points to now came from the host and is the caller's to
    // free.
    sysmem_freeptr(argv);
    object_free(x);
}

TEST(AttrValues, AttributeMessagesByName)
{
    probe *x = probe_make(nullptr);
    t_atom a = long_atom(12);
    // A message whose selector is an attribute's name sets that attribute.
    EXPECT_EQ(object_method_typed(x, gensym("l"), 1, &a, nullptr), ERR_NONE);
    EXPECT_EQ(x->l, 12);
    // The result says whether the name is an attribute, not whether anything was set.
    EXPECT_TRUE(hostra::attr_message(x, gensym("l"), 0, nullptr)); // no atoms: nothing
    EXPECT_EQ(x->l, 12);
    // Only the store of 12 sent a notice; the message without atoms sent none.
    EXPECT_TRUE(probe_log().notices.size() == 1);
    EXPECT_FALSE(hostra::attr_message(x, gensym("nosuch"), 1, &a));
    object_free(x);
}

} // namespace
