// `hostra window` end to end: mouse gestures on a box, undo, save, and input
// the window must survive.
#include "window_harness.h"

namespace {

using namespace window_test;

TEST_F(WindowTest, DragMovesTheNewPointAndUndoRestoresTheDump)
{
    RunResult edited =
        replay(std::string("text dump\nkey return\n") + drag_gesture + "text dump\nkey return\n");
    ASSERT_EQ(edited.status, 0) << edited.err;
    auto edited_dumps = dumps(edited.out);
    ASSERT_EQ(edited_dumps.size(), 2u) << edited.out;
    EXPECT_EQ(edited_dumps[0], (std::vector<std::string>{"0.0 0.0", "1000.0 1.0"}));
    ASSERT_EQ(edited_dumps[1].size(), 3u) << edited.out;
    std::vector<double> moved = numbers(edited_dumps[1][1]);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0], 500.0, 1e-9);
    EXPECT_NEAR(moved[1], 0.6, 1e-9);
    EXPECT_NE(edited.out.find("e.3: bang"), std::string::npos) << "the release bangs";
    // The point's marker is dark on the light plot; away from the curve the
    // plot background shows.
    EXPECT_LT(grey_at(dir_ / "shot.png", 120, 69), 120.0);
    EXPECT_GT(grey_at(dir_ / "shot.png", 150, 100), 180.0);

    RunResult undone = replay(std::string("text dump\nkey return\n") + drag_gesture +
                              "key ctrl+z\ntext dump\nkey return\n");
    ASSERT_EQ(undone.status, 0) << undone.err;
    auto undone_dumps = dumps(undone.out);
    ASSERT_EQ(undone_dumps.size(), 2u) << undone.out;
    EXPECT_EQ(undone_dumps[1], undone_dumps[0]);
    EXPECT_GT(grey_at(dir_ / "shot.png", 120, 69), 180.0) << "the point is gone from the picture";

    RunResult redone =
        replay(std::string(drag_gesture) + "key ctrl+z\nkey ctrl+shift+z\ntext dump\nkey return\n");
    ASSERT_EQ(redone.status, 0) << redone.err;
    auto redone_dumps = dumps(redone.out);
    ASSERT_EQ(redone_dumps.size(), 1u) << redone.out;
    EXPECT_EQ(redone_dumps[0], edited_dumps[1]);
}

