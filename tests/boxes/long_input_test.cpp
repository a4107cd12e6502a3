// Long input reaches the host boxes whole: a message of many atoms goes out
// with all of them, a print box posts every atom, and a long word before a
// comma keeps every character.
#include "boxes_env.h"

#include <gtest/gtest.h>

namespace {

TEST(HostBoxesLongInput, MessagesAndPrintsKeepEveryAtom)
{
    std::string numbers, expected;
    for (int i = 0; i < 1000; i++) {
        numbers += " " + std::to_string(i);
        expected += " " + std::to_string(i);
    }
    std::string word(3000, 'w');
    boxes_test::ScriptRun run =
        boxes_test::run_script("new m message set\nnew p print\nconnect m 0 p\nm set" + numbers +
                               "\nm bang\n" + "m set " + word + ", " + word + "x\nm bang\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "m.0: list" + expected + "\nconsole post: print: list" + expected +
                           "\nm.0: " + word + "\nconsole post: print: " + word + "\nm.0: " + word +
                           "x\nconsole post: print: " + word + "x\n");
}

} // namespace
