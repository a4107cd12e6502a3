// What the host boxes draw: probes of painted pictures for the states a
// user reads off them (a toggle's cross, a button's flash, a preset's
// filled and recalled squares, a ramp's bar, a pressed message box).
#include "app/runner.h"
#include "support/module_env.h"
#include "support/picture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A runner on the program's host that keeps its patch between scripts.
struct Painter {
    std::ostringstream out, err;
    hostra::app::Runner runner{support::module_host(), out, err};

    void run(const std::string &script)
    {
        std::istringstream in(script);
        ASSERT_EQ(runner.run(in, "t.hostra"), 0) << err.str();
    }
    hostra::Picture paint(const std::string &name)
    {
        hostra::Picture pic;
        hostra::app::PatchBox *box = runner.patch().find(name);
        EXPECT_NE(box, nullptr) << name;
        if (box) {
            EXPECT_TRUE(hostra::view_paint(box->view, &pic)) << name;
        }
        return pic;
    }
};

// The accent colour is blue; the background and the ink are grey.
bool bluish(support::Rgba p) { return p.b > p.r + 60; }
int brightness(support::Rgba p) { return (p.r + p.g + p.b) / 3; }

TEST(HostBoxPaint, ToggleShowsItsCrossOnlyWhenOn)
{
    Painter p;
    p.run("new t toggle\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("t"), 12, 12)));
    p.run("t 1\n");
    hostra::Picture on = p.paint("t");
    EXPECT_EQ(on.width, 24);
    EXPECT_TRUE(bluish(support::pixel(on, 12, 12)));
    p.run("t set 0\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("t"), 12, 12)));
}

TEST(HostBoxPaint, ButtonFlashesUntilItsTimeIsUp)
{
    Painter p;
    p.run("new b button\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("b"), 12, 12)));
    p.run("click b\nwait 100\n");
    EXPECT_TRUE(bluish(support::pixel(p.paint("b"), 12, 12)));
    p.run("wait 50\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("b"), 12, 12)));
}

TEST(HostBoxPaint, PresetFillsStoredSlotsAndRingsTheRecalledOne)
{
    Painter p;
    // Squares of 14 pixels, 3 apart, from x 3: slot N's centre at 17N - 7.
    p.run("new ps preset @slots 4 @patching_rect 0 0 80 20\nps store 2\nps store 3\n"
          "ps recall 3\n");
    hostra::Picture pic = p.paint("ps");
    int empty = brightness(support::pixel(pic, 10, 10));
    EXPECT_LT(brightness(support::pixel(pic, 27, 10)), empty - 40);
    EXPECT_LT(brightness(support::pixel(pic, 44, 10)), empty - 40);
    EXPECT_EQ(brightness(support::pixel(pic, 61, 10)), empty);
    // The ring around slot 3 lies in the gap beside it; slot 2 has none.
    EXPECT_TRUE(bluish(support::pixel(pic, 36, 10)));
    EXPECT_FALSE(bluish(support::pixel(pic, 19, 10)));
}

TEST(HostBoxPaint, RampBarCoversItsValueFromZeroToOne)
{
    Painter p;
    p.run("new r ramp @patching_rect 0 0 100 22\nr 0.5\n");
    hostra::Picture half = p.paint("r");
    int bar = brightness(support::pixel(half, 40, 18));
    int rest = brightness(support::pixel(half, 60, 18));
    EXPECT_LT(bar, rest - 20);
    p.run("r 1 100\nwait 60\n");
    hostra::Picture moved = p.paint("r");
    EXPECT_LT(brightness(support::pixel(moved, 75, 18)), rest - 20);
    EXPECT_EQ(brightness(support::pixel(moved, 85, 18)), rest);
}

TEST(HostBoxPaint, MessageOutlineTurnsToTheAccentWhilePressed)
{
    Painter p;
    p.run("new m message bang\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("m"), 50, 0)));
    p.run("mouse m down 50 10\n");
    EXPECT_TRUE(bluish(support::pixel(p.paint("m"), 50, 0)));
    p.run("mouse m up 50 10\n");
    EXPECT_FALSE(bluish(support::pixel(p.paint("m"), 50, 0)));
}

} // namespace
