// The window as a patcher: in edit mode boxes are put by typing their class,
// moved, resized through their own size rule, wired by dragging from an
// outlet and deleted; all of it saves with the patch and undoes. Bad input
// says what and why and loses nothing.
#include "window_harness.h"

#include <nlohmann/json.hpp>

namespace {

using namespace window_test;
using json = nlohmann::json;

bool has_text(const std::string &out, const std::string &text)
{
    return out.find(text) != std::string::npos;
}

// From an empty window (700 x 500, canvas 700 x 350): envel1 at (30, 30)
// moved to (50, 50) and made 250 x 125, envel2 at (300, 250), a cord from
// outlet 0 of envel1 (x 50..59, y 172..175) dropped on envel2.
const char *const build_events = "resize 700 500\n"
                                 "key ctrl+e\n"
                                 "double 30 30          # empty canvas: the new box field\n"
                                 "text envel @domain 1000\n"
                                 "key return\n"
                                 "double 300 250\n"
                                 "text envel\n"
                                 "key return\n"
                                 "down 130 80           # move envel1 by (20, 20)\n"
                                 "drag 150 100\n"
                                 "up 150 100\n"
                                 "down 248 148          # its resize grip\n"
                                 "drag 298 173\n"
                                 "up 298 173\n"
                                 "down 54 174           # outlet 0\n"
                                 "drag 200 220\n"
                                 "drag 400 300\n"
                                 "up 400 300            # over envel2\n";

json read_json(const fs::path &path) { return json::parse(read_file(path), nullptr, false); }

TEST_F(WindowTest, BuildSaveReopenAndUndoBackToTheStart)
{
    RunResult built = replay(std::string(build_events) + "key ctrl+s\nclose\n", {});
    ASSERT_EQ(built.status, 0) << built.err;
    json patch = read_json(dir_ / "patch.json");
    ASSERT_TRUE(patch.is_object()) << built.out;
    ASSERT_EQ(patch["boxes"].size(), 2u) << patch.dump();
    EXPECT_EQ(patch["boxes"][0]["name"], "envel1");
    EXPECT_EQ(patch["boxes"][0]["rect"], json({50.0, 50.0, 250.0, 125.0}));
    EXPECT_EQ(patch["boxes"][0]["dictionary"]["domain"], 1000.0);
    EXPECT_EQ(patch["boxes"][1]["rect"], json({300.0, 250.0, 200.0, 100.0}));
    EXPECT_EQ(patch["connections"], json::array({json::array({"envel1", 0, "envel2"})}));
    // The cord is drawn between the two boxes, below envel1.
    EXPECT_LT(grey_at(dir_ / "shot.png", 180, 212), 150.0);

    // Reopened: a point added by mouse reaches envel2 through the cord;
    // the cord is selected and deleted, the box too; closing asks and saves.
    RunResult edited = replay("resize 700 500\n"
                              "text 500             # envel1 answers on outlet 0\n"
                              "key return\n"
                              "key ctrl+e\n"
                              "down 180 213         # on the cord\n"
                              "up 180 213\n"
                              "key delete\n"
                              "down 400 300\n"
                              "up 400 300\n"
                              "key delete\n"
                              "down 150 100         # select envel1, then its grip\n"
                              "up 150 100\n"
                              "down 298 173\n"
                              "drag 0 0\n"
                              "up 0 0\n"
                              "text attr patching_rect\n"
                              "key return\n"
                              "close\n"
                              "key s\n",
                              {"patch.json"});
    ASSERT_EQ(edited.status, 0) << edited.err;
    EXPECT_TRUE(has_text(edited.out, "envel2.0: float")) << "the cord carried the output";
    EXPECT_TRUE(has_line(edited.out, "envel1 patching_rect = 50.0 50.0 50.0 32.0"))
        << "the box's own size rule keeps it at least 50 x 32\n"
        << edited.out;
    EXPECT_TRUE(has_line(edited.out, "window: saved patch.json")) << edited.out;
    json after = read_json(dir_ / "patch.json");
    ASSERT_EQ(after["boxes"].size(), 1u) << after.dump();
    EXPECT_TRUE(after["connections"].empty());

    // Undo back to the opening state, step by step, then save it again.
    RunResult undone = replay("resize 700 500\nkey ctrl+e\n"
                              "down 70 60\ndrag 170 160\nup 170 160\n"
                              "double 400 100\ntext envel\nkey return\n"
                              "key ctrl+z\nkey ctrl+z\nkey ctrl+z\nkey ctrl+s\n",
                              {"patch.json"});
    ASSERT_EQ(undone.status, 0) << undone.err;
    EXPECT_TRUE(has_line(undone.out, "window: undo new envel2 (envel)")) << undone.out;
    EXPECT_TRUE(has_line(undone.out, "window: undo envel1: move")) << undone.out;
    EXPECT_TRUE(has_line(undone.out, "window: nothing to undo")) << undone.out;
    EXPECT_EQ(read_json(dir_ / "patch.json"), after);
}

TEST_F(WindowTest, DeletingABoxWithItsCordsUndoesWhole)
{
    RunResult run = replay(std::string(build_events) + "down 400 300\nup 400 300\nkey delete\n"
                                                       "key ctrl+z\nkey ctrl+s\n",
                           {});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "window: undo delete envel2")) << run.out;
    json patch = read_json(dir_ / "patch.json");
    ASSERT_EQ(patch["boxes"].size(), 2u) << patch.dump();
    EXPECT_EQ(patch["boxes"][1]["name"], "envel2");
    EXPECT_EQ(patch["connections"], json::array({json::array({"envel1", 0, "envel2"})}));
}

