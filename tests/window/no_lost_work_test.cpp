// The window never loses work: the title shows unsaved changes, closing
// with them asks, Esc cancels instead of quitting, every edit is one undo
// step of the whole saved state with its name on the console, and a box
// whose rectangle changed is shown at its new size.
#include "window_harness.h"

namespace {

using namespace window_test;

// Each prompt answer after an edit and a close: whether the window went on
// (the dump after the answer ran), and what was written.
TEST_F(WindowTest, ClosingWithUnsavedChangesAsks)
{
    // The patch file of the box: the script's patch saved under a name.
    RunResult named = replay("key ctrl+shift+s\ntext box.json\nkey return\n");
    ASSERT_EQ(named.status, 0) << named.err;
    const std::string pristine = read_file(dir_ / "box.json");
    ASSERT_FALSE(pristine.empty()) << named.out;
    struct Case {
        const char *name;
        std::string events;
        bool saved;
        bool went_on;
        const char *note;
    } cases[] = {
        {"save", "key s\n", true, false, "window: saved box.json"},
        {"discard", "key d\n", false, false, "window: closed without saving"},
        {"cancel with esc", "key esc\n", false, true, "window: close cancelled"},
        {"cancel with c", "key c   # keeps the window\n", false, true, "window: close cancelled"},
        {"save as", "key a\ntext other.json\nkey return\n", false, false,
         "window: saved other.json"},
        // The prompt's lines in a 480 x 310 window: S at y 141..155, D two below.
        {"click save", "down 200 148\nup 200 148\n", true, false, "window: saved box.json"},
        {"click discard", "down 200 176\nup 200 176\n", false, false,
         "window: closed without saving"},
        {"click beside the prompt, then esc", "down 10 10\nup 10 10\nkey esc\n", false, true,
         "window: close cancelled"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        write_file(dir_ / "box.json", pristine);
        fs::remove(dir_ / "other.json");
        RunResult run = replay(std::string("text add 500 0.5\nkey return\nclose\nclose\n") +
                                   c.events + "text dump\nkey return\n",
                               {"box.json"});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(has_line(run.out, "window: title box.json * - hostra")) << run.out;
        EXPECT_TRUE(has_line(run.out, c.note)) << run.out;
        // A second close while the prompt shows says nothing more.
        EXPECT_EQ(
            count_lines(run.out,
                        "window: unsaved changes: S saves, A saves as, D discards, Esc cancels"),
            1u)
            << run.out;
        EXPECT_EQ(read_file(dir_ / "box.json") != pristine, c.saved);
        EXPECT_EQ(dumps(run.out).size(), c.went_on ? 1u : 0u) << run.out;
        if (c.saved) {
            EXPECT_TRUE(has_line(run.out, "window: title box.json - hostra")) << run.out;
        }
    }
    // Nothing changed: the close is at once.
    RunResult clean = replay("close\ntext dump\nkey return\n", {"box.json"});
    ASSERT_EQ(clean.status, 0) << clean.err;
    EXPECT_TRUE(dumps(clean.out).empty()) << clean.out;
    EXPECT_FALSE(has_line(clean.out, "window: title box.json * - hostra"));
}

// Esc takes back typing and the gesture in progress, and the window stays.
TEST_F(WindowTest, EscCancelsAndNeverQuits)
{
    struct Case {
        const char *name;
        std::string events;
        size_t points;
    } cases[] = {
        {"typing", "text add 500 0.5\nkey esc\nkey return\n", 2},
        {"a mouse gesture", "down 73 54\ndrag 120 69\nkey esc\nup 120 69\n", 2},
        {"nothing", "key esc\nkey esc\n", 2},
        {"after the cancel the entry works", "text add 5\nkey esc\ntext add 500 0.5\nkey return\n",
         3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = replay(c.events + "text dump\nkey return\n");
        ASSERT_EQ(run.status, 0) << run.err;
        auto d = dumps(run.out);
        ASSERT_EQ(d.size(), 1u) << run.out;
        EXPECT_EQ(d[0].size(), c.points) << run.out;
    }
}

// Typed attribute messages are undo steps of their own, named on the
// console, undone in the reverse order of the edits.
TEST_F(WindowTest, UndoNamesEachEditAndGoesBackInOrder)
{
    RunResult run = replay(std::string(drag_gesture) + "text grid 3\nkey return\n"
                                                       "text attr mode 1\nkey return\n"
                                                       "key ctrl+z\ntext attr mode\nkey return\n"
                                                       "key ctrl+z\ntext attr grid\nkey return\n"
                                                       "key ctrl+z\ntext dump\nkey return\n"
                                                       "key ctrl+z\n"
                                                       "key ctrl+shift+z\ntext dump\nkey return\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "window: undo e: attr mode 1")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e mode = 0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: undo e: grid 3")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e grid = 0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: undo e: mouse edit")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: nothing to undo")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: redo e: mouse edit")) << run.out;
    auto d = dumps(run.out);
    ASSERT_EQ(d.size(), 2u) << run.out;
    EXPECT_EQ(d[0].size(), 2u) << "the drag's point is undone";
    EXPECT_EQ(d[1].size(), 3u) << "and redone";
    // Undone to where it began: the title loses its mark.
    EXPECT_TRUE(has_line(run.out, "window: title box.hostra (untitled) - hostra")) << run.out;
}

// A box given a new rectangle by message is shown at its new size, and the
// space it left shows the patcher.
TEST_F(WindowTest, ANewRectangleIsShownAtOnce)
{
    RunResult wide = replay("");
    ASSERT_EQ(wide.status, 0) << wide.err;
    double inside = grey_at(dir_ / "shot.png", 180, 110);
    RunResult narrow = replay("text patching_rect 20 20 100 100\nkey return\n");
    ASSERT_EQ(narrow.status, 0) << narrow.err;
    EXPECT_NE(grey_at(dir_ / "shot.png", 180, 110), inside);
    EXPECT_EQ(rgb_at(dir_ / "shot.png", 180, 110), 0xecece7) << "the patcher background";
}

// Without a display only a screenshot is made; anything else says why.
TEST_F(WindowTest, WithoutADisplayOnlyAScreenshotIsMade)
{
    write_file(dir_ / "none.events", "");
    RunResult refused = run_window(dir_, {"box.hostra"}, false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("no display"), std::string::npos) << refused.err;
    RunResult shot = run_window(dir_, {"box.hostra", "--screenshot", "offscreen.png"}, false);
    EXPECT_EQ(shot.status, 0) << shot.err;
    EXPECT_GT(grey_at(dir_ / "offscreen.png", 5, 5), 200.0);
}

} // namespace
