// The demo patch built from an empty window with the mouse and keyboard
// alone (docs/window.events, which also makes docs/window.png), edited,
// closed through the save prompt, reopened and undone back to the start.
#include "window_harness.h"

#include <nlohmann/json.hpp>

namespace {

using namespace window_test;
using json = nlohmann::json;

const std::string demo_events = read_file(std::string(ENVEL_SOURCE_DIR) + "/docs/window.events");

json box_named(const json &patch, const std::string &name)
{
    for (const json &b : patch["boxes"])
        if (b["name"] == name)
            return b;
    return json();
}

std::string undo_all(int steps)
{
    std::string events;
    for (int i = 0; i < steps; i++)
        events += "key ctrl+z\n";
    return events;
}

TEST_F(WindowTest, TheDemoPatchIsBuiltEditedSavedReopenedAndUndone)
{
    ASSERT_FALSE(demo_events.empty());
    // Built, then edited (the grid off), closed: the prompt saves.
    RunResult built = replay(demo_events + "text grid 0\nkey return\nclose\nkey s\n", {});
    ASSERT_EQ(built.status, 0) << built.err;
    EXPECT_TRUE(has_line(built.out,
                         "window: unsaved changes: S saves, A saves as, D discards, Esc cancels"));
    EXPECT_TRUE(has_line(built.out, "window: saved patch.json")) << built.out;
    json patch = json::parse(read_file(dir_ / "patch.json"), nullptr, false);
    ASSERT_TRUE(patch.is_object());
    json e = box_named(patch, "envel1"), n = box_named(patch, "nx.envel1");
    ASSERT_TRUE(e.is_object() && n.is_object()) << patch.dump();
    EXPECT_EQ(e["rect"], json({10.0, 10.0, 300.0, 150.0}));
    EXPECT_EQ(e["dictionary"]["domain"], 1000.0);
    EXPECT_EQ(e["dictionary"]["mode"], 1);
    EXPECT_EQ(e["dictionary"]["grid"], 0);
    EXPECT_EQ(n["rect"], json({330.0, 10.0, 300.0, 168.0}));
    EXPECT_EQ(n["dictionary"]["chans"], 2);
    EXPECT_EQ(n["dictionary"]["displaychan"], 2);

    // Reopened, the points play as the demo's do: the walk stops at the
    // sustain point.
    RunResult reopened = replay("text bang\nkey return\n"
                                "key ctrl+e\ndown 100 60\ndrag 150 100\nup 150 100\n"
                                "key ctrl+e\ndown 200 100\nup 200 100\n" +
                                    undo_all(3) + "key ctrl+s\n",
                                {"patch.json"});
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    EXPECT_TRUE(has_line(reopened.out, "envel1.1: list 1.0 100.0 0.0 0.6 300.0 0.0"))
        << reopened.out;
    EXPECT_TRUE(has_line(reopened.out, "window: undo envel1: mouse edit")) << reopened.out;
    EXPECT_TRUE(has_line(reopened.out, "window: undo envel1: move")) << reopened.out;
    EXPECT_TRUE(has_line(reopened.out, "window: nothing to undo")) << reopened.out;
    EXPECT_EQ(json::parse(read_file(dir_ / "patch.json"), nullptr, false), patch);

    // Undone in the window it was built in, step by step, to the empty patch.
    RunResult emptied = replay(demo_events + undo_all(30) + "key ctrl+s\n", {});
    ASSERT_EQ(emptied.status, 0) << emptied.err;
    EXPECT_TRUE(has_line(emptied.out, "window: undo new envel1 (envel @domain 1000)"))
        << emptied.out;
    json empty = json::parse(read_file(dir_ / "patch.json"), nullptr, false);
    EXPECT_TRUE(empty["boxes"].empty()) << empty.dump();
    EXPECT_TRUE(has_line(emptied.out, "window: title patch.json - hostra"));
}

} // namespace
