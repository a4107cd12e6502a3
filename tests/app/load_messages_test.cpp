// What a load says about what it cannot keep whole: texts holding NUL,
// values that are not numbers, numbers JSON cannot hold, outlets past any
// box's, floods of warnings and deep nesting. Each is refused or warned
// about by name and place; nothing is cut short or changed unsaid.
#include "app/patch_file.h"

#include "app_env.h"
#include "api/hostra_host.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using hostra::app::Patch;
using support::write_file;

namespace {

const std::string head = "{\"format\": \"hostra-patch\", \"version\": 1,\n";

std::string one_box(const std::string &dictionary, const std::string &cls = "envel")
{
    return head + "\"boxes\": [{\"name\": \"e\", \"class\": \"" + cls +
           "\", \"dictionary\": " + dictionary + "}]}";
}

double domain_of(Patch &patch)
{
    long argc = 0;
    t_atom *argv = nullptr;
    object_attr_getvalueof(patch.find("e")->object, gensym("domain"), &argc, &argv);
    double v = argc > 0 ? atom_getfloat(argv) : -1;
    sysmem_freeptr(argv);
    return v;
}

} // namespace

TEST(LoadMessages, RefusalsNameTheTextAndPlace)
{
    (void)app_test::host();
    std::string nested = "1";
    for (int i = 0; i < 34; i++)
        nested = "{\"a\": " + nested + "}";
    struct Case {
        const char *what;
        std::string text;
        std::string error; // after "PATH: "
    } cases[] = {
        {"a NUL inside a font name", one_box(R"({"fontname": "Ar\u0000ial"})"),
         "box e: entry \"fontname\": the text holds a NUL character (\\u0000)"},
        {"a NUL inside a class", one_box("{}", "envel\\u0000zz"),
         "box e: the class holds a NUL character (\\u0000)"},
        {"a NUL inside a box name", head + R"("boxes": [{"name": "e\u0000f", "class": "envel"}]})",
         "box 1: the name holds a NUL character (\\u0000)"},
        {"a NUL inside a key", one_box(R"({"font\u0000name": "Arial"})"),
         "box e: a key holds a NUL character (\\u0000)"},
        {"a NUL inside a preset argument",
         head + R"("boxes": [{"name": "e", "class": "envel"}], "presets": [{"slot": 1,
            "boxes": [{"name": "e", "class": "envel", "lines": [["fontname", "A\u0000"]]}]}]})",
         "preset slot 1, box e, line 1: the text holds a NUL character (\\u0000)"},
        {"a number JSON cannot hold", one_box(R"({"domain":
  1e400})"),
         "not valid JSON: line 3, column 7: number overflow parsing '1e400'"},
        {"an outlet past any long", head + R"("boxes": [{"name": "e", "class": "envel"}],
            "connections": [["e", 18446744073709551615, "e"]]})",
         "connection 1: e has no outlet 18446744073709551615"},
        {"dictionaries nested too deep", one_box(nested),
         "box e: entry \"a\": dictionaries nested more than 32 deep"},
    };
    std::string path = support::temp_path("app_load_", "refusals.json");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(path, c.text);
        Patch patch;
        app_test::make(patch, "keep");
        std::string error;
        EXPECT_FALSE(hostra::app::patch_load(patch, path, &error));
        EXPECT_EQ(error, path + ": " + c.error);
        EXPECT_NE(patch.find("keep"), nullptr);
    }
}

// A float that is not a number, or an infinity, for an attribute leaves the
// attribute at its default with a warning; in any other entry it stays.
TEST(LoadMessages, AttributeValuesThatAreNotNumbersAreWarnedAbout)
{
    (void)app_test::host();
    std::string path = support::temp_path("app_load_", "not_numbers.json");
    for (const char *special : {"nan", "inf", "-inf"}) {
        SCOPED_TRACE(special);
        write_file(path, one_box(std::string(R"({"domain": {"#float": ")") + special +
                                 R"("}, "range": [0, {"#float": "nan"}]})"));
        Patch patch;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(hostra::app::patch_load(patch, path, &error, nullptr, &warnings)) << error;
        EXPECT_EQ(domain_of(patch), 1000.0);
        EXPECT_EQ(warnings,
                  (std::vector<std::string>{
                      path + ": attribute \"domain\" in box e is not a finite number (ignored)",
                      path + ": attribute \"range\" in box e is not a finite number (ignored)"}));
    }
}

// A flood of one warning gives the first few and one line for the rest.
TEST(LoadMessages, ManyWarningsOfAKindAreSummedUp)
{
    (void)app_test::host();
    std::string dictionary = "{\"boxes\": [{\"name\": \"e\", \"class\": \"envel\"";
    for (int i = 0; i < 20000; i++)
        dictionary += ", \"k" + std::to_string(i) + "\": 1";
    std::string text = head + dictionary.substr(1) + "}], \"connections\": [";
    for (int i = 0; i < 13; i++)
        text += std::string(i ? "," : "") + "[\"e\", 0, \"e\"]";
    text += "]}";
    std::string path = support::temp_path("app_load_", "many_warnings.json");
    write_file(path, text);
    Patch patch;
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(hostra::app::patch_load(patch, path, &error, nullptr, &warnings)) << error;
    ASSERT_EQ(warnings.size(), 22u);
    EXPECT_EQ(warnings[0], path + ": unknown key \"k0\" in box e (ignored)");
    EXPECT_EQ(warnings[9], path + ": unknown key \"k9\" in box e (ignored)");
    EXPECT_EQ(warnings[10],
              path + ": connection 2 repeats connection 1 from e outlet 0 to e (ignored)");
    EXPECT_EQ(warnings[20], path + ": \u2026 and 19990 more unknown keys (ignored)");
    EXPECT_EQ(warnings[21], path + ": \u2026 and 2 more repeated connections (ignored)");
}

// A load that runs out of memory at any allocation of the host says so and
// keeps the open patch, even where a box went on without what it could not
// allocate; one that succeeds lost nothing on the way.
TEST(LoadMessages, RunningOutOfMemorySaysSoAndKeepsThePatch)
{
    (void)app_test::host();
    std::string path = support::temp_path("app_load_", "oom.json");
    write_file(path, head + R"("boxes": [
        {"name": "a", "class": "envel", "dictionary": {"addpoints": [0, 0, 0, 100, 1, 2]}},
        {"name": "b", "class": "nx.envel", "dictionary": {"chans": 2}},
        {"name": "c", "class": "envel", "dictionary": {"fontname": "Arial"}}],
        "connections": [["a", 0, "b"], ["b", 0, "c"]]})");
    int failed = 0;
    for (long n = 1; n < 5000; n++) {
        Patch patch;
        app_test::make(patch, "keep");
        std::string error;
        unsigned long before = hostra::sysmem_failures();
        hostra::sysmem_fail_nth(n);
        bool loaded = hostra::app::patch_load(patch, path, &error);
        hostra::sysmem_fail_nth(0);
        if (hostra::sysmem_failures() == before) {
            ASSERT_TRUE(loaded) << error;
            EXPECT_EQ(patch.boxes().size(), 3u);
            EXPECT_EQ(patch.connections().size(), 2u);
            break;
        }
        SCOPED_TRACE("allocation " + std::to_string(n));
        failed++;
        EXPECT_FALSE(loaded);
        EXPECT_NE(error.find("out of memory"), std::string::npos) << error;
        EXPECT_NE(patch.find("keep"), nullptr);
        EXPECT_EQ(patch.boxes().size(), 1u);
    }
    EXPECT_GT(failed, 10);
}
