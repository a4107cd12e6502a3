// The host's own boxes in the window, played as a user plays them: a patch
// built with the mouse alone whose message boxes edit an envelope and whose
// number box shows its lookup, typing into a number box, a ramp that plays
// over the host's time (`wait` in a replay), and the help patches opened.
#include "window_harness.h"

namespace {

using namespace window_test;

TEST_F(WindowTest, APatchBuiltWithTheMouseEditsAnEnvelopeAndShowsItsLookup)
{
    RunResult run = replay("resize 660 430\nkey ctrl+e\n"
                           "double 10 10\ntext envel @domain 1000\nkey return\n"
                           "double 10 150\ntext message add 500 0.5\nkey return\n"
                           "double 300 150\ntext message 250\nkey return\n"
                           "double 10 250\ntext flonum\nkey return\n"
                           // cords: each message box's outlet onto the envelope, the
                           // envelope's outlet 0 onto the number box
                           "down 13 171\ndrag 100 60\nup 100 60\n"
                           "down 303 171\ndrag 100 60\nup 100 60\n"
                           "down 13 109\ndrag 30 260\nup 30 260\n"
                           "key ctrl+e\n"
                           "down 50 160\nup 50 160\n"   // add 500 0.5
                           "down 320 160\nup 320 160\n" // 250: the lookup
                           "key tab\ntext dump\nkey return\n",
                           {});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "message1.0: add 500 0.5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "message2.0: int 250")) << run.out;
    EXPECT_TRUE(has_line(run.out, "envel1.0: float 0.5")) << run.out;
    EXPECT_TRUE(has_line(run.out, "flonum1.0: float 0.5")) << run.out;
    // The number box shows the value: dark digits on its light face.
    EXPECT_LT(grey_at(dir_ / "shot.png", 12, 260), 250.0);
}

TEST_F(WindowTest, ANumberBoxTakesTypedDigitsAfterAClickAndARampPlaysOverTime)
{
    write_file(dir_ / "boxes.hostra", "new e envel @patching_rect 20 20 200 100\n"
                                      "e add 0 0\ne add 100 1\n"
                                      "new n number @patching_rect 20 140 60 22\n"
                                      "connect n 0 e\n"
                                      "new r ramp @patching_rect 100 140 80 22 @interval 50\n"
                                      "connect e 1 r\n");
    // A click on empty canvas takes the keyboard back; Tab twice from n is e.
    RunResult run = replay("down 40 150\nup 40 150\ntext 25\nkey return\n"
                           "down 400 60\nup 400 60\nkey tab\nkey tab\n"
                           "text bang\nkey return\nwait 60\nwait 60\nwait 100\n",
                           {"boxes.hostra"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "n.0: int 25")) << run.out;
    EXPECT_TRUE(has_line(run.out, "e.0: float 0.25")) << run.out;
    EXPECT_EQ(run.out.find("window: > n 25"), std::string::npos)
        << "the typed digits went to the box, not the entry";
    // bang: the start value at once, then 0 to 1 over 100 ms in ticks of 50.
    size_t bang = run.out.find("e.1: list 1.0 100.0");
    ASSERT_NE(bang, std::string::npos) << run.out;
    std::vector<std::string> after = lines_of(run.out.substr(bang));
    ASSERT_GE(after.size(), 3u) << run.out;
    EXPECT_EQ(after[1], "r.0: float 0.5");
    EXPECT_EQ(after[2], "r.0: float 1.0");
}

TEST_F(WindowTest, TheHelpPatchesOpenWithTheirComments)
{
    for (const char *help : {"envel-help.json", "nx.envel-help.json"}) {
        SCOPED_TRACE(help);
        RunResult run = replay("resize 900 700\n",
                               {std::string(ENVEL_SOURCE_DIR) + "/examples/" + help});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // The top comment's text is drawn: some dark pixel in its first line.
        Shot shot(dir_ / "shot.png");
        bool ink = false;
        for (int x = 10; x < 300 && !ink; x++)
            for (int y = 8; y < 30 && !ink; y++)
                ink = shot.rgb(x, y) >= 0 && (shot.rgb(x, y) & 0xff) < 100;
        EXPECT_TRUE(ink);
    }
}

} // namespace
