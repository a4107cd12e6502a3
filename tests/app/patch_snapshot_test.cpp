// Patch snapshots and their differences, applied both ways: what the
// window's undo relies on. A box comes back as it saved, with its place in
// the order and its wires; a typed box text names what is wrong with it.
#include "app/box_text.h"
#include "app/patch_file.h"
#include "app/patch_snapshot.h"

#include "app_env.h"
#include "support/atoms.h"

#include <gtest/gtest.h>

using hostra::app::BoxSetup;
using hostra::app::CreateResult;
using hostra::app::Patch;
using hostra::app::PatchBox;
using hostra::app::PatchDifference;
using hostra::app::PatchSnapshot;
using support::float_atom;
using support::long_atom;

using app_test::make;

namespace {

using app_test::send;

// Box names in the order the patch lists them, which lets a test compare places as well as
// membership.
std::vector<std::string> names(const Patch &patch)
{
    std::vector<std::string> out;
    for (const auto &b : patch.boxes())
        out.push_back(b->name);
    return out;
}

// Each edit, then its difference applied back and forth: the patch saves
// as before the edit, then as after it.
TEST(PatchSnapshot, DifferencesApplyBothWays)
{
    // The lambdas capture nothing, so they convert to plain function pointers. They look boxes up
    // by name in the patch they are handed.
    struct Case {
        const char *name;
        void (*edit)(Patch &);
    } cases[] = {
        {"an attribute",
         [](Patch &p) {
             // The temporary vector lives until the end of the full expression, so the pointer
             // from data() stays valid during the call.
             object_attr_setvalueof(p.find("a")->object, gensym("grid"), 1,
                                    std::vector<t_atom>{long_atom(3)}.data());
         }},
        {"points",
         [](Patch &p) {
             send(p.find("a"), "add", {float_atom(500), float_atom(0.5)});
         }},
        {"a new box", [](Patch &p) { make(p, "c"); }},
        {"a deleted box with its wires", [](Patch &p) { p.free_box(p.find("a")); }},
        {"a wire", [](Patch &p) { p.connect(p.find("b"), 1, p.find("a")); }},
        {"a removed wire", [](Patch &p) { p.disconnect(p.find("a"), 0, p.find("b")); }},
    };
    // Each row builds its own patch, so one edit never becomes the starting point of the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Patch patch;
        PatchBox *a = make(patch, "a");
        PatchBox *b = make(patch, "b");
        // A point in a and a wire to b give the deleting row something to bring back: content as
        // well as a connection.
        send(a, "add", {float_atom(0), float_atom(0)});
        ASSERT_TRUE(patch.connect(a, 0, b));
        // The two snapshots must enclose the edit, since the difference is worked out from them
        // alone and not from the live patch.
        PatchSnapshot before = hostra::app::snapshot_take(patch);
        c.edit(patch);
        PatchSnapshot after = hostra::app::snapshot_take(patch);
        PatchDifference d = hostra::app::snapshot_difference(before, after);
        // An empty difference would let the steps below pass without changing anything, so the
        // edit has to have registered first.
        ASSERT_FALSE(d.empty());
        std::string error;
        // true takes the patch back to before, and false below takes it forward to after. The
        // pointers a and b are not used from here on, because the deleting row has freed a; the
        // comparisons work on snapshots instead.
        ASSERT_TRUE(hostra::app::difference_apply(patch, d, true, &error)) << error;
        PatchSnapshot undone = hostra::app::snapshot_take(patch);
        EXPECT_EQ(undone.boxes, before.boxes);
        EXPECT_EQ(undone.wires, before.wires);
        ASSERT_TRUE(hostra::app::difference_apply(patch, d, false, &error)) << error;
        PatchSnapshot redone = hostra::app::snapshot_take(patch);
        EXPECT_EQ(redone.boxes, after.boxes);
        EXPECT_EQ(redone.wires, after.wires);
    }
}

