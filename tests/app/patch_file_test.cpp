// Patch files: a save loads back to the same boxes, values and wiring, and a
// file that is wrong anywhere leaves the patch as it was.
#include "app/patch_file.h"

#include "app_env.h"
#include "support/atoms.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

using hostra::app::BoxSetup;
using hostra::app::Patch;
using hostra::app::PatchBox;
using support::float_atom;
using support::long_atom;
using support::read_file;
using support::sym_atom;
using support::write_file;

using app_test::make;

namespace {

std::string temp_path(const std::string &name) { return support::temp_path("app_patch_", name); }

// Gives -12345 when the attribute has no value, a number no check here expects, so an empty answer
// cannot pass for a real one. The getter fills in the array and this function frees it.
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
    EXPECT_EQ(support::send_floats(box->object, sel, values), ERR_NONE);
}

} // namespace

// Saves two wired boxes holding values that need full precision, loads the file into a new patch
// and checks that patch part by part. What is not read back directly, the points, is covered by
// saving the loaded patch and comparing the two files.
TEST(PatchFile, SaveThenLoadGivesTheSameBoxesValuesAndWiring)
{
    (void)app_test::host();
    Patch patch;
    BoxSetup setup;
    double awkward = 0.1 + 0.2; // 0.30000000000000004: needs all 17 digits
    setup.entries.push_back({gensym("gridstep_x"), {float_atom(awkward)}});
    setup.entries.push_back({gensym("patching_rect"),
                             {float_atom(10), float_atom(20), float_atom(300), float_atom(150)}});
    PatchBox *e = make(patch, "e", setup);
    PatchBox *f = make(patch, "f");
    ASSERT_TRUE(e && f);
    send(e, "add", {0, 0});
    // Neither coordinate has a short decimal form, so a writer that rounds would move the point.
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
    // memcmp looks at the bytes, so a value off by its last bit fails; EXPECT_DOUBLE_EQ would let
    // it through.
    EXPECT_EQ(std::memcmp(&back, &awkward, sizeof back), 0) << back;
    t_rect r = hostra::box_get_rect(e2->object);
    EXPECT_EQ(r.x, 10);
    EXPECT_EQ(r.y, 20);
    EXPECT_EQ(r.width, 300);
    EXPECT_EQ(r.height, 150);
    ASSERT_EQ(loaded.connections().size(), 1u);
    // The ends must be boxes of the loaded patch, not pointers to the boxes that were saved.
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
    // Equal files alone could also come from a first save that had already rounded the value.
    // Finding all 17 digits ties the file to the number the test started with.
    EXPECT_NE(text_a.find("0.30000000000000004"), std::string::npos);
    EXPECT_NE(text_a.find("\"format\": \"hostra-patch\""), std::string::npos);
}

