// Editing as patchers edit: a rubber band or Shift-clicks select many boxes,
// which move and delete as one; copy, cut, paste and duplicate carry the
// boxes' saved state and the cords among them under free names; a box's
// text is edited in place with its cords kept; boxes show their names; the
// inspector has checkboxes, menus and swatches. Each is one undo step, and
// bad input names what is wrong and keeps the patch.
#include "window_harness.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

namespace {

using namespace window_test;
using json = nlohmann::json;

// e at (20, 20) 200 x 100 with two points, f at (260, 20) 150 x 80, and a
// cord from outlet 0 of e to f; a 700 x 500 window (canvas 700 x 350).
const char *const two_boxes = "new e envel @patching_rect 20 20 200 100\n"
                              "e add 0 0\n"
                              "e add 1000 1\n"
                              "new f envel @patching_rect 260 20 150 80 @domain 500\n"
                              "connect e 0 f\n";

// In edit mode, a band from the empty corner over both boxes.
const char *const band_over_both = "resize 700 500\n"
                                   "key ctrl+e\n"
                                   "down 5 5\n"
                                   "drag 300 60\n"
                                   "drag 420 200\n"
                                   "up 420 200\n";

std::string save_as(const std::string &file)
{
    return "key ctrl+shift+s\ntext " + file + "\nkey return\n";
}

bool has_text(const std::string &out, const std::string &text)
{
    return out.find(text) != std::string::npos;
}

json read_json(const fs::path &path) { return json::parse(read_file(path), nullptr, false); }

// name -> rect of each box of a saved patch.
std::map<std::string, json> rects(const json &patch)
{
    std::map<std::string, json> out;
    for (const json &b : patch["boxes"])
        out[b["name"]] = b["rect"];
    return out;
}

class EditingTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        if (!IsSkipped())
            write_file(dir_ / "two.hostra", two_boxes);
    }
    RunResult run(const std::string &events) { return replay(events, {"two.hostra"}); }
};

