// The window's undo history against a real patch: every kind of edit comes
// back as it was and goes forward again, byte for byte in the saved state,
// and the history holds one copy of each box plus only what steps changed.
#include "window/undo.h"

#include "app/patch_file.h"
#include "app/patch_snapshot.h"

#include "app/app_env.h"
#include "support/atoms.h"

#include <gtest/gtest.h>

using hostra::app::Patch;
using hostra::app::PatchBox;
using hostra::app::PatchSnapshot;
using hostra::tool::UndoHistory;
using support::float_atom;
using support::long_atom;

namespace {

using app_test::send;

struct Edit {
    const char *name;
    // Makes the edit; names the box the window would name as touched.
    const char *(*run)(Patch &);
};

const Edit edits[] = {
    {"points of a box",
     [](Patch &p) {
         send(p.find("a"), "add", {float_atom(500), float_atom(0.5)});
         return "a";
     }},
    {"an attribute",
     [](Patch &p) {
         object_attr_setvalueof(p.find("a")->object, gensym("grid"), 1,
                                std::vector<t_atom>{long_atom(3)}.data());
         return "a";
     }},
    {"a moved box",
     [](Patch &p) {
         hostra::box_resize(p.find("b")->object, 260, 140);
         return "";
     }},
    {"a new box",
     [](Patch &p) {
         app_test::make(p, "c");
         return "";
     }},
    {"a deleted box with its wire",
     [](Patch &p) {
         p.free_box(p.find("a"));
         return "";
     }},
    {"a wire",
     [](Patch &p) {
         p.connect(p.find("b"), 1, p.find("a"));
         return "";
     }},
};

TEST(UndoHistory, EveryEditGoesBackAndForthExactly)
{
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.name);
        Patch patch;
        PatchBox *a = app_test::make(patch, "a");
        PatchBox *b = app_test::make(patch, "b");
        send(a, "add", {float_atom(0), float_atom(0)});
        ASSERT_TRUE(patch.connect(a, 0, b));
        UndoHistory history;
        PatchSnapshot before = hostra::app::snapshot_take(patch);
        history.begin(patch);
        std::string touched = e.run(patch);
        if (!touched.empty())
            history.touched(touched);
        ASSERT_TRUE(history.commit(patch, e.name));
        PatchSnapshot after = hostra::app::snapshot_take(patch);
        EXPECT_TRUE(history.modified());

        std::string label, error;
        ASSERT_TRUE(history.undo(patch, &label, &error)) << error;
        EXPECT_EQ(label, e.name);
        PatchSnapshot undone = hostra::app::snapshot_take(patch);
        EXPECT_EQ(undone.boxes, before.boxes);
        EXPECT_EQ(undone.wires, before.wires);
        EXPECT_FALSE(history.modified());

        ASSERT_TRUE(history.redo(patch, &label, &error)) << error;
        PatchSnapshot redone = hostra::app::snapshot_take(patch);
        EXPECT_EQ(redone.boxes, after.boxes);
        EXPECT_EQ(redone.wires, after.wires);
    }
}

TEST(UndoHistory, CancelPutsThePatchBackAndRecordsNothing)
{
    Patch patch;
    PatchBox *a = app_test::make(patch, "a");
    PatchSnapshot before = hostra::app::snapshot_take(patch);
    UndoHistory history;
    history.begin(patch);
    send(a, "add", {float_atom(250), float_atom(1)});
    history.touched("a");
    std::string error;
    ASSERT_TRUE(history.cancel(patch, &error)) << error;
    EXPECT_EQ(hostra::app::snapshot_take(patch).boxes, before.boxes);
    std::string label;
    EXPECT_FALSE(history.undo(patch, &label, &error));
    EXPECT_TRUE(label.empty());
}

