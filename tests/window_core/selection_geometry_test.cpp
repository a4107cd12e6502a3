// The pure routines behind selecting and pasting boxes: the rubber band's
// rectangle and what it touches, the clipboard's text of boxes read back,
// and the free names pasted boxes take.
#include "window/box_clipboard.h"
#include "window/layout.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace hostra::tool;

// Exact cases fix the arithmetic of band_rect and rects_touch, the parsing and refusals of
// clipboard_parse, and the numbering of unique_name. Each test builds its own data, and nothing
// carries over from one to the next. The clipboard tests cover both outcomes: a good text fills
// the result, a bad one leaves only an error behind.
TEST(RubberBand, SpansFromThePressToThePointerEitherWayRound)
{
    struct Case {
        double x0, y0, x1, y1;
        Rect expected;
    } cases[] = {
        {10, 20, 110, 70, {10, 20, 100, 50}},
        {110, 70, 10, 20, {10, 20, 100, 50}},
        {110, 20, 10, 70, {10, 20, 100, 50}},
        {5, 5, 5, 5, {5, 5, 0, 0}},
    };
    for (const Case &c : cases) {
        // The corner is the smaller of each pair of coordinates and the size is their distance, so
        // it is never negative: from (110, 70) to (10, 20) gives x 10, y 20, width 100, height 50.
        // A press without movement gives a rectangle of size 0.
        Rect r = band_rect(c.x0, c.y0, c.x1, c.y1);
        EXPECT_EQ(r.x, c.expected.x);
        EXPECT_EQ(r.y, c.expected.y);
        EXPECT_EQ(r.width, c.expected.width);
        EXPECT_EQ(r.height, c.expected.height);
    }
}

// Edges count as touching. The box covers x 100 to 150 and y 100 to 140: a band from 60 with width
// 40 ends at 100 and touches, with width 39 it ends at 99 and does not, and one starting at y 141
// misses. A band of height 0 still takes the box it crosses.
TEST(RubberBand, TakesEveryBoxItTouches)
{
    Rect box{100, 100, 50, 40};
    struct Case {
        const char *name;
        Rect band;
        bool touches;
    } cases[] = {
        {"around it", {90, 90, 80, 70}, true},          {"inside it", {110, 110, 5, 5}, true},
        {"over its left edge", {60, 110, 41, 5}, true}, {"on its edge", {60, 110, 40, 5}, true},
        {"left of it", {60, 110, 39, 5}, false},        {"below it", {100, 141, 50, 10}, false},
        {"a line across it", {80, 120, 200, 0}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rects_touch(c.band, box), c.touches);
        // The answer must not depend on the order of the arguments.
        EXPECT_EQ(rects_touch(box, c.band), c.touches);
    }
}

TEST(ClipboardText, ReadsBoxesAndTheCordsAmongThem)
{
    ClipboardBoxes got;
    std::string error;
    ASSERT_TRUE(clipboard_parse(
        R"({"format": "hostra-boxes",
            "boxes": [{"name": "e", "class": "envel", "dictionary": {"domain": 500.0}},
                      {"name": "f", "class": "nx.envel"}],
            "connections": [["e", 1, "f"]]})",
        &got, &error))
        << error;
    // The size is asserted, not just expected, because the lines below index the list.
    ASSERT_EQ(got.boxes.size(), 2u);
    EXPECT_EQ(got.boxes[0].name, "e");
    EXPECT_EQ(got.boxes[0].class_name, "envel");
    // The state is the dictionary written out again without the spaces; 500.0 keeps its decimal,
    // so it stays a float.
    EXPECT_EQ(got.boxes[0].state, R"({"domain":500.0})");
    EXPECT_EQ(got.boxes[1].state, "{}") << "no dictionary: the class's defaults";
    ASSERT_EQ(got.wires.size(), 1u);
    EXPECT_EQ(got.wires[0].from, "e");
    EXPECT_EQ(got.wires[0].outlet, 1);
    EXPECT_EQ(got.wires[0].to, "f");
}

// What is not boxes is refused with the reason, and the result is left as it
// was.
TEST(ClipboardText, RefusesWhatIsNotBoxes)
{
    struct Case {
        const char *text;
        // Only a fragment of the error is given, so the wording around it can change without
        // breaking the row.
        const char *says;
    } cases[] = {
        {"add 100 0.5", "not JSON"},
        {"", "not JSON"},
        {"[1, 2]", "no \"format\""},
        {R"({"format": "hostra-patch", "boxes": []})", "no \"format\""},
        {R"({"format": "hostra-boxes", "boxes": {}})", "no \"format\""},
        {R"({"format": "hostra-boxes", "boxes": []})", "holds no boxes"},
        {R"({"format": "hostra-boxes", "boxes": [{"class": "envel"}]})", "no name or class"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "", "class": "envel"}]})",
         "no name or class"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": 3}]})", "no name or class"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel",
             "dictionary": [1]}]})",
         "\"dictionary\" is not an object"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel"},
             {"name": "e", "class": "envel"}]})",
         "names two boxes e"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel"}],
             "connections": [["e", 0, "g"]]})",
         "not on it (e -> g)"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel"}],
             "connections": [["e", -1, "e"]]})",
         "not [FROM, OUTLET, TO]"},
        {R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel"}],
             "connections": {"e": 1}})",
         "\"connections\" is not a list"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ClipboardBoxes got;
        // A box is put in beforehand to show that a failed parse neither clears nor adds. This
        // matters for rows that go wrong late, such as the second box named e or the wire to the
        // absent g, where a good box has already been read.
        got.boxes.push_back({"kept", "envel", "{}"});
        std::string error;
        EXPECT_FALSE(clipboard_parse(c.text, &got, &error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        ASSERT_EQ(got.boxes.size(), 1u);
        EXPECT_EQ(got.boxes[0].name, "kept");
    }
}

TEST(PastedNames, AreTheFirstFreeNumberAfterTheName)
{
    std::set<std::string> names = {"e", "e1", "envel1", "envel2", "envel4", "x9"};
    // The set is captured by reference, so names inserted further down count as taken too.
    auto taken = [&names](const std::string &n) { return names.count(n) > 0; };
    struct Case {
        const char *name, *expected;
    } cases[] = {
        {"free", "free"},     {"e", "e2"},   {"e1", "e2"}, {"envel1", "envel3"},
        {"envel4", "envel5"}, {"x9", "x10"}, {"9", "9"},
    };
    // A free name comes back unchanged. Otherwise counting starts after the name's own number, or
    // at 1 if it has none: "e" finds e1 taken and gets e2, "envel1" passes envel2 and gets envel3,
    // and "envel4" gets envel5 although envel3 is free.
    for (const Case &c : cases)
        EXPECT_EQ(unique_name(c.name, taken), c.expected) << c.name;
    names.insert("9");
    // A name made only of digits has nothing before its number, so the next one is simply 10.
    EXPECT_EQ(unique_name("9", taken), "10");
    // A number too long to read is kept as part of the name.
    names.insert("n12345678901234567890");
    // The twenty digits exceed a signed 64-bit integer, so the whole name is the stem and the
    // first number tried, 1, is added at its end.
    EXPECT_EQ(unique_name("n12345678901234567890", taken), "n123456789012345678901");
}

} // namespace