TEST_F(EditingTest, RubberBandSelectsBoxesThatMoveAndDeleteAsOne)
{
    RunResult r = run(std::string(band_over_both) + "down 100 60\ndrag 115 75\ndrag 130 90\n" +
                      "up 130 90\n" + save_as("moved.json") + "key delete\n" +
                      save_as("deleted.json") + "key ctrl+z\n" + save_as("undone.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    json moved = read_json(dir_ / "moved.json");
    ASSERT_TRUE(moved.is_object()) << r.out;
    EXPECT_EQ(rects(moved)["e"], json({50.0, 50.0, 200.0, 100.0})) << moved.dump();
    EXPECT_EQ(rects(moved)["f"], json({290.0, 50.0, 150.0, 80.0})) << moved.dump();
    EXPECT_EQ(moved["connections"], json::array({json::array({"e", 0, "f"})}));
    EXPECT_TRUE(read_json(dir_ / "deleted.json")["boxes"].empty());
    EXPECT_TRUE(has_line(r.out, "window: undo delete e, f")) << r.out;
    json undone = read_json(dir_ / "undone.json");
    EXPECT_EQ(undone["boxes"].size(), 2u);
    EXPECT_EQ(undone["connections"], moved["connections"]);

    // The band cancelled with Esc leaves the selection it started with: e alone.
    RunResult cancelled = run("resize 700 500\nkey ctrl+e\ndown 100 60\nup 100 60\n"
                              "down 5 5\ndrag 420 200\nkey esc\nup 420 200\nkey delete\n" +
                              save_as("kept.json"));
    ASSERT_EQ(cancelled.status, 0) << cancelled.err;
    json kept = read_json(dir_ / "kept.json");
    ASSERT_EQ(kept["boxes"].size(), 1u) << cancelled.out;
    EXPECT_EQ(kept["boxes"][0]["name"], "f");
}

// Shift-click adds a box to the selection and takes it out again; Ctrl+A
// takes every box.
TEST_F(EditingTest, ShiftClickAndSelectAll)
{
    struct Case {
        const char *name;
        std::string events;
        std::vector<std::string> left;
    } cases[] = {
        {"shift-click adds", "down 100 60\nup 100 60\ndown 300 60 shift\nup 300 60 shift\n", {}},
        {"a second shift-click takes out",
         "down 100 60\nup 100 60\ndown 300 60 shift\nup 300 60 shift\n"
         "down 300 60 shift\nup 300 60 shift\n",
         {"f"}},
        {"ctrl+a", "key ctrl+a\n", {}},
        {"ctrl+a, then shift-click takes one out",
         "key ctrl+a\ndown 100 60 shift\nup 100 60 shift\n",
         {"e"}},
        // A press on a selected box keeps the selection, to drag it all.
        {"a click on a selected box keeps them all", "key ctrl+a\ndown 300 60\nup 300 60\n", {}},
        {"a click on the empty canvas selects none, then one",
         "key ctrl+a\ndown 600 300\nup 600 300\ndown 300 60\nup 300 60\n",
         {"e"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r =
            run("resize 700 500\nkey ctrl+e\n" + c.events + "key delete\n" + save_as("left.json"));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> left;
        json saved = read_json(dir_ / "left.json");
        for (const json &b : saved["boxes"])
            left.push_back(b["name"]);
        EXPECT_EQ(left, c.left) << r.out;
    }
}

// Copy and paste: the boxes with their points and the cord between them,
// 20 pixels further, under free names; a duplicate of those 20 further
// again; each undoes as one step.
TEST_F(EditingTest, CopyPasteDuplicateAndUndo)
{
    RunResult r = run(std::string(band_over_both) + "key ctrl+c\nkey ctrl+v\n" +
                      save_as("pasted.json") + "key ctrl+d\n" + save_as("duplicated.json") +
                      "key ctrl+z\nkey ctrl+z\n" + save_as("undone.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "window: copied e, f")) << r.out;
    json pasted = read_json(dir_ / "pasted.json");
    ASSERT_EQ(pasted["boxes"].size(), 4u) << r.out;
    auto at = rects(pasted);
    EXPECT_EQ(at["e1"], json({40.0, 40.0, 200.0, 100.0}));
    EXPECT_EQ(at["f1"], json({280.0, 40.0, 150.0, 80.0}));
    EXPECT_EQ(pasted["connections"],
              json::array({json::array({"e", 0, "f"}), json::array({"e1", 0, "f1"})}));
    // The pasted e carries the points and f its domain.
    auto dictionary = [](const json &patch, const std::string &name) {
        for (const json &b : patch["boxes"])
            if (b["name"] == name)
                return b["dictionary"];
        return json();
    };
    EXPECT_EQ(dictionary(pasted, "e1")["addpoints"], dictionary(pasted, "e")["addpoints"]);
    EXPECT_EQ(dictionary(pasted, "f1")["domain"], 500.0);

    json duplicated = read_json(dir_ / "duplicated.json");
    ASSERT_EQ(duplicated["boxes"].size(), 6u) << r.out;
    EXPECT_EQ(rects(duplicated)["e2"], json({60.0, 60.0, 200.0, 100.0}));
    EXPECT_EQ(duplicated["connections"].size(), 3u);
    EXPECT_TRUE(has_line(r.out, "window: undo duplicate e2, f2")) << r.out;
    EXPECT_TRUE(has_line(r.out, "window: undo paste e1, f1")) << r.out;
    json undone = read_json(dir_ / "undone.json");
    EXPECT_EQ(undone["boxes"].size(), 2u);
    EXPECT_EQ(undone["connections"].size(), 1u);
}

// Cut takes the box and its cords away; a paste brings it back under its own
// name (free again), without the cord to a box that was not cut.
TEST_F(EditingTest, CutThenPaste)
{
    RunResult r = run("resize 700 500\nkey ctrl+e\ndown 100 60\nup 100 60\nkey ctrl+x\n" +
                      save_as("cut.json") + "key ctrl+v\n" + save_as("back.json") +
                      "key ctrl+z\nkey ctrl+z\n" + save_as("undone.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    json cut = read_json(dir_ / "cut.json");
    ASSERT_EQ(cut["boxes"].size(), 1u) << r.out;
    EXPECT_TRUE(cut["connections"].empty());
    json back = read_json(dir_ / "back.json");
    EXPECT_EQ(rects(back)["e"], json({40.0, 40.0, 200.0, 100.0})) << back.dump();
    EXPECT_TRUE(back["connections"].empty());
    EXPECT_TRUE(has_line(r.out, "window: undo cut e")) << r.out;
    EXPECT_EQ(read_json(dir_ / "undone.json")["connections"].size(), 1u);
}

// A paste of what is not boxes, or of boxes that cannot be made, says why;
// the patch, the selection (e, the entry's box) and the typed text stay.
TEST_F(EditingTest, BadPasteKeepsEverything)
{
    struct Case {
        const char *name;
        std::string clipboard;
        const char *says;
    } cases[] = {
        {"plain text", "add 100 0.5", "window: error: cannot paste: the clipboard holds no boxes"},
        {"a patch file", R"({"format": "hostra-patch", "boxes": []})",
         "window: error: cannot paste: the clipboard holds no boxes"},
        {"a class the host lacks",
         R"({"format": "hostra-boxes", "boxes": [{"name": "e", "class": "envel"},)"
         R"( {"name": "z", "class": "nosuch"}]})",
         "window: error: cannot paste: no class nosuch (box z)"},
        {"nothing", "", "window: error: cannot paste: the clipboard is empty"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::string put = c.clipboard.empty() ? "" : "clipboard " + c.clipboard + "\n";
        RunResult r = run("resize 700 500\n" + put + "text dump\nkey ctrl+v\nkey return\n" +
                          save_as("after.json"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has_text(r.out, c.says)) << r.out;
        EXPECT_EQ(dumps(r.out).size(), 1u) << "the entry kept its text for e:\n" << r.out;
        json after = read_json(dir_ / "after.json");
        EXPECT_EQ(after["boxes"].size(), 2u) << r.out;
        EXPECT_FALSE(has_line(r.out, "window: title two.hostra (untitled) * - hostra")) << r.out;
    }
}

std::string backspaces(size_t n)
{
    std::string keys;
    for (size_t i = 0; i < n; i++)
        keys += "key backspace\n";
    return keys;
}

// A double-click opens "NAME: CLASS @ATTR VALUES"; Return makes the box again
// from it, keeping its points, its cords and its place.
TEST_F(EditingTest, EditingABoxTextKeepsItsCords)
{
    RunResult r = run("resize 700 500\nkey ctrl+e\ndouble 100 60\nup 100 60\n"
                      "text  @grid 3\nkey return\n" +
                      save_as("grid.json") + "double 100 60\nup 100 60\n" +
                      backspaces(std::string("e: envel @grid 3").size()) +
                      "text g: envel @grid 3 @domain 2000\nkey return\n" + save_as("renamed.json") +
                      "key ctrl+z\nkey ctrl+z\n" + save_as("undone.json"));
    ASSERT_EQ(r.status, 0) << r.err;
    json grid = read_json(dir_ / "grid.json");
    ASSERT_TRUE(grid.is_object()) << r.out;
    EXPECT_EQ(grid["boxes"][0]["name"], "e");
    EXPECT_EQ(grid["boxes"][0]["dictionary"]["grid"], 3) << grid.dump();
    EXPECT_EQ(grid["boxes"][0]["rect"], json({20.0, 20.0, 200.0, 100.0}));
    EXPECT_EQ(grid["boxes"][0]["dictionary"]["addpoints"], json({0.0, 0.0, 0, 1000.0, 1.0, 0}))
        << grid.dump();
    EXPECT_EQ(grid["connections"], json::array({json::array({"e", 0, "f"})}));

    json renamed = read_json(dir_ / "renamed.json");
    EXPECT_EQ(renamed["boxes"][0]["name"], "g") << r.out;
    EXPECT_EQ(renamed["boxes"][0]["dictionary"]["domain"], 2000.0);
    EXPECT_EQ(renamed["connections"], json::array({json::array({"g", 0, "f"})}));
    EXPECT_TRUE(has_line(r.out, "window: undo e: text envel @grid 3")) << r.out;

    json undone = read_json(dir_ / "undone.json");
    EXPECT_EQ(undone["boxes"][0]["name"], "e");
    EXPECT_FALSE(undone["boxes"][0]["dictionary"].contains("grid") &&
                 undone["boxes"][0]["dictionary"]["grid"] == 3);
    EXPECT_EQ(undone["connections"], json::array({json::array({"e", 0, "f"})}));
}

// The same class keeps the box itself: what the patch file does not store
// (the zoom, the cursor) is as before the edit.
TEST_F(EditingTest, EditingABoxTextKeepsWhatIsNotSaved)
{
    RunResult r = run("resize 700 500\ntext zoom_x 0.25 0.75\nkey return\n"
                      "text cursor 400\nkey return\n"
                      "key ctrl+e\ndouble 100 60\nup 100 60\ntext  @grid 2\nkey return\n"
                      "key ctrl+e\nkey tab\nkey tab\n"
                      "text attr zoom_x\nkey return\ntext attr cursor\nkey return\n"
                      "text attr grid\nkey return\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "e zoom_x = 0.25 0.75")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e cursor = 400.0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e grid = 2")) << r.out;
}

// Another class makes a new box in the old one's place and name: cords from
// outlets it still has stay, the others are named on the console.
TEST_F(EditingTest, ABoxOfAnotherClassKeepsTheCordsItCan)
{
    write_file(dir_ / "nx.hostra", "new n nx.envel @patching_rect 20 20 200 120\n"
                                   "new e envel @patching_rect 300 20 150 80\n"
                                   "connect n 0 e\n"
                                   "connect n 4 e\n"
                                   "connect e 0 n\n");
    RunResult r = replay("resize 700 500\nkey ctrl+e\ndouble 100 60\nup 100 60\n" +
                             backspaces(std::string("nx.envel").size()) +
                             "text envel\nkey return\n" + save_as("changed.json"),
                         {"nx.hostra"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "window: cord n 4 -> e dropped: the new box has no such outlet"))
        << r.out;
    json changed = read_json(dir_ / "changed.json");
    ASSERT_EQ(changed["boxes"].size(), 2u) << r.out;
    EXPECT_EQ(changed["boxes"][0]["name"], "n");
    EXPECT_EQ(changed["boxes"][0]["class"], "envel");
    EXPECT_EQ(changed["boxes"][0]["rect"][0], 20.0);
    json cords = changed["connections"];
    EXPECT_EQ(cords.size(), 2u) << cords.dump();
    EXPECT_NE(std::find(cords.begin(), cords.end(), json::array({"n", 0, "e"})), cords.end());
    EXPECT_NE(std::find(cords.begin(), cords.end(), json::array({"e", 0, "n"})), cords.end());
}

// A text that makes no box says why; the box stays as it was and the field
// keeps the text to be mended.
TEST_F(EditingTest, ABadBoxTextChangesNothing)
{
    struct Case {
        const char *name;
        const char *text;
        const char *says;
    } cases[] = {
        {"unknown class", "e: nosuch", "window: error: box not changed: no class \"nosuch\""},
        {"bad @attr", "e: envel @grid", "window: error: box not changed: missing values for @grid"},
        {"taken name", "f: envel", "window: error: box not changed: there is a box f already"},
        {"typed arguments", "e: envel 3",
         "window: error: box not changed: give attributes as @ATTR VALUES"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult r = run("resize 700 500\nkey ctrl+e\ndouble 100 60\nup 100 60\n" +
                          backspaces(std::string("e: envel").size()) + "text " + c.text +
                          "\nkey return\nkey esc\n" + save_as("after.json"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(has_line(r.out, c.says)) << r.out;
        json after = read_json(dir_ / "after.json");
        EXPECT_EQ(after["boxes"][0]["name"], "e");
        EXPECT_EQ(after["connections"].size(), 1u);
        EXPECT_FALSE(has_line(r.out, "window: title two.hostra (untitled) * - hostra")) << r.out;
    }
}

// In edit mode each box shows its name on a tag at its top left; over a box's
// body a tooltip below it names it and its class, in both modes.
TEST_F(EditingTest, BoxesShowTheirNames)
{
    RunResult locked = run("resize 700 500\nmove 600 300\n");
    ASSERT_EQ(locked.status, 0) << locked.err;
    double box_grey = grey_at(dir_ / "shot.png", 24, 30);
    RunResult edit = run("resize 700 500\nkey ctrl+e\nmove 600 300\n");
    ASSERT_EQ(edit.status, 0) << edit.err;
    EXPECT_GT(grey_at(dir_ / "shot.png", 24, 30), box_grey + 20) << "the name's tag";
    for (const char *mode : {"", "key ctrl+e\n"}) {
        SCOPED_TRACE(mode);
        RunResult hover = run(std::string("resize 700 500\n") + mode + "move 100 60\n");
        ASSERT_EQ(hover.status, 0) << hover.err;
        EXPECT_EQ(rgb_at(dir_ / "shot.png", 22, 128), 0xfff6c8) << "the tooltip below e";
    }
}

// The inspector of the harness's box in a 700 x 766 window: the on/off row
// "Allow Adding Points by Clicking" has its checkbox at y 247..257, the enum
// row "Allow Changing Sustain by Clicking" its value "Double-Click" at y 342;
// its menu lists Off, Cmd/Ctrl Click, Double-Click from y 350, 18 each; the
// Color row's swatch (black) is at (380..390, 202..212).
TEST_F(WindowTest, InspectorHasCheckboxesMenusAndSwatches)
{
    RunResult r = replay("resize 700 766\nkey ctrl+i\n"
                         "down 500 250\nup 500 250\n"
                         "text attr clickadd\nkey return\n"
                         "down 500 335\nup 500 335\n"
                         "down 420 358\nup 420 358\n"
                         "text attr clicksustain\nkey return\n"
                         "key ctrl+z\nkey ctrl+z\n"
                         "text attr clickadd\nkey return\ntext attr clicksustain\nkey return\n"
                         "down 500 335\nup 500 335\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "window: > attr e clickadd 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e clickadd = 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "window: > attr e clicksustain 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e clicksustain = 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "window: undo e: attr clicksustain 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "window: undo e: attr clickadd 0")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e clickadd = 1")) << r.out;
    EXPECT_TRUE(has_line(r.out, "e clicksustain = 2")) << r.out;
    // The menu open again at the end, over a white panel with the current
    // item (Double-Click) marked; the swatch shows the colour.
    Shot shot(dir_ / "shot.png");
    EXPECT_EQ(shot.rgb(500, 359), 0xffffff) << "the menu's Off item";
    EXPECT_EQ(shot.rgb(500, 398), 0x4080e6) << "the current item";
    EXPECT_EQ(shot.rgb(385, 207), 0x000000) << "the Color swatch";
}

} // namespace

namespace {

// Ctrl+H opens the selected box's help patch as a tab of the same window. It
// is untitled: its save asks for a path, refuses the shipped examples folder
// and writes elsewhere, and the help file stays as shipped. Closing the
// window asks about each modified tab in turn.
TEST_F(WindowTest, HelpPatchIsAnUntitledTabThatSavesElsewhere)
{
    const fs::path help = fs::path(ENVEL_SOURCE_DIR) / "examples" / "envel-help.json";
    const std::string shipped = read_file(help);
    const fs::path refused = help.parent_path() / "mine.json";
    RunResult r = replay("key ctrl+h\n"
                         "text add 100 0.5\nkey return\n"
                         "key ctrl+s\ntext " +
                         refused.string() +
                         "\nkey return\nkey esc\n"
                         "key ctrl+s\ntext mine.json\nkey return\n"
                         "key ctrl+1\ntext dump\nkey return\n"
                         "key ctrl+tab\ntext add 200 0.5\nkey return\n"
                         "key ctrl+1\ntext add 500 0.5\nkey return\n"
                         "close\nkey d\nkey d\n"
                         "text dump\nkey return\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(has_line(r.out, "window: opened help patch " + help.string() + " in tab 2"))
        << r.out;
    EXPECT_TRUE(has_line(r.out, "window: title envel-help.json (untitled) - hostra (tab 2 of 2)"))
        << r.out;
    EXPECT_TRUE(r.out.find("is in the shipped examples folder: save it elsewhere") !=
                std::string::npos)
        << r.out;
    EXPECT_TRUE(has_line(r.out, "window: saved mine.json")) << r.out;
    EXPECT_TRUE(has_line(r.out, "window: title mine.json - hostra (tab 2 of 2)")) << r.out;
    EXPECT_EQ(read_file(help), shipped);
    EXPECT_FALSE(fs::exists(refused));
    EXPECT_TRUE(fs::exists(dir_ / "mine.json"));
    // Tab 1 is the script's patch, as it was.
    auto d = dumps(r.out);
    ASSERT_EQ(d.size(), 1u) << r.out;
    EXPECT_EQ(d[0].size(), 2u);
    // Both tabs modified: each asks once, and after both answers the window
    // is gone (the last dump never ran).
    EXPECT_EQ(
        count_lines(r.out, "window: unsaved changes: S saves, A saves as, D discards, Esc cancels"),
        2u)
        << r.out;
    EXPECT_EQ(count_lines(r.out, "window: closed without saving"), 2u) << r.out;
}

} // namespace