// Undo puts the points back without making the box again, so what a patch
// file does not keep stays as the user left it: the zoom, the cursor and the
// playback stopped at the sustain point (the next `next` plays the release).
TEST_F(WindowTest, UndoKeepsZoomCursorAndThePlaybackPosition)
{
    write_file(dir_ / "played.hostra", "new e envel @patching_rect 20 20 200 100\n"
                                       "e add 0 0\ne add 500 1\ne add 1000 0\ne sustain 1 1\n"
                                       "e bang\nattr e zoom_x 0 0.5\nattr e cursor 250\n");
    RunResult run = replay("down 170 80\nup 170 80\nkey ctrl+z\n"
                           "text attr zoom_x\nkey return\ntext attr cursor\nkey return\n"
                           "text next\nkey return\ntext dump\nkey return\n",
                           {"played.hostra"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "window: undo e: mouse edit")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e zoom_x = 0.0 0.5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e cursor = 250.0")) << run.out;
    auto after_next = run.out.substr(run.out.find("window: > e next"));
    EXPECT_EQ(lines_of(after_next).at(1), "e.1: list 0.0 500.0") << run.out;
    auto d = dumps(run.out);
    ASSERT_EQ(d.size(), 1u) << run.out;
    EXPECT_EQ(d[0], (std::vector<std::string>{"0.0 0.0", "500.0 1.0", "1000.0 0.0"}));
}

// A curve press (modifier 8, mode 1) on the rising segment switches the box
// to drag-delta reporting; each movement of dy adds 0.05 * dy to the end
// point's curve, a tenth of that with shift (2).
TEST_F(WindowTest, CurveGestureGoesThroughDragDelta)
{
    struct Case {
        const char *drag_mods;
        double expected_curve;
    } cases[] = {
        {"alt", 0.05 * 2 + 0.05 * 4}, // dy 2, then dy 4
        {"alt+shift", 0.005 * 2 + 0.005 * 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drag_mods);
        // The press at box (100, 56) is on the segment from (0, 0) to (1000, 1),
        // which passes box y 19 + 75 * 0.5 = 56.5 at box x 100.
        RunResult run = replay(std::string("text mode 1\nkey return\ndown 120 76 alt\n") +
                               "drag 120 78 " + c.drag_mods + "\ndrag 120 82 " + c.drag_mods +
                               "\nup 120 82\ntext dump\nkey return\n");
        ASSERT_EQ(run.status, 0) << run.err;
        auto d = dumps(run.out);
        ASSERT_EQ(d.size(), 1u) << run.out;
        ASSERT_EQ(d[0].size(), 2u) << run.out;
        std::vector<double> end = numbers(d[0][1]);
        ASSERT_EQ(end.size(), 3u) << d[0][1];
        EXPECT_NEAR(end[2], c.expected_curve, 1e-9);
    }
}

TEST_F(WindowTest, SaveWritesTheEditedPatchAndItLoadsBack)
{
    // The script's patch is untitled: Ctrl+S asks for the path.
    RunResult made = replay(std::string(drag_gesture) + "key ctrl+s\ntext box.json\nkey return\n");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(has_line(made.out, "window: title box.json - hostra")) << made.out;
    EXPECT_NE(made.out.find("window: saved box.json"), std::string::npos) << made.out;
    RunResult reopened = replay("text dump\nkey return\n", {"box.json"});
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    auto d = dumps(reopened.out);
    ASSERT_EQ(d.size(), 1u) << reopened.out;
    ASSERT_EQ(d[0].size(), 3u) << reopened.out;
    std::vector<double> moved = numbers(d[0][1]);
    EXPECT_NEAR(moved.at(0), 500.0, 1e-9);
    EXPECT_NEAR(moved.at(1), 0.6, 1e-9);
}

// Input the window must survive: each replay ends normally, the box keeps
// its two points unless the case edits it, and nothing reaches a box that
// the pointer is not over.
TEST_F(WindowTest, BadInputLeavesTheWindowWorking)
{
    struct Case {
        const char *name;
        std::string events;
        size_t points_after; // 0: no dump expected (the window closed first)
        bool bangs;
    } cases[] = {
        {"closed mid-drag", "down 73 54\ndrag 90 60\nclose\ndrag 120 69\nup 120 69\n", 0, true},
        {"resized to nothing and back",
         // While the window shows nothing a press reaches no box; once it is
         // back the same press adds the point.
         "resize 0 0\ndown 73 54\nup 73 54\nresize 480 292\ndown 73 54\nup 73 54\n"
         "text dump\nkey return\n",
         3, true},
        {"outside every box",
         "down 400 140\ndrag 60 60\nup 60 60\ndown 100 280\nup 100 280\n"
         "down -1e30 1e30\ndrag 1e30 -1e30\nup 5 5\nmove 99999 5\ntext dump\nkey return\n",
         2, false},
        {"undo and redo with nothing done", "key ctrl+z\nkey ctrl+shift+z\ntext dump\nkey return\n",
         2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = replay(c.events);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("e.3: bang") != std::string::npos, c.bangs) << run.out;
        auto d = dumps(run.out);
        if (c.points_after == 0) {
            EXPECT_TRUE(d.empty()) << "events after close are not played";
        } else {
            ASSERT_EQ(d.size(), 1u) << run.out;
            EXPECT_EQ(d[0].size(), c.points_after) << run.out;
        }
        EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
        fs::remove(dir_ / "shot.png");
    }
}

TEST_F(WindowTest, BrokenPatchFileOpensNoWindowAndStaysAsItWas)
{
    const std::string broken = "{\"format\": \"hostra-patch\", \"version\": 1, \"boxes\": [";
    write_file(dir_ / "broken.json", broken);
    RunResult run = replay("down 73 54\nup 73 54\nkey ctrl+s\n", {"broken.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.json"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir_ / "broken.json"), broken);
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

TEST_F(WindowTest, BadReplayLineIsReportedWithItsLine)
{
    RunResult run = replay("down 73 54\nwiggle 1 2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("test.events:2: unknown event wiggle"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

} // namespace

namespace {

using namespace window_test;

// A wrong window command line names what is wrong, then the usage (status
// 2); a script that cannot be read is named with the system's reason.
TEST_F(WindowTest, AWrongCommandLineSaysWhatIsWrong)
{
    struct Case {
        std::vector<std::string> args;
        int status;
        const char *first_line;
    } cases[] = {
        {{"--bogus"}, 2, "hostra: unknown option --bogus for window"},
        {{"--replay"}, 2, "hostra: --replay needs an events file"},
        {{"box.hostra", "--screenshot"}, 2, "hostra: --screenshot needs a picture file (FILE.png)"},
        {{"a.json", "box.hostra", "c.hostra"},
         2,
         "hostra: window takes one patch and one script, got another: c.hostra"},
        {{"nope.hostra"}, 1, "hostra: cannot open nope.hostra: No such file or directory"},
        {{"."}, 1, "hostra: cannot open .: not a regular file (a folder)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        RunResult run = run_window(dir_, c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_EQ(lines_of(run.err).at(0), c.first_line);
        if (c.status == 2) {
            EXPECT_EQ(lines_of(run.err).at(1).rfind("usage: hostra window", 0), 0u);
        }
    }
}

} // namespace
