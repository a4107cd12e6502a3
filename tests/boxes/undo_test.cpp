// Edits of host boxes undo and redo as the window does it, through patch
// snapshots: a message box's new text, a comment's, a print box's name and
// a ramp's interval come back as they were, and forward again.
#include "app/patch_snapshot.h"
#include "app/runner.h"
#include "support/module_env.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(HostBoxesUndo, EditsOfTextAndAttributesGoBackAndForth)
{
    std::ostringstream out, err;
    hostra::app::Runner runner(support::module_host(), out, err);
    auto run = [&](const std::string &script) {
        std::istringstream in(script);
        EXPECT_EQ(runner.run(in, "t.hostra"), 0) << err.str();
    };
    run("new m message add 1 2, bang\nnew c comment first words\nnew p print first\n"
        "new r ramp\n");
    hostra::app::PatchSnapshot before = hostra::app::snapshot_take(runner.patch());
    run("m set clear\nc set other words\nattr p name second\nattr r interval 5.\n");
    hostra::app::PatchSnapshot after = hostra::app::snapshot_take(runner.patch());
    hostra::app::PatchDifference d = hostra::app::snapshot_difference(before, after);
    ASSERT_EQ(d.boxes.size(), 4u);

    std::string error;
    ASSERT_TRUE(hostra::app::difference_apply(runner.patch(), d, true, &error)) << error;
    out.str("");
    run("click m\np 1\nattr r interval\n");
    EXPECT_EQ(out.str(), "m.0: add 1 2\nm.0: bang\nconsole post: first: int 1\n"
                         "r interval = 20.0\n");
    EXPECT_EQ(hostra::app::snapshot_difference(before, hostra::app::snapshot_take(runner.patch()))
                  .empty(),
              true);

    ASSERT_TRUE(hostra::app::difference_apply(runner.patch(), d, false, &error)) << error;
    out.str("");
    run("click m\np 1\n");
    EXPECT_EQ(out.str(), "m.0: clear\nconsole post: second: int 1\n");
    EXPECT_TRUE(hostra::app::snapshot_difference(after, hostra::app::snapshot_take(runner.patch()))
                    .empty());
}

} // namespace
