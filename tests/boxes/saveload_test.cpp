// Every host box saved and loaded comes back the same: a second save of the
// loaded patch is byte for byte the first, and the loaded boxes act as the
// saved ones did.
#include "boxes_env.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string file_text(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A patch with each host box away from its defaults, wired, with two
// preset slots stored.
const char *const patch_script =
    "new e envel @domain 1000 @mode 1 @patching_rect 10 10 200 100\n"
    "e add 0 0\ne add 500 1\n"
    "new m message add 250 0.5, bang, \"two words\" $1 @patching_rect 10 120 160 22\n"
    "new n number @patching_rect 10 150 50 22\n"
    "new f flonum @fontsize 12.\n"
    "new b button @patching_rect 70 150 30 30\n"
    "new t toggle\n"
    "new c comment Click the message, then watch the number. @patching_rect 10 190 180 40\n"
    "new p print lookup\n"
    "new ps preset @slots 5\n"
    "new r ramp @interval 5. @mode 1 @classic_curve 1\n"
    "connect m 0 e\nconnect e 0 f\nconnect f 0 p\nconnect e 1 r\nconnect b 0 e\n"
    "ps store 2\ne add 800 0.25\nps store 5\n";

TEST(HostBoxesSaveLoad, ASaveOfTheLoadedPatchIsTheFirstSave)
{
    std::string dir = ::testing::TempDir();
    std::string first = dir + "boxes_first.json", second = dir + "boxes_second.json";
    boxes_test::ScriptRun run =
        boxes_test::run_script(std::string(patch_script) + "save " + first + "\nload " + first +
                               "\nsave " + second + "\n");
    ASSERT_EQ(run.status, 0) << run.err;
    std::string saved = file_text(first);
    ASSERT_FALSE(saved.empty());
    EXPECT_EQ(file_text(second), saved);
    // The message's text, the print's name, the preset's slots and the
    // ramp's attributes are in the file.
    for (const char *key : {"\"text\"", "\"two words\"", "\"$1\"", "\"lookup\"", "\"slots\"",
                            "\"interval\"", "\"classic_curve\""})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
}

TEST(HostBoxesSaveLoad, LoadedBoxesActAsTheSavedOnes)
{
    std::string path = ::testing::TempDir() + "boxes_act.json";
    const std::string acts = "click m\nm 3\ne 250\nps recall 2\ne dump\nclick t\n"
                             "attr ps slots\nattr r interval\nassist p inlet 0\n";
    boxes_test::ScriptRun before =
        boxes_test::run_script(std::string(patch_script) + "save " + path + "\n" + acts);
    boxes_test::ScriptRun after = boxes_test::run_script("load " + path + "\n" + acts);
    ASSERT_EQ(before.status, 0) << before.err;
    ASSERT_EQ(after.status, 0) << after.err;
    EXPECT_EQ(after.out, before.out);
    EXPECT_NE(before.out.find("console post: lookup: float"), std::string::npos) << before.out;
}

} // namespace
