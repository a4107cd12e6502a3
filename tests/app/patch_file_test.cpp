// Patch files: a save loads back to the same boxes, values and wiring, and a
// file that is wrong anywhere leaves the patch as it was.
#include "app/patch_file.h"

#include "app_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

using hostra::app::BoxSpec;
using hostra::app::CreateResult;
using hostra::app::Patch;
using hostra::app::PatchBox;

namespace {

std::string temp_path(const std::string &name)
{
    return (std::filesystem::path(::testing::TempDir()) / ("app_patch_" + name)).string();
}

void write_file(const std::string &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

t_atom float_atom(double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return a;
}

PatchBox *make(Patch &patch, const char *name, BoxSpec spec = {})
{
    PatchBox *box = nullptr;
    EXPECT_EQ(patch.create(name, gensym("envel"), spec, &box), CreateResult::ok);
    return box;
}

double attr_float(PatchBox *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    EXPECT_EQ(object_attr_getvalueof(box->object, gensym(name), &argc, &argv), ERR_NONE);
    double v = argc > 0 ? atom_getfloat(argv) : -12345;
    sysmem_freeptr(argv);
    return v;
}

void send(PatchBox *box, const char *sel, std::vector<double> values)
{
    std::vector<t_atom> atoms;
    for (double v : values)
        atoms.push_back(float_atom(v));
    EXPECT_EQ(object_method_typed(box->object, gensym(sel), static_cast<long>(atoms.size()),
                                  atoms.data(), nullptr),
              ERR_NONE);
}

} // namespace

TEST(PatchFile, SaveThenLoadGivesTheSameBoxesValuesAndWiring)
{
    (void)app_test::host();
    Patch patch;
    BoxSpec spec;
    double awkward = 0.1 + 0.2; // 0.30000000000000004: needs all 17 digits
    spec.entries.push_back({gensym("gridstep_x"), {float_atom(awkward)}});
    spec.entries.push_back({gensym("patching_rect"),
                            {float_atom(10), float_atom(20), float_atom(300), float_atom(150)}});
    PatchBox *e = make(patch, "e", spec);
    PatchBox *f = make(patch, "f");
    ASSERT_TRUE(e && f);
    send(e, "add", {0, 0});
    send(e, "add", {awkward, 1.0 / 3});
    ASSERT_TRUE(patch.connect(e, 0, f));

    std::string path = temp_path("roundtrip.json");
    std::string error;
    ASSERT_TRUE(hostra::app::patch_save(patch, path, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    Patch loaded;
    ASSERT_TRUE(hostra::app::patch_load(loaded, path, &error)) << error;
    ASSERT_EQ(loaded.boxes().size(), 2u);
    PatchBox *e2 = loaded.find("e");
    ASSERT_NE(e2, nullptr);
    EXPECT_EQ(e2->class_name, gensym("envel"));
    double back = attr_float(e2, "gridstep_x");
    EXPECT_EQ(std::memcmp(&back, &awkward, sizeof back), 0) << back;
    t_rect r = hostra::box_get_rect(e2->object);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 150);
    ASSERT_EQ(loaded.connections().size(), 1u);
    EXPECT_EQ(loaded.connections()[0].from, e2);
    EXPECT_EQ(loaded.connections()[0].outlet, 0);
    EXPECT_EQ(loaded.connections()[0].to, loaded.find("f"));

    // The points came back bit for bit: saving the loaded patch writes the
    // same file.
    std::string again = temp_path("roundtrip2.json");
    ASSERT_TRUE(hostra::app::patch_save(loaded, again, &error)) << error;
    std::ifstream a(path), b(again);
    std::string text_a((std::istreambuf_iterator<char>(a)), {});
    std::string text_b((std::istreambuf_iterator<char>(b)), {});
    EXPECT_EQ(text_a, text_b);
    EXPECT_NE(text_a.find("0.30000000000000004"), std::string::npos);
    EXPECT_NE(text_a.find("\"format\": \"hostra-patch\""), std::string::npos);
}

TEST(PatchFile, AFileWrongAnywhereLeavesThePatchAsItWas)
{
    (void)app_test::host();
    const std::string box = R"({"name": "a", "class": "envel", "rect": [0, 0, 200, 100]})";
    struct Case {
        const char *what;
        std::string text;
        const char *error_part;
    } cases[] = {
        {"not json", "{\"format\": ", "not valid JSON"},
        {"other format", R"({"format": "other", "version": 1})", "not a hostra patch"},
        {"newer version", R"({"format": "hostra-patch", "version": 2})", "unsupported version"},
        {"box without class",
         R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a"}]})",
         "box 1: needs a \"name\" and a \"class\""},
        {"unknown class",
         R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a", "class": "nope"}]})",
         "box a: unknown class \"nope\""},
        {"repeated name",
         R"({"format": "hostra-patch", "version": 1, "boxes": [)" + box + "," + box + "]}",
         "box a: empty or repeated name"},
        {"bad rect",
         R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a", "class": "envel", "rect": [0, 0, "x", 1]}]})",
         "\"rect\" must be four numbers"},
        {"nested array",
         R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a", "class": "envel", "dictionary": {"domain": [[1]]}}]})",
         "entry \"domain\": an array inside an array"},
        {"bad special float",
         R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a", "class": "envel", "dictionary": {"domain": {"#float": "huge"}}}]})",
         "bad #float value"},
        {"connection to nobody",
         R"({"format": "hostra-patch", "version": 1, "boxes": [)" + box +
             R"(], "connections": [["a", 0, "b"]]})",
         "connection 1: needs [FROM, OUTLET, TO]"},
        {"outlet out of range",
         R"({"format": "hostra-patch", "version": 1, "boxes": [)" + box +
             R"(], "connections": [["a", 9, "a"]]})",
         "connection 1: a has no outlet 9"},
    };
    for (const Case &c : cases) {
        Patch patch;
        PatchBox *keep = make(patch, "keep");
        std::string path = temp_path("bad.json");
        write_file(path, c.text);
        std::string error;
        EXPECT_FALSE(hostra::app::patch_load(patch, path, &error)) << c.what;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << c.what << ": " << error;
        ASSERT_EQ(patch.boxes().size(), 1u) << c.what;
        EXPECT_EQ(patch.find("keep"), keep) << c.what;
    }
    Patch patch;
    std::string error;
    EXPECT_FALSE(hostra::app::patch_load(patch, temp_path("missing.json"), &error));
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(PatchFile, AFailedSaveLeavesNoFileBehind)
{
    (void)app_test::host();
    Patch patch;
    make(patch, "e");
    std::string path = temp_path("no_such_dir/p.json");
    std::string error;
    EXPECT_FALSE(hostra::app::patch_save(patch, path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}
