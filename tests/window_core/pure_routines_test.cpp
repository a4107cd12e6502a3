// The window core's pure routines: key names of replay files, replay line
// parsing, console line wrapping and the ports' places and hit tests.
#include "window/event.h"
#include "window/layout.h"
#include "window/replay.h"

#include <gtest/gtest.h>

using namespace hostra::tool;

// Tables of inputs and expected values pin down key_from_name and replay_parse_line, while
// wrap_line, port_rect, port_at and distance_to_segment are checked with single calls. The tests
// share no state and open no window. Positions and lengths are compared exactly, apart from the
// segment distances, which allow 1e-12 for rounding.
TEST(KeyNames, NameTheCoreKeys)
{
    struct Case {
        const char *name;
        long key;
    } cases[] = {
        {"return", key_return}, {"Enter", key_return},   {"esc", key_escape},
        {"ESCAPE", key_escape}, {"tab", key_tab},        {"backspace", key_backspace},
        {"delete", key_delete}, {"up", key_up},          {"pagedown", key_pagedown},
        {"f1", key_f1},         {"F12", key_f1 + 11},    {"z", 'z'},
        {"S", 's'},             {"1", '1'},              {"/", '/'},
        {"f13", key_none},      {"nosuchkey", key_none}, {"", key_none},
    };
    // Letter case is ignored, and "S" yields the lower-case 's'. "F12" must equal key_f1 + 11, so
    // the function key codes have to stay consecutive; f13 is already outside them and gives
    // key_none.
    for (const Case &c : cases)
        EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
}

TEST(ReplayLines, ReadEventsAndNameWhatIsWrong)
{
    struct Case {
        const char *line;
        bool ok;
        ReplayEvent::Kind kind;
        double x, y;
        // A bit mask: the rows with names show shift as 2, ctrl as 4 and alt as 8, so "alt+shift"
        // is 10. The "double 5 6 8" row gives the mask as a number instead.
        long mods;
        const char *text;
    } cases[] = {
        {"down 73 54", true, ReplayEvent::Kind::down, 73, 54, 0, ""},
        {"drag 120 69 alt+shift", true, ReplayEvent::Kind::drag, 120, 69, 8 | 2, ""},
        {"double 5 6 8", true, ReplayEvent::Kind::double_click, 5, 6, 8, ""},
        {"wheel 0 -3", true, ReplayEvent::Kind::wheel, 0, -3, 0, ""},
        {"key ctrl+shift+z", true, ReplayEvent::Kind::key, 0, 0, 4 | 2, "z"},
        {"text add 500 0.25   # typed", true, ReplayEvent::Kind::text, 0, 0, 0, "add 500 0.25"},
        {"resize 480 300", true, ReplayEvent::Kind::resize, 480, 300, 0, ""},
        {"close", true, ReplayEvent::Kind::close, 0, 0, 0, ""},
        {"down 73", false, ReplayEvent::Kind::down, 0, 0, 0, ""},
        {"down x 3", false, ReplayEvent::Kind::down, 0, 0, 0, ""},
        {"fly 1 2", false, ReplayEvent::Kind::down, 0, 0, 0, ""},
        {"key", false, ReplayEvent::Kind::key, 0, 0, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        ReplayEvent e;
        bool skip = false;
        std::string error;
        bool ok = replay_parse_line(c.line, &e, &skip, &error);
        ASSERT_EQ(ok, c.ok) << error;
        // A refused line must give a reason; the kind and numbers in its row are fillers and are
        // not compared.
        if (!ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_FALSE(skip);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(e.x, c.x);
        EXPECT_EQ(e.y, c.y);
        EXPECT_EQ(e.mods, c.mods);
        EXPECT_EQ(e.text, c.text);
    }
    // A line holding only a comment succeeds but sets skip, so a caller has to look at skip before
    // using the event.
    ReplayEvent e;
    bool skip = false;
    std::string error;
    EXPECT_TRUE(replay_parse_line("   # only a comment", &e, &skip, &error));
    EXPECT_TRUE(skip);
}

TEST(ConsoleWrap, CutsAtSpacesInTheLastThirdAndKeepsCharactersWhole)
{
    EXPECT_EQ(wrap_line("", 10), (std::vector<std::string>{""}));
    EXPECT_EQ(wrap_line("short", 10), (std::vector<std::string>{"short"}));
    const std::string line = "e.2: list 500.0 0.6 1000.0";
    // The first 12 characters end inside "500.0", so the cut moves back to just after the space,
    // leaving 10. Pieces keep that space, so joined together they give the line again.
    std::vector<std::string> pieces = wrap_line(line, 12);
    EXPECT_EQ(pieces, (std::vector<std::string>{"e.2: list ", "500.0 0.6 ", "1000.0"}));
    // Eight characters at least; a two-byte character is never cut in half.
    std::string accents;
    for (int i = 0; i < 10; i++)
        accents += "\xc3\xa9";
    // The width of 3 is raised to 8 and counts characters, not bytes: 8 times 2 bytes puts the cut
    // at byte 16 of 20.
    std::vector<std::string> cut = wrap_line(accents, 3);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[0], accents.substr(0, 16));
    EXPECT_EQ(cut[1], accents.substr(16));
}

TEST(Ports, SpreadAlongTheEdgesAndAreHitNearThem)
{
    Rect box{100, 50, 200, 100};
    Rect first = port_rect(box, 0, 4, true), last = port_rect(box, 3, 4, true);
    EXPECT_EQ(first.x, 100);
    EXPECT_EQ(last.x + last.width, 300);
    EXPECT_EQ(first.y + first.height, 150);
    EXPECT_EQ(port_rect(box, 0, 1, false).y, 50);
    EXPECT_EQ(port_at(box, 4, true, last.x + 2, 149), 3);
    // The box ends at y 150, so a pointer 2 below it still hits the port.
    EXPECT_EQ(port_at(box, 4, true, first.x + 1, 152), 0) << "just below the edge";
    EXPECT_EQ(port_at(box, 4, true, 200, 100), -1) << "the middle of the box is no port";
    EXPECT_EQ(port_at(box, 1, false, 104, 51), 0);
    EXPECT_NEAR(distance_to_segment(5, 5, 0, 0, 10, 0), 5, 1e-12);
    // The nearest point is the segment's start, not the line's extension: (-3, 4) to (0, 0) is 5,
    // where the endless line would give 4.
    EXPECT_NEAR(distance_to_segment(-3, 4, 0, 0, 10, 0), 5, 1e-12);
}
