// Box states as bytes, the window undo's form of what a patch file stores:
// they read back to the same dictionary, two states have equal bytes
// exactly when they save alike, an edit changes only the bytes around it,
// and bytes that are not a dictionary's are refused, never read past.
#include "app/box_state_bytes.h"
#include "app/patch_file.h"

#include "app_env.h"
#include "support/atoms.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using hostra::app::Patch;
using hostra::app::PatchBox;
using support::float_atom;
using support::long_atom;

using app_test::make;
using app_test::send;

namespace {

std::string bytes_of(t_dictionary *d) { return hostra::app::dictionary_state_bytes(d); }

size_t common_prefix(const std::string &a, const std::string &b)
{
    return std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first -
           a.begin();
}

size_t common_suffix(const std::string &a, const std::string &b)
{
    return std::mismatch(a.rbegin(), a.rbegin() + std::min(a.size(), b.size()), b.rbegin()).first -
           a.rbegin();
}

// Boxes of both classes in several states: the bytes read back to a
// dictionary a box is made from that saves as the first one did, to the
// byte and to the letter of the JSON text.
TEST(BoxStateBytes, ReadBackToWhatTheBoxSaves)
{
    struct Case {
        const char *name;
        const char *class_name;
        void (*fill)(PatchBox *);
    } cases[] = {
        {"no points", "envel", [](PatchBox *) {}},
        {"points and a sustain", "envel",
         [](PatchBox *b) {
             for (int i = 0; i < 20; i++)
                 send(b, "add", {float_atom(i * 37.3), float_atom((i % 7) / 7.0)});
             send(b, "sustain", {long_atom(3), long_atom(1)});
         }},
        {"curves and attributes", "envel",
         [](PatchBox *b) {
             send(b, "mode", {long_atom(1)});
             send(b, "xyc", {float_atom(100), float_atom(1), float_atom(0.4)});
             send(b, "xyc", {float_atom(900), float_atom(-0.25), float_atom(-0.9)});
             object_attr_setvalueof(b->object, gensym("domain"), 1,
                                    std::vector<t_atom>{float_atom(2000)}.data());
         }},
        {"channels", "nx.envel",
         [](PatchBox *b) {
             object_attr_setvalueof(b->object, gensym("chans"), 1,
                                    std::vector<t_atom>{long_atom(3)}.data());
             send(b, "add", {float_atom(10), float_atom(0.5)});
             send(b, "setvalue",
                  {long_atom(3), support::sym_atom("add"), float_atom(500), float_atom(1)});
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Patch patch;
        PatchBox *box = nullptr;
        ASSERT_EQ(patch.create("a", gensym(c.class_name), {}, &box), hostra::app::CreateResult::ok);
        c.fill(box);
        std::string bytes = hostra::app::box_state_bytes(*box);
        std::string error;
        t_dictionary *d = hostra::app::state_bytes_dictionary(bytes, &error);
        ASSERT_NE(d, nullptr) << error;
        EXPECT_EQ(bytes_of(d), bytes);
        PatchBox *copy = nullptr;
        ASSERT_EQ(patch.create_from_dictionary("b", box->class_name, d, &copy),
                  hostra::app::CreateResult::ok);
        object_free(d);
        EXPECT_EQ(hostra::app::box_state_bytes(*copy), bytes);
        EXPECT_EQ(hostra::app::box_state_text(*copy), hostra::app::box_state_text(*box));

        std::string attributes = hostra::app::box_attribute_bytes(*box);
        ASSERT_LT(attributes.size(), bytes.size());
        EXPECT_EQ(bytes.compare(0, attributes.size(), attributes), 0);
        EXPECT_TRUE(bytes[attributes.size()] == 'k' || bytes[attributes.size()] == '}');
    }
}

// Each atom kind reads back as it was written; all the NaNs save alike,
// as the file's "nan" does, and the two zeros do not.
TEST(BoxStateBytes, AtomsReadBackByKind)
{
    t_dictionary *inner = dictionary_new();
    dictionary_appendatoms(inner, gensym("deep"), 1, std::vector<t_atom>{long_atom(7)}.data());
    t_atom obj;
    atom_setobj(&obj, inner);
    std::vector<t_atom> atoms = {long_atom(0),
                                 long_atom(-128),
                                 long_atom(127),
                                 long_atom(128),
                                 long_atom(-1L << 40),
                                 float_atom(0.5),
                                 float_atom(0.1),
                                 float_atom(-0.0),
                                 float_atom(INFINITY),
                                 float_atom(1e-300),
                                 support::sym_atom(""),
                                 support::sym_atom("é x"),
                                 obj};
    t_dictionary *d = dictionary_new();
    dictionary_appendatoms(d, gensym("all"), static_cast<long>(atoms.size()), atoms.data());
    dictionary_appendatoms(d, gensym("none"), 0, nullptr);
    std::string error;
    t_dictionary *back = hostra::app::state_bytes_dictionary(bytes_of(d), &error);
    ASSERT_NE(back, nullptr) << error;
    long argc = 0;
    t_atom *argv = nullptr;
    ASSERT_EQ(dictionary_getatoms(back, gensym("all"), &argc, &argv), ERR_NONE);
    ASSERT_EQ(argc, static_cast<long>(atoms.size()));
    for (size_t i = 0; i + 1 < atoms.size(); i++) {
        SCOPED_TRACE(i);
        ASSERT_EQ(argv[i].a_type, atoms[i].a_type);
        if (atoms[i].a_type == A_LONG)
            EXPECT_EQ(argv[i].a_w.w_long, atoms[i].a_w.w_long);
        else if (atoms[i].a_type == A_FLOAT)
            EXPECT_EQ(std::memcmp(&argv[i].a_w.w_float, &atoms[i].a_w.w_float, sizeof(double)), 0);
        else
            EXPECT_EQ(argv[i].a_w.w_sym, atoms[i].a_w.w_sym);
    }
    ASSERT_EQ(argv[atoms.size() - 1].a_type, A_OBJ);
    EXPECT_EQ(bytes_of(reinterpret_cast<t_dictionary *>(argv[atoms.size() - 1].a_w.w_obj)),
              bytes_of(inner));
    ASSERT_EQ(dictionary_getatoms(back, gensym("none"), &argc, &argv), ERR_NONE);
    EXPECT_EQ(argc, 0);
    object_free(back);
    object_free(d);

    auto one = [](double v) {
        t_dictionary *x = dictionary_new();
        dictionary_appendatoms(x, gensym("v"), 1, std::vector<t_atom>{float_atom(v)}.data());
        std::string out = bytes_of(x);
        object_free(x);
        return out;
    };
    EXPECT_EQ(one(std::nan("1")), one(-std::nan("2")));
    EXPECT_NE(one(0.0), one(-0.0));
    EXPECT_NE(one(1.0), one(1.0 + 1e-15));
}

// One point added amid many changes the bytes of that point and nothing
// before or after it: what keeps an undo step the size of its edit.
TEST(BoxStateBytes, AnEditChangesOnlyTheBytesAroundIt)
{
    Patch patch;
    PatchBox *a = make(patch, "a");
    for (int i = 0; i < 1000; i++)
        send(a, "add", {float_atom(i), float_atom((i % 7) / 7.0)});
    std::string before = hostra::app::box_state_bytes(*a);
    send(a, "add", {float_atom(500.5), float_atom(0.25)});
    std::string after = hostra::app::box_state_bytes(*a);
    size_t prefix = common_prefix(before, after);
    size_t suffix = std::min(common_suffix(before, after), before.size() - prefix);
    EXPECT_LT(before.size() - prefix - suffix, 8u);
    EXPECT_LT(after.size() - prefix - suffix, 40u);
    EXPECT_GT(prefix, before.size() / 3);

    PatchBox *b = make(patch, "b");
    for (int i = 0; i < 1000; i++)
        send(b, "add", {float_atom(i), float_atom((i % 7) / 7.0)});
    EXPECT_EQ(hostra::app::box_state_bytes(*b), before) << "the same state, the same bytes";
}

// Bytes cut short anywhere, with a stray tag, with more after the end or
// with a value a file cannot store: refused with a reason.
TEST(BoxStateBytes, BadBytesAreRefused)
{
    Patch patch;
    PatchBox *a = make(patch, "a");
    send(a, "add", {float_atom(100), float_atom(0.3)});
    std::string bytes = hostra::app::box_state_bytes(*a);
    std::string error;
    for (size_t n = 0; n < bytes.size(); n++) {
        error.clear();
        t_dictionary *d = hostra::app::state_bytes_dictionary(bytes.substr(0, n), &error);
        EXPECT_EQ(d, nullptr) << n;
        EXPECT_FALSE(error.empty()) << n;
        if (d)
            object_free(d);
    }
    std::string stray = bytes;
    stray.insert(stray.size() - 1, "?");
    std::string after = bytes + "}";
    // Nested deeper than a file holds them: not storable.
    t_dictionary *d = dictionary_new();
    for (int depth = 0; depth < 40; depth++) {
        t_dictionary *outer = dictionary_new();
        t_atom inner;
        atom_setobj(&inner, d);
        dictionary_appendatoms(outer, gensym("in"), 1, &inner);
        d = outer;
    }
    std::string too_deep = bytes_of(d);
    object_free(d);
    for (const std::string *bad : {&stray, &after, &too_deep}) {
        error.clear();
        EXPECT_EQ(hostra::app::state_bytes_dictionary(*bad, &error), nullptr);
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