// Hovering an outlet shows its assist text on a pale label below it.
TEST_F(WindowTest, HoveringAnOutletShowsItsAssistText)
{
    // Outlet 1 of 4 of the box at (20, 20, 200, 100): x 83.7..92.7, y 117..120.
    RunResult run = replay("move 88 118\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(rgb_at(dir_ / "shot.png", 86, 127), 0xfff6c8);
    RunResult away = replay("move 88 118\nmove 300 140\n");
    EXPECT_NE(rgb_at(dir_ / "shot.png", 86, 127), 0xfff6c8);
}

// Each bad input names what is wrong, and the box keeps its two points.
TEST_F(WindowTest, BadPatcherInputSaysWhatAndKeepsThePatch)
{
    fs::create_directories(dir_ / "box.json"); // a folder where the file would go
    struct Case {
        const char *name;
        std::string events;
        const char *says;
    } cases[] = {
        {"unknown class", "key ctrl+e\ndouble 300 30\ntext nosuch @a 1\nkey return\nkey esc\n",
         "window: error: no box made: no class \"nosuch\""},
        {"@attr without values", "key ctrl+n\ntext envel @domain\nkey return\nkey esc\n",
         "window: error: no box made: missing values for @domain"},
        {"@attr the class lacks", "key ctrl+n\ntext envel @colour 1\nkey return\nkey esc\n",
         "window: error: no box made: @colour: envel has no such attribute"},
        {"@attr of the wrong kind", "key ctrl+n\ntext envel @domain long\nkey return\nkey esc\n",
         "window: error: no box made: domain takes one number, not \"long\""},
        {"bare @", "key ctrl+n\ntext envel @ 3\nkey return\nkey esc\n",
         "window: error: no box made: an @ needs an attribute name"},
        {"cord to nowhere", "key ctrl+e\ndown 88 119\ndrag 300 140\nup 300 140\n",
         "window: error: no inlet under the pointer: no cord made"},
        {"cord to itself", "key ctrl+e\ndown 88 119\ndrag 100 60\nup 100 60\n",
         "window: error: a cord from e to itself is not made"},
        {"outlet that does not exist", "text connect 9 e\nkey return\n",
         "bad outlet number 9 for e (outlets 0 to 3)"},
        {"inlet of a box that does not exist", "text connect 1 nobody\nkey return\n",
         "unknown box nobody"},
        {"save as into a folder",
         "text add 500 0.5\nkey return\nkey ctrl+z\nkey ctrl+s\ntext box.json\nkey return\n"
         "key esc\n",
         "window: error: not saved: box.json is a folder"},
        {"save as under no name", "key ctrl+shift+s\ntext   \nkey return\nkey esc\n",
         "window: error: not saved: no file name given"},
        {"save as over the script", "key ctrl+shift+s\ntext box.hostra\nkey return\nkey esc\n",
         "window: error: not saved: box.hostra is a script"},
        {"save as where it cannot be written",
         "key ctrl+shift+s\ntext box.json/inside/x.json\nkey return\nkey esc\n",
         "window: error: box.json/inside/x.json: cannot save: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = replay(c.events + "key tab\ntext dump\nkey return\n");
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(has_text(run.out + run.err, c.says)) << run.out << run.err;
        auto d = dumps(run.out);
        ASSERT_EQ(d.size(), 1u) << run.out;
        EXPECT_EQ(d[0].size(), 2u) << run.out;
        EXPECT_FALSE(has_text(run.out, "window: saved"));
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "box.json"));
    EXPECT_EQ(read_file(dir_ / "box.hostra"), box_script);
}

} // namespace
