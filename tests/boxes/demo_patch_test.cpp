// The demo patch played with the mouse alone, as a user would in the window:
// clicks on message boxes edit the envelope, a drag on a number box looks
// it up and the value box shows the answer, bang and next play into the
// ramp over the host's time, and the preset box blends two shapes.
#include "boxes_env.h"

#include <gtest/gtest.h>

namespace {

const std::string demo = std::string(ENVEL_SOURCE_DIR) + "/examples/demo-patch.json";

bool has_line(const std::string &out, const std::string &line)
{
    return ("\n" + out).find("\n" + line + "\n") != std::string::npos;
}

TEST(DemoPatch, ClicksEditTheEnvelopeAndTheNumberBoxShowsTheLookup)
{
    boxes_test::ScriptRun run = boxes_test::run_script("load " + demo +
                                                       "\nclick hump\n"
                                                       "mouse x down 30 10\n"
                                                       "mouse x drag 30 5\n"
                                                       "mouse x up 30 5\n"
                                                       "click more\n"
                                                       "click x\nkey x 700\nkey x return\n"
                                                       "click dumpit\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // A drag of 5 pixels up sends 5: 1 % of the way up the hump.
    EXPECT_TRUE(has_line(run.out, "x.0: int 5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "value.0: float 0.01")) << run.out;
    // Typed 700 after the added point 700 0.3.
    EXPECT_TRUE(has_line(run.out, "value.0: float 0.3")) << run.out;
    EXPECT_TRUE(has_line(run.out, "console post: dump: list 500.0 1.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "console post: dump: list 700.0 0.3")) << run.out;
}

TEST(DemoPatch, BangAndNextPlayIntoTheRampOverTime)
{
    boxes_test::ScriptRun run =
        boxes_test::run_script("load " + demo + "\nclick start\nwait 400\nclick goon\nwait 600\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "e.1: list 1.0 100.0 0.6 300.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "r.0: float 1.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "r.0: float 0.6")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e.1: list 0.0 600.0")) << run.out;
    EXPECT_TRUE(run.out.size() > 4 && run.out.rfind("r.0: float 0.0\n") == run.out.size() - 15)
        << run.out;
}

TEST(DemoPatch, ThePresetBoxRecallsAndBlendsTheTwoShapes)
{
    boxes_test::ScriptRun run = boxes_test::run_script(
        "load " + demo +
        "\nmouse ps down 27 10\ne 500\nmouse ps down 10 10\ne 500\n"
        // blend: 5 pixels up is 0.5
        "mouse blend down 30 10\nmouse blend drag 30 5\nmouse blend up 30 5\ne 500\n");
    ASSERT_EQ(run.status, 0) << run.err;
    // Slot 2 is the hump (1.0 at 500 ms), slot 1 the attack (0.6 at 500
    // ms: on its release from 400 0.6 to 1000 0, 0.5). Half way between
    // them point by point, the points lie at 0 0, 300 1, 700 0.3, 1000 0,
    // and 500 ms looks up 0.65.
    EXPECT_TRUE(has_line(run.out, "value.0: float 1.0")) << run.out;
    EXPECT_TRUE(has_line(run.out, "value.0: float 0.5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "mix.0: interp 1 2 0.5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "value.0: float 0.65")) << run.out;
    EXPECT_EQ(run.out.find("console error"), std::string::npos) << run.out;
}

} // namespace