// The box an edit was aimed at, when nothing told of a change: read whole
// unless its class reports changes by notice; then its saved attributes,
// which a box may change unreported, are still compared.
TEST(UndoHistory, AnAimedBoxIsReadWholeUnlessNoticesWouldTell)
{
    struct Case {
        const char *name;
        bool class_reports;
        void (*edit)(PatchBox *);
        bool step;
    } cases[] = {
        {"points, class silent", false,
         [](PatchBox *a) {
             send(a, "add", {float_atom(300), float_atom(0.5)});
         },
         true},
        {"an attribute, class reports", true,
         [](PatchBox *a) {
             object_attr_setvalueof(a->object, gensym("grid"), 1,
                                    std::vector<t_atom>{long_atom(3)}.data());
         },
         true},
        {"nothing, class reports", true, [](PatchBox *) {}, false},
        {"nothing, class silent", false, [](PatchBox *) {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Patch patch;
        PatchBox *a = app_test::make(patch, "a");
        app_test::make(patch, "b");
        send(a, "add", {float_atom(0), float_atom(0)});
        UndoHistory history;
        if (c.class_reports)
            history.reported("b", gensym("envel")); // another box of the class told of a change
        PatchSnapshot before = hostra::app::snapshot_take(patch);
        history.begin(patch);
        c.edit(a);
        history.aimed("a");
        ASSERT_EQ(history.commit(patch, "click"), c.step);
        if (!c.step)
            continue;
        PatchSnapshot after = hostra::app::snapshot_take(patch);
        std::string label, error;
        ASSERT_TRUE(history.undo(patch, &label, &error)) << error;
        EXPECT_EQ(hostra::app::snapshot_take(patch).boxes, before.boxes);
        ASSERT_TRUE(history.redo(patch, &label, &error)) << error;
        EXPECT_EQ(hostra::app::snapshot_take(patch).boxes, after.boxes);
    }
}

// A box changed behind the history's back since a step is not put back
// from that step: the undo names the box and leaves it as it is.
TEST(UndoHistory, AStepNeedsTheBoxAsItLeftIt)
{
    Patch patch;
    PatchBox *a = app_test::make(patch, "a");
    UndoHistory history;
    history.begin(patch);
    send(a, "add", {float_atom(100), float_atom(1)});
    history.touched("a");
    ASSERT_TRUE(history.commit(patch, "first"));
    send(a, "add", {float_atom(200), float_atom(0)}); // outside any edit
    history.touched("a");
    std::string changed = hostra::app::box_state_text(*a);
    std::string label, error;
    EXPECT_FALSE(history.undo(patch, &label, &error));
    EXPECT_EQ(label, "first");
    EXPECT_NE(error.find("box a is not as the step left it"), std::string::npos) << error;
    EXPECT_EQ(hostra::app::box_state_text(*a), changed);
}

// A step that changed nothing is no step; a change made between edits
// belongs to none.
TEST(UndoHistory, OnlyEditsThatChangeSomethingAreSteps)
{
    Patch patch;
    PatchBox *a = app_test::make(patch, "a");
    UndoHistory history;
    history.begin(patch);
    history.touched("a");
    EXPECT_FALSE(history.commit(patch, "nothing"));

    send(a, "add", {float_atom(100), float_atom(1)}); // outside any edit
    history.touched("a");
    history.begin(patch);
    send(a, "add", {float_atom(200), float_atom(0)});
    history.touched("a");
    ASSERT_TRUE(history.commit(patch, "second point"));
    std::string label, error;
    ASSERT_TRUE(history.undo(patch, &label, &error)) << error;
    EXPECT_NE(hostra::app::box_state_text(*patch.find("a")).find("100"), std::string::npos)
        << "the change made between edits stays";
}

// Many one-point edits of a large box: the history holds the box's saved
// text once and a few bytes per step, not two copies per step.
TEST(UndoHistory, HoldsWhatStepsChangedNotCopiesOfTheBox)
{
    Patch patch;
    PatchBox *a = app_test::make(patch, "a");
    for (int i = 0; i < 5000; i++)
        send(a, "add", {float_atom(i * 0.2), float_atom((i % 7) / 7.0)});
    size_t text = hostra::app::box_state_text(*a).size();
    UndoHistory history;
    for (int step = 0; step < 50; step++) {
        history.begin(patch);
        send(a, "add", {float_atom(step * 19.3 + 0.1), float_atom(0.5)});
        history.touched("a");
        ASSERT_TRUE(history.commit(patch, "add"));
    }
    EXPECT_LT(history.held_bytes(), text + text / 10);
    std::string label, error;
    for (int step = 0; step < 50; step++)
        ASSERT_TRUE(history.undo(patch, &label, &error)) << error;
    EXPECT_FALSE(history.modified());
}

} // namespace
