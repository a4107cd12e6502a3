// The console (wrapping, scroll-back, clearing, entry history), the
// inspector panel, canvas scrolling, the shortcut list and help patches.
#include "window_harness.h"

#include <algorithm>

namespace {

using namespace window_test;

// Console rows of a 480 x 292 window: the entry band is the last 18 pixels,
// row k (0 = newest) has its baseline 23 + 14 k pixels above the bottom.
int row_top(int height, int k) { return height - 23 - 14 * k - 10; }

bool row_has(const Shot &shot, int height, int k, bool (*wanted)(long rgb))
{
    for (int y = row_top(height, k); y < row_top(height, k) + 12; y++)
        for (int x = 0; x < 480; x++)
            if (wanted(shot.rgb(x, y)))
                return true;
    return false;
}

bool reddish(long p) { return ((p >> 16) & 0xff) > ((p >> 8) & 0xff) + 60; }
bool any_text(long p) { return p != 0x26282c; }

TEST_F(WindowTest, ConsoleWrapsLongLinesAndClears)
{
    std::string word(300, 'x');
    RunResult run = replay("resize 480 292\ntext " + word + "\nkey return\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // The error about the long message fills the newest rows, all in red.
    {
        Shot shot(dir_ / "shot.png");
        for (int k = 0; k < 3; k++)
            EXPECT_TRUE(row_has(shot, 292, k, reddish)) << "row " << k;
    }

    RunResult cleared = replay("resize 480 292\ntext dump\nkey return\nkey ctrl+l\n");
    ASSERT_EQ(cleared.status, 0) << cleared.err;
    Shot shot(dir_ / "shot.png");
    for (int k = 0; k < 4; k++)
        EXPECT_FALSE(row_has(shot, 292, k, any_text)) << "row " << k;
}

TEST_F(WindowTest, ConsoleScrollsBackAndTheEntryRemembers)
{
    RunResult run = replay("text add 500 0.5\nkey return\n"
                           "key up\nkey return             # the same line again\n"
                           "text bang\nkey up\nkey down\nkey return   # down comes back to bang\n"
                           "key up\nkey up\nkey up\nkey return    # stops at the oldest\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_lines(run.out, "window: > e add 500 0.5"), 3u) << run.out;
    EXPECT_EQ(count_lines(run.out, "window: > e bang"), 1u) << run.out;

    std::string many;
    for (int i = 0; i < 6; i++)
        many += "text dump\nkey return\n";
    RunResult scrolled = replay("resize 480 292\n" + many + "key pageup\n");
    ASSERT_EQ(scrolled.status, 0) << scrolled.err;
    Shot shot(dir_ / "shot.png");
    // The status line says it is scrolled back, in amber at its right end.
    bool amber = false;
    for (int x = 240; x < 480 && !amber; x++)
        for (int y = 142; y < 156 && !amber; y++) {
            long p = shot.rgb(x, y);
            amber = ((p >> 16) & 0xff) > 200 && (p & 0xff) < 160;
        }
    EXPECT_TRUE(amber);
}

TEST_F(WindowTest, InspectorRowsAreEditedByTyping)
{
    // The panel takes the right half of a 480 pixel window; its first row is
    // Patching Rectangle (below the "(no category)" header), its value goes
    // into the entry to be edited.
    RunResult run = replay("key ctrl+i\ndown 300 50\nup 300 50\n"
                           "key backspace\nkey backspace\nkey backspace\nkey backspace\n"
                           "key backspace\ntext 60.0\nkey return\n"
                           "text attr patching_rect\nkey return\nkey ctrl+z\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(count_lines(run.out, "e patching_rect = 20.0 20.0 200.0 60.0"), 1u) << run.out;
    EXPECT_EQ(count_lines(run.out, "window: undo e: attr patching_rect 20.0 20.0 200.0 60.0"), 1u)
        << run.out;
    EXPECT_EQ(rgb_at(dir_ / "shot.png", 470, 150), 0xf7f7f8) << "the panel";
}

// Rows of disabled attributes are greyed: scrolled to the Shadow category,
// of the lines of text in the panel only those of the attribute disabled at
// the start (Shadow Reflection Point: two lines of title, one of value) have
// no dark pixel.
TEST_F(WindowTest, InspectorGreysDisabledAttributes)
{
    RunResult run = replay("resize 700 766\nkey ctrl+i\nmove 500 300\nwheel 0 -5\n");
    ASSERT_EQ(run.status, 0) << run.err;
    Shot shot(dir_ / "shot.png");
    auto grey = [](long p) { return (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3; };
    int greyed = 0, dark = 0;
    long band_darkest = 255;
    bool in_band = false;
    for (int y = 20; y < 616; y++) {
        long darkest = 255;
        for (int x = 368; x < 540; x++)
            darkest = std::min<long>(darkest, grey(shot.rgb(x, y)));
        if (darkest < 235) {
            band_darkest = in_band ? std::min(band_darkest, darkest) : darkest;
            in_band = true;
        } else if (in_band) {
            in_band = false;
            (band_darkest > 140 ? greyed : dark)++;
        }
    }
    EXPECT_EQ(greyed, 3);
    EXPECT_GT(dark, 30) << "every other row and heading";
}

// The wheel over the panel scrolls its rows, and a click takes the row shown
// under the pointer.
TEST_F(WindowTest, InspectorRowsScroll)
{
    RunResult run = replay("key ctrl+i\nmove 300 60\nwheel 0 -2\ndown 300 44\nup 300 44\n"
                           "key return\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("window: > attr e patching_rect"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("window: > attr e "), std::string::npos) << run.out;
}

TEST_F(WindowTest, TheCanvasScrollsToBoxesBeyondTheWindow)
{
    write_file(dir_ / "far.hostra", "new e envel @patching_rect 20 400 200 100\n");
    RunResult before = replay("resize 480 300\n", {"far.hostra"});
    ASSERT_EQ(before.status, 0) << before.err;
    EXPECT_EQ(rgb_at(dir_ / "shot.png", 100, 50), 0xecece7);
    // Scrolled as far as the box lies (its bottom plus a margin): the box is
    // at y 10, and a press on it reaches it where it is shown.
    RunResult after = replay("resize 480 300\nwheel 0 -10\ndown 120 60\nup 120 60\n"
                             "text dump\nkey return\n",
                             {"far.hostra"});
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_NE(rgb_at(dir_ / "shot.png", 100, 50), 0xecece7);
    auto d = dumps(after.out);
    ASSERT_EQ(d.size(), 1u) << after.out;
    ASSERT_EQ(d[0].size(), 1u) << after.out;
    std::vector<double> point = numbers(d[0][0]);
    EXPECT_NEAR(point.at(0), (100 - 6) / 188.0 * 1000, 1e-9);
}

TEST_F(WindowTest, ShortcutListAndHelpPatch)
{
    RunResult listed = replay("key f1\n");
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_NE(rgb_at(dir_ / "shot.png", 2, 2), 0xecece7) << "the list dims the patcher";
    RunResult closed = replay("key f1\nkey esc\n");
    EXPECT_EQ(rgb_at(dir_ / "shot.png", 2, 2), 0xecece7);

    // Every gesture is listed, the locked mode's mouse among them; the list
    // scrolls when the window is too short for it.
    RunResult scrolled = replay("key f1\nkey pagedown\nkey pagedown\nkey pagedown\n"
                                "key pagedown\nkey pagedown\n");
    ASSERT_EQ(scrolled.status, 0) << scrolled.err;
    EXPECT_NE(rgb_at(dir_ / "shot.png", 2, 2), 0xecece7) << "still listed after scrolling";
}

} // namespace
