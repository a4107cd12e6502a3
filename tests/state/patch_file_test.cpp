// Saved points through the patch file: a saved patch loads back with every
// channel's points, a file that does not read names itself and leaves the
// open patch as it was, and hostile point data loads what makes sense.
#include "app/patch_file.h"
#include "state/state_env.h"
#include "support/files.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace state_test;
using hostra::app::BoxSetup;
using hostra::app::CreateResult;
using hostra::app::Patch;
using hostra::app::PatchBox;
using support::read_file;
using support::write_file;

namespace {

std::string temp_path(const std::string &name) { return support::temp_path("state_patch_", name); }

// A function that returns a value cannot use ASSERT, so a failed create is recorded and null may
// come back; callers that go on to use the box should check it.
PatchBox *make(Patch &patch, const char *name, const char *cls, const Entries &entries = {})
{
    BoxSetup setup;
    for (const auto &e : entries)
        setup.entries.push_back({gensym(e.first), raw(e.second)});
    PatchBox *box = nullptr;
    EXPECT_EQ(patch.create(name, gensym(cls), setup, &box), CreateResult::ok);
    return box;
}

// A patch file of one box whose dictionary is the given JSON object text.
std::string one_box(const char *cls, const std::string &dictionary)
{
    // The dictionary text is pasted in as it stands, without any check, so a case can pass broken
    // JSON as well as odd data.
    return std::string("{\"format\": \"hostra-patch\", \"version\": 1, \"boxes\": [{\"name\": "
                       "\"b\", \"class\": \"") +
           cls + "\", \"dictionary\": " + dictionary + "}], \"connections\": []}";
}

} // namespace

TEST(PatchFile, SavedPointsOfEveryChannelLoadBack)
{
    Patch patch;
    // Mode 1 makes the box save its curves, which the comparison below needs. The nx.envel box
    // stays in its default mode and its points have curve 0.
    PatchBox *e = make(patch, "e", "envel", {{"mode", {1}}});
    PatchBox *n = make(patch, "n", "nx.envel", {{"chans", {3}}});
    ASSERT_TRUE(e && n);
    // Chosen for the edges: a fractional x, a negative flag word, and 0.995, the value that a huge
    // curve is cut to in the hostile cases below.
    const std::vector<Point> pts = {{0, 0, 0, 0.25}, {100, 1, 3, -0.5}, {250.5, 0, -1, 0.995}};
    fill(e->object, 0, pts);
    fill(n->object, 0, {{5, 1, 2, 0}});
    // Channel 1 is left empty on purpose: channel 2 must come back at index 2 and not move up. The
    // flag word 0x40000008 needs more digits than a 32-bit float holds, so it survives only if it
    // is saved as an integer.
    fill(n->object, 2, {{7, 0.5, 0x40000008, 0}});
    std::string path = temp_path("good.json");
    std::string why;
    ASSERT_TRUE(hostra::app::patch_save(patch, path, &why)) << why;

    // A second patch, so nothing can be left over from the one that was saved.
    Patch loaded;
    ASSERT_TRUE(hostra::app::patch_load(loaded, path, &why)) << why;
    PatchBox *e2 = loaded.find("e");
    PatchBox *n2 = loaded.find("n");
    ASSERT_TRUE(e2 && n2);
    EXPECT_EQ(points(e2->object), pts);
    ASSERT_EQ(rec(n2->object)->envelope.chans, 3);
    EXPECT_EQ(points(n2->object, 0), (std::vector<Point>{{5, 1, 2, 0}}));
    EXPECT_TRUE(points(n2->object, 1).empty());
    EXPECT_EQ(points(n2->object, 2), (std::vector<Point>{{7, 0.5, 0x40000008, 0}}));
}

