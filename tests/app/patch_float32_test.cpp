// Single-precision attributes in patch files: written as their short
// decimal, read back as the same value, and saved again byte for byte.
#include "app/patch_file.h"

#include "app_env.h"
#include "support/atoms.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using hostra::app::BoxSetup;
using hostra::app::CreateResult;
using hostra::app::Patch;
using hostra::app::PatchBox;
using support::float_atom;
using support::read_file;

namespace {

// Passing a zero count and a null array lets the getter allocate the atoms itself. They are copied
// into the vector and the array is freed here, so the caller owns nothing but the result.
std::vector<t_atom> values_of(PatchBox *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    // EXPECT and not ASSERT: the ASSERT macros return without a value, which a function returning
    // a vector cannot do.
    EXPECT_EQ(object_attr_getvalueof(box->object, gensym(name), &argc, &argv), ERR_NONE);
    std::vector<t_atom> out(argv, argv + argc);
    sysmem_freeptr(argv);
    return out;
}

// Stricter than ==: comparing the bytes tells 0.0 from -0.0, and a value off in its last bit
// fails.
bool same_bits(const std::vector<t_atom> &a, const std::vector<t_atom> &b)
{
    // Checked first, because the loop indexes b by the length of a.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        // Both values are read as doubles, so a long 1 and a float 1.0 would give the same bytes;
        // the a_type test tells them apart.
        double x = atom_getfloat(&a[i]), y = atom_getfloat(&b[i]);
        if (a[i].a_type != b[i].a_type || std::memcmp(&x, &y, sizeof x) != 0)
            return false;
    }
    return true;
}

} // namespace

TEST(PatchFloat32, AttributesSaveShortLoadTheSameAndSaveAgainByteForByte)
{
    (void)app_test::host();
    // The expected texts include the file's line breaks and indentation, so layout is checked
    // along with digits. The comma closing domain_text matters: without it "333.3" would also
    // match a longer number such as 333.30001.
    struct Case {
        const char *cls;
        std::vector<double> range;
        double domain;
        const char *range_text; // as the file holds it
        const char *domain_text;
    } cases[] = {
        {"envel",
         {0.1, 0.7},
         333.3,
         "\"range\": [\n          0.1,\n          0.7\n        ]",
         "\"domain\": 333.3,"},
        {"nx.envel",
         {-0.3, 1e-7},
         1e7,
         "\"range\": [\n          -0.3,\n          1e-07\n        ]",
         "\"domain\": 10000000.0,"},
        {"envel",
         {0.0, 1.0},
         0.01,
         "\"range\": [\n          0.0,\n          1.0\n        ]",
         "\"domain\": 0.01,"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range_text);
        Patch patch;
        BoxSetup setup;
        setup.entries.push_back(
            {gensym("range"), {float_atom(c.range[0]), float_atom(c.range[1])}});
        setup.entries.push_back({gensym("domain"), {float_atom(c.domain)}});
        // A double attribute keeps the double's own text.
        setup.entries.push_back({gensym("gridstep_y"), {float_atom(0.1f)}});
        PatchBox *box = nullptr;
        ASSERT_EQ(patch.create("e", gensym(c.cls), setup, &box), CreateResult::ok);

        // The row number goes into both names, giving 0a.json and 0b.json for the first row, so
        // rows do not overwrite one another's files.
        std::string first = support::temp_path("app_float32_", std::to_string(n) + "a.json");
        std::string second = support::temp_path("app_float32_", std::to_string(n) + "b.json");
        n++;
        std::string error;
        ASSERT_TRUE(hostra::app::patch_save(patch, first, &error)) << error;
        std::string text = read_file(first);
        EXPECT_NE(text.find(c.range_text), std::string::npos) << text;
        EXPECT_NE(text.find(c.domain_text), std::string::npos) << text;
        // 0.1f widened to a double is 0.10000000149011612, and a double attribute must show those
        // digits. The 0.1 in range is held in single precision and so keeps its short form.
        EXPECT_NE(text.find("\"gridstep_y\": 0.10000000149011612"), std::string::npos) << text;

        Patch loaded;
        ASSERT_TRUE(hostra::app::patch_load(loaded, first, &error)) << error;
        PatchBox *back = loaded.find("e");
        ASSERT_NE(back, nullptr);
        for (const char *attr : {"range", "domain", "gridstep_y"})
            EXPECT_TRUE(same_bits(values_of(box, attr), values_of(back, attr))) << attr;

        // The loaded patch is saved here, not the one built above, so anything lost or rounded in
        // loading would show as a difference from the first file.
        ASSERT_TRUE(hostra::app::patch_save(loaded, second, &error)) << error;
        EXPECT_EQ(read_file(second), text);
    }
}