// The cases go wrong at different depths, from the JSON itself down to the connections. The open
// patch has to come through even when the whole box list is good and only a connection after it is
// bad.
TEST(PatchFile, AFileWrongAnywhereLeavesThePatchAsItWas)
{
    (void)app_test::host();
    // A box that is valid by itself, so cases built from it fail only for the reason they name:
    // given twice it repeats a name, given once it leaves just the connection wrong.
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
        // The count catches a box "a" added beside "keep", and the pointer check below catches a
        // "keep" that was dropped and made again.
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
    // Nothing here creates no_such_dir, so the save has no folder to write in. It must fail and
    // name this path, not make the folder to get the file written.
    std::string path = temp_path("no_such_dir/p.json");
    std::string error;
    EXPECT_FALSE(hostra::app::patch_save(patch, path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(path));
}

namespace {

using hostra::app::Preset;
using hostra::app::PresetEntry;
using hostra::app::PresetLine;
using hostra::app::PresetStore;

// Same slots, boxes, messages and atoms, floats compared bit for bit.
void expect_same_store(const PresetStore &got, const PresetStore &want)
{
    // A failed ASSERT leaves only this function, so the caller goes on after a mismatch. The size
    // checks come before the loops because those index both stores with the bounds of want. With
    // equal slot counts, finding each wanted slot also shows that got has no extra one.
    ASSERT_EQ(got.slots().size(), want.slots().size());
    for (const auto &[slot, preset] : want.slots()) {
        ASSERT_TRUE(got.has(slot)) << slot;
        const Preset &g = got.slots().at(slot);
        ASSERT_EQ(g.size(), preset.size()) << slot;
        for (size_t i = 0; i < preset.size(); i++) {
            EXPECT_EQ(g[i].box_name, preset[i].box_name);
            EXPECT_EQ(g[i].class_name, preset[i].class_name);
            ASSERT_EQ(g[i].lines.size(), preset[i].lines.size());
            for (size_t k = 0; k < preset[i].lines.size(); k++) {
                const PresetLine &gl = g[i].lines[k], &wl = preset[i].lines[k];
                EXPECT_EQ(gl.message, wl.message);
                ASSERT_EQ(gl.args.size(), wl.args.size());
                for (size_t m = 0; m < wl.args.size(); m++) {
                    const t_atom &ga = gl.args[m], &wa = wl.args[m];
                    ASSERT_EQ(ga.a_type, wa.a_type) << slot << " " << k << " " << m;
                    // Floats are compared by their bytes because NaN is not equal to itself, and
                    // == would also take -0.0 for 0.0. Symbols are compared by pointer, as gensym
                    // gives one symbol per text.
                    if (wa.a_type == A_FLOAT)
                        EXPECT_EQ(std::memcmp(&ga.a_w.w_float, &wa.a_w.w_float, sizeof(double)), 0);
                    else if (wa.a_type == A_LONG)
                        EXPECT_EQ(ga.a_w.w_long, wa.a_w.w_long);
                    else
                        EXPECT_EQ(ga.a_w.w_sym, wa.a_w.w_sym);
                }
            }
        }
    }
}

} // namespace

TEST(PatchFile, PresetsSaveAndLoadBackBitForBit)
{
    (void)app_test::host();
    Patch patch;
    make(patch, "e");
    PresetStore store;
    PresetEntry e{"e", gensym("envel"), {}};
    e.lines.push_back({gensym("clear"), {}});
    e.lines.push_back({gensym("add"), {float_atom(0.1 + 0.2), float_atom(1e-300), long_atom(-7)}});
    // JSON has no number for NaN or an infinity, so these floats need another form in the file.
    // The symbol "12" looks like a number but must come back as a symbol.
    e.lines.push_back(
        {gensym("odd"), {float_atom(NAN), float_atom(-INFINITY), sym_atom("12"), sym_atom("a b")}});
    // A box that is not in the patch stays in the slot.
    PresetEntry gone{"gone", gensym("nx.envel"), {{gensym("domain"), {float_atom(2000)}}}};
    store.set(-3, {e, gone});
    // A slot with no boxes is still a stored slot, different from one never set, so the file has
    // to record it.
    store.set(4, {}); // stored while the patch had no preset boxes
    // The largest long, 9223372036854775807 where long has 64 bits, has no exact double, so a slot
    // number that went through a float on the way would come back changed.
    long big = std::numeric_limits<long>::max();
    store.set(big, {gone});

    std::string path = temp_path("presets.json");
    std::string error;
    ASSERT_TRUE(hostra::app::patch_save(patch, path, &error, &store)) << error;
    EXPECT_NE(read_file(path).find("\"presets\""), std::string::npos);

    Patch loaded;
    PresetStore back;
    // Slot 99 is in the target store but not in the file; a load that merged instead of replacing
    // would leave it there.
    back.set(99, {});
    ASSERT_TRUE(hostra::app::patch_load(loaded, path, &error, &back)) << error;
    expect_same_store(back, store);
    EXPECT_FALSE(back.has(99));

    std::string again = temp_path("presets2.json");
    ASSERT_TRUE(hostra::app::patch_save(loaded, again, &error, &back)) << error;
    EXPECT_EQ(read_file(again), read_file(path));

    // An empty store writes no "presets" key, so files without presets stay
    // as they were; such a file loads with an empty store.
    PresetStore empty;
    std::string plain = temp_path("plain.json"), plain2 = temp_path("plain2.json");
    ASSERT_TRUE(hostra::app::patch_save(patch, plain, &error)) << error;
    ASSERT_TRUE(hostra::app::patch_save(patch, plain2, &error, &empty)) << error;
    EXPECT_EQ(read_file(plain), read_file(plain2));
    EXPECT_EQ(read_file(plain).find("\"presets\""), std::string::npos);
    // Both targets still hold the earlier load: the patch its box "e", the store three slots. The
    // load replaces the box instead of calling its name repeated, and the absent key empties the
    // store.
    ASSERT_TRUE(hostra::app::patch_load(loaded, plain, &error, &back)) << error;
    EXPECT_TRUE(back.slots().empty());
}

// Preset lines are read as the file is parsed; a key given twice still
// keeps its last value (a repeated "lines" of a box, a repeated "presets"),
// and lines read so sit in file order among those that are not (special
// floats).
TEST(PatchFile, RepeatedPresetKeysKeepTheirLastValue)
{
    (void)app_test::host();
    std::string path = temp_path("repeated_presets.json");
    // The second "presets" replaces the first, so slot 1 disappears and is not merged with slot 2.
    // Inside slot 2 the second "lines" does the same to the line with 300, which leaves domain
    // 200, add, clear and fontname in this order.
    write_file(path, R"({"format": "hostra-patch", "version": 1,
        "boxes": [{"name": "a", "class": "envel"}],
        "presets": [{"slot": 1, "boxes": [{"name": "a", "class": "envel",
                     "lines": [["domain", 100], ["gone", 1]]}]}],
        "presets": [{"slot": 2, "boxes": [{"name": "a", "class": "envel",
                     "lines": [["domain", 300]],
                     "lines": [["domain", 200], ["add", {"#float": "inf"}, 1], ["clear"],
                               ["fontname", "Sans", 2.5]]}]}]})");
    Patch patch;
    PresetStore store;
    std::string error;
    ASSERT_TRUE(hostra::app::patch_load(patch, path, &error, &store)) << error;
    PresetStore want;
    PresetEntry entry{"a", gensym("envel"), {}};
    // A JSON number without a fraction loads as a long and 2.5 as a float, so 200 and 1 are wanted
    // as longs.
    entry.lines.push_back({gensym("domain"), {long_atom(200)}});
    entry.lines.push_back({gensym("add"), {float_atom(INFINITY), long_atom(1)}});
    entry.lines.push_back({gensym("clear"), {}});
    entry.lines.push_back({gensym("fontname"), {sym_atom("Sans"), float_atom(2.5)}});
    want.set(2, {entry});
    expect_same_store(store, want);
}