// A box rebuilt from its saved state keeps its record, its place and every
// wire in their order; the wires deliver from the new object.
TEST(PatchSnapshot, RebuildKeepsRecordPlaceAndWires)
{
    Patch patch;
    PatchBox *a = make(patch, "a");
    PatchBox *b = make(patch, "b");
    PatchBox *c = make(patch, "c");
    // The order of connecting is what the test checks later: a to b is wire 0, b to c is wire 1
    // and a to c is wire 2. The rebuilt box b thus has one wire coming in and one going out.
    ASSERT_TRUE(patch.connect(a, 0, b));
    ASSERT_TRUE(patch.connect(b, 0, c));
    ASSERT_TRUE(patch.connect(a, 0, c));
    // Without a point, b could come back as a fresh default box and still match its saved text.
    send(b, "add", {float_atom(100), float_atom(1)});
    std::string error;
    t_dictionary *d = hostra::app::box_state_dictionary(hostra::app::box_state_text(*b), &error);
    ASSERT_NE(d, nullptr) << error;
    std::string state = hostra::app::box_state_text(*b);
    // Kept as an address to compare with and look up; it is not dereferenced after the rebuild.
    t_object *old = b->object;
    ASSERT_EQ(patch.rebuild(b, d), CreateResult::ok);
    // The dictionary still belongs to the caller after rebuild, so it is freed here.
    object_free(d);
    EXPECT_NE(b->object, old);
    EXPECT_EQ(patch.find("b"), b);
    EXPECT_EQ(patch.find_object(b->object), b);
    EXPECT_EQ(patch.find_object(old), nullptr);
    EXPECT_EQ(hostra::app::box_state_text(*b), state);
    EXPECT_EQ(names(patch), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(patch.connections().size(), 3u);
    // Guards the order. Had the rebuild removed b's wires and added them again at the end, a to c
    // would come first and wire 1 would start at a.
    EXPECT_EQ(patch.connections()[1].from, b);

    patch.place(c, 0);
    EXPECT_EQ(names(patch), (std::vector<std::string>{"c", "a", "b"}));
    // A place past the end means last: with three boxes, 99 puts c at index 2.
    patch.place(c, 99);
    EXPECT_EQ(names(patch), (std::vector<std::string>{"a", "b", "c"}));
    // No wire starts at c, so the call must return false and leave the three wires alone.
    EXPECT_FALSE(patch.disconnect(c, 0, a)) << "no such wire";
    EXPECT_EQ(patch.connections().size(), 3u);
}

TEST(BoxText, TypedBoxesAndWhatIsWrongWithThem)
{
    // An empty error marks text that should read, and entries is then the number of attributes
    // set: "envel @domain 1000 @mode 1" gives 2. For failing rows entries is not compared. The
    // unclosed quote row is the exception, handled by itself in the loop.
    struct Case {
        const char *text;
        const char *error; // "" when it reads
        size_t entries;
    } cases[] = {
        {"envel", "", 0},
        {"envel @domain 1000 @mode 1", "", 2},
        {"nx.envel @chans 2 @candycane 3", "", 2},
        {"", "type a class name, then @ATTR VALUES", 0},
        {"nosuch", "no class \"nosuch\"", 0},
        {"@domain 3", "the class name comes first, before any @ATTR", 0},
        {"envel @domain", "missing values for @domain", 0},
        {"envel @domain 10 @mode", "missing values for @mode", 0},
        {"envel @ 3", "an @ needs an attribute name", 0},
        {"envel @colour 1", "@colour: envel has no such attribute", 0},
        {"envel @domain much", "domain takes one number, not \"much\"", 0},
        {"envel @range 5", "range takes 2 numbers, got 1", 0},
        {"envel @bgcolor 1 0", "bgcolor takes 3 or 4 numbers, got 2", 0},
        {"envel @bgcolor 1 0 0 @fontname Arial", "", 2},
        {"envel @fontname 12", "fontname takes one symbol, not 12", 0},
        {"envel \"unclosed", "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Fresh for each row, so entries or an error left by an earlier text cannot count towards
        // this one.
        t_symbol *cls = nullptr;
        BoxSetup setup;
        std::string error;
        bool ok = hostra::app::box_setup_from_text(c.text, &cls, &setup, &error);
        // This row must fail although its error field is empty. It asks for some message without
        // fixing the wording, and has to leave the loop body before the checks below would take
        // the empty field as success.
        if (std::string(c.text) == "envel \"unclosed") {
            EXPECT_FALSE(ok);
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(ok, std::string(c.error).empty());
        // Compared on success too, so text that reads must leave the error empty.
        EXPECT_EQ(error, c.error);
        if (ok) {
            EXPECT_EQ(setup.entries.size(), c.entries);
        }
    }
}

} // namespace