TEST(PatchFile, AFileThatDoesNotReadNamesItselfAndKeepsTheOpenPatch)
{
    Patch source;
    PatchBox *s = make(source, "e", "envel");
    fill(s->object, 0, {{0, 0, 0, 0}, {100, 1, 0, 0}, {300, 0.5, 2, 0}});
    std::string good = temp_path("source.json");
    std::string why;
    ASSERT_TRUE(hostra::app::patch_save(source, good, &why)) << why;
    std::string text = read_file(good);
    // The cut cases need the key's position. The quoted key is 11 characters long, so keeping 20
    // from its start cuts the file 9 characters after it.
    size_t points_at = text.find("\"addpoints\"");
    ASSERT_NE(points_at, std::string::npos);

    struct Case {
        const char *what;
        // The text of the whole file. The noise case gives its length of 5 because it starts with
        // a zero byte, which would otherwise end the string at once. The last two cases are valid
        // JSON and must be refused for what they say.
        std::string text;
    } cases[] = {
        {"cut inside the points", text.substr(0, points_at + 20)},
        {"cut after the first brace", text.substr(0, 1)},
        {"empty", ""},
        {"binary noise", std::string("\x00\xff\xfe{[", 5)},
        {"points as an unclosed array", one_box("envel", "{\"addpoints\": [0.0, 1.0, 0, 5.0")},
        {"a box of an unknown class", one_box("envelope", "{}")},
        {"a dictionary that is an array", one_box("envel", "[1, 2, 3]")},
    };
    for (const Case &c : cases) {
        // Each case starts with a new patch holding one box with one point, so damage by one case
        // cannot hide in the next.
        Patch open;
        PatchBox *mine = make(open, "mine", "envel");
        fill(mine->object, 0, {{10, 0.5, 0, 0}});
        std::string path = temp_path("bad.json");
        write_file(path, c.text);
        std::string error;
        EXPECT_FALSE(hostra::app::patch_load(open, path, &error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
        ASSERT_EQ(open.boxes().size(), 1u) << c.what;
        // Compares the pointer, so a box that was removed and made again under the same name would
        // fail too.
        EXPECT_EQ(open.find("mine"), mine) << c.what;
        EXPECT_EQ(points(mine->object), (std::vector<Point>{{10, 0.5, 0, 0}})) << c.what;
    }
}

// Files that read as JSON but hold odd point data: the box is made and
// keeps only the points that make sense.
TEST(PatchFile, HostilePointDataLoadsOnlyWhatMakesSense)
{
    struct Case {
        const char *what;
        const char *cls;
        // Points are read in groups. In the first case these are ("a", 1, 0), (5, object, 0),
        // (nan, 1, 0) and (10, 0.5, 2) with 20 left over, and only the fourth is whole and
        // numeric. In the second case 4294967299 is 2^32 + 3, so its low 32 bits leave the flag
        // word 3, and the curve 1e308 is cut to 0.995.
        std::string dictionary;
        // Every entry of the "chan" array counts as a channel, even a number or a string, so five
        // mixed entries give 5. A hundred entries stop at ENVEL_MAX_CHANS.
        int chans;
        // Only channel 0 is compared. In the mixed case its entry is the number 1, so it stays
        // empty.
        std::vector<Point> first_channel;
    } cases[] = {
        {"strings, objects and not-a-number among the groups",
         "envel",
         "{\"addpoints\": [\"a\", 1.0, 0, 5.0, {\"x\": 1}, 0, {\"#float\": \"nan\"}, 1.0, 0, "
         "10.0, 0.5, 2, 20.0]}",
         1,
         {{10, 0.5, 2, 0}}},
        {"a flag word beyond 32 bits and a huge curve",
         "envel",
         "{\"addpoints_with_curve\": [1.0, 1.0, 4294967299, 1e308]}",
         1,
         {{1, 1, 3, 0.995}}},
        {"points as one number", "envel", "{\"addpoints\": 5.0}", 1, {}},
        {"the channel key as a string", "nx.envel", "{\"chan\": \"all\"}", 1, {}},
        {"channel entries of every kind",
         "nx.envel",
         "{\"chan\": [1, \"two\", {\"addpoints\": [3.0, 3.0, 0]}, 4.5, {}]}",
         5,
         {}},
        {"a hundred channels",
         "nx.envel",
         "{\"chan\": [" +
             [] {
                 // Builds a hundred equal channels, each with the single point (1, 1).
                 std::string list;
                 for (int i = 0; i < 100; i++)
                     list += std::string(i ? ", " : "") + "{\"addpoints\": [1.0, 1.0, 0]}";
                 return list;
             }() +
             "]}",
         ENVEL_MAX_CHANS,
         {{1, 1, 0, 0}}},
    };
    for (const Case &c : cases) {
        std::string path = temp_path("hostile.json");
        write_file(path, one_box(c.cls, c.dictionary));
        Patch patch;
        std::string error;
        // Odd data is no reason to refuse the file, so loading must succeed before the box is
        // looked at.
        ASSERT_TRUE(hostra::app::patch_load(patch, path, &error)) << c.what << ": " << error;
        PatchBox *b = patch.find("b");
        ASSERT_NE(b, nullptr) << c.what;
        EXPECT_EQ(rec(b->object)->envelope.chans, c.chans) << c.what;
        EXPECT_EQ(points(b->object, 0), c.first_channel) << c.what;
    }
}