// The box list is valid in all cases and only the presets are wrong, so a load that put its boxes
// into the patch before it had read the presets would fail here. The store is held to the same
// rule: its slot 5 must survive.
TEST(PatchFile, AMalformedPresetsSectionLeavesPatchAndStoreAsTheyWere)
{
    (void)app_test::host();
    // The text stops right after the "presets" key; each case supplies the value, and the brace
    // added in the loop closes the file.
    const std::string head =
        R"({"format": "hostra-patch", "version": 1, "boxes": [{"name": "a", "class": "envel"}], "presets": )";
    // Wraps the lines in a complete slot 1 with box a, so that only the lines themselves are at
    // fault.
    auto slot = [](const std::string &lines) {
        return R"([{"slot": 1, "boxes": [{"name": "a", "class": "envel", "lines": )" + lines +
               "}]}]";
    };
    struct Case {
        const char *what;
        std::string presets;
        const char *error_part;
    } cases[] = {
        {"not an array", R"({"slot": 1})", "\"presets\" must be an array"},
        {"no slot", R"([{"boxes": []}])", "preset 1: needs a \"slot\" number"},
        {"fractional slot", R"([{"slot": 1.5, "boxes": []}])", "preset 1: needs a \"slot\""},
        {"slot out of range", R"([{"slot": 9223372036854775808, "boxes": []}])",
         "preset 1: needs a \"slot\""},
        {"no boxes", R"([{"slot": 1}])", "a \"boxes\" array"},
        {"repeated slot", R"([{"slot": 2, "boxes": []}, {"slot": 2, "boxes": []}])",
         "preset slot 2: repeated slot"},
        {"box without lines", R"([{"slot": 1, "boxes": [{"name": "a", "class": "envel"}]}])",
         "preset slot 1: each box needs"},
        {"box without class", R"([{"slot": 1, "boxes": [{"name": "a", "lines": []}]}])",
         "preset slot 1: each box needs"},
        {"repeated box",
         R"([{"slot": 1, "boxes": [{"name": "a", "class": "envel", "lines": []}, {"name": "a", "class": "envel", "lines": []}]}])",
         "preset slot 1, box a: empty or repeated name"},
        {"empty line", slot("[[]]"), "preset slot 1, box a, line 1: needs [MESSAGE, ARGS...]"},
        {"line not an array", slot(R"(["add"])"), "line 1: needs [MESSAGE, ARGS...]"},
        {"number as message", slot("[[1, 2]]"), "line 1: needs [MESSAGE, ARGS...]"},
        {"array argument", slot(R"([["clear"], ["add", [1]]])"),
         "line 2: an argument must be a number or a string"},
        {"dictionary argument", slot(R"([["add", {"x": 1}]])"),
         "line 1: an argument must be a number or a string"},
        {"boolean argument", slot(R"([["add", true]])"), "line 1: a value of type boolean"},
        {"bad special float", slot(R"([["add", {"#float": "huge"}]])"), "bad #float value"},
        {"integer too big", slot(R"([["add", 18446744073709551615]])"), "integer out of range"},
    };
    for (const Case &c : cases) {
        Patch patch;
        PatchBox *keep = make(patch, "keep");
        PresetStore store;
        PresetEntry entry{"keep", gensym("envel"), {{gensym("domain"), {float_atom(500)}}}};
        store.set(5, {entry});
        // Copied before the load, so the store is later compared with its own earlier contents.
        PresetStore before = store;
        std::string path = temp_path("badpresets.json");
        write_file(path, head + c.presets + "}");
        std::string error;
        EXPECT_FALSE(hostra::app::patch_load(patch, path, &error, &store)) << c.what;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.error_part), std::string::npos) << c.what << ": " << error;
        ASSERT_EQ(patch.boxes().size(), 1u) << c.what;
        EXPECT_EQ(patch.find("keep"), keep) << c.what;
        expect_same_store(store, before);
    }
}
