// Hostile inputs that are too big for a checked-in script: a list of a
// million atoms sent in memory, patch files nested a hundred thousand deep,
// and patch files with NaN and infinities in every value. Each must end in
// a refusal with a message or in a sound box, never in a crash.
#include "reliability_env.h"

#include "app/patch.h"
#include "app/patch_file.h"

#include <math.h>
#include <stdio.h>
#include <unistd.h>

#include <fstream>
#include <string>

using namespace reliability;

namespace {

std::vector<t_atom> million(bool with_symbols)
{
    std::vector<t_atom> atoms;
    atoms.reserve(1000000);
    for (long i = 0; i < 1000000; i++) {
        if (with_symbols && i % 7 == 3)
            atoms.push_back(sym_atom("x"));
        else if (i % 11 == 5)
            atoms.push_back(float_atom(i % 2 ? NAN : INFINITY));
        else
            atoms.push_back(float_atom((double)(i % 1000)));
    }
    return atoms;
}

TEST(Hostile, MillionAtomListsLeaveSoundBoxes)
{
    for (const char *cls : {"envel", "nx.envel"}) {
        envel_box *x = make_box(cls);
        ASSERT_NE(x, nullptr);
        bool with_symbols = false;
        for (const char *sel : {"list", "xyc", "add_with_curve", "set", "setcurve", "chans"}) {
            std::vector<t_atom> atoms = million(with_symbols);
            send_atoms(x, sel, atoms);
            expect_sound(x);
            with_symbols = !with_symbols;
        }
        std::vector<t_atom> atoms = million(true);
        atoms.insert(atoms.begin(), {long_atom(0), sym_atom("add")});
        send_atoms(x, "setvalue", atoms);
        expect_sound(x);
        seen().longest_list = 0;
        send(x, "bang");
        send(x, "listdump");
        // An outlet list's count is 16 bits.
        EXPECT_LE(seen().longest_list, 32767);
        object_free(x);
    }
}

// Many points in one channel: playback and dumps stay within an outlet
// list's 16-bit count.
TEST(Hostile, ManyPointsStayWithinOutletCount)
{
    envel_box *x = make_box("envel");
    ASSERT_NE(x, nullptr);
    send(x, "mode", {long_atom(1)});
    for (long i = 0; i < 20000; i++)
        send(x, "add", {float_atom((double)i), float_atom(0.5)});
    EXPECT_EQ(points_in(x, 0), 20000);
    seen().longest_list = 0;
    send(x, "bang");
    send(x, "listdump");
    EXPECT_LE(seen().longest_list, 32767);
    object_free(x);
}

std::string temp_file(const std::string &name, const std::string &text)
{
    std::string path =
        ::testing::TempDir() + "envel_hostile_" + std::to_string(getpid()) + "_" + name + ".json";
    std::ofstream(path) << text;
    return path;
}

// Loads path; a refusal must say why, a load must give sound boxes.
void load_soundly(const std::string &path)
{
    hostra::app::Patch patch;
    std::string error;
    if (hostra::app::patch_load(patch, path, &error)) {
        EXPECT_EQ(error, "");
        for (auto &b : patch.boxes())
            expect_sound((envel_box *)b->object);
    } else {
        EXPECT_NE(error, "") << path;
    }
    remove(path.c_str());
}

std::string nested(char open, char close, long depth, const std::string &inner)
{
    return std::string(depth, open) + inner + std::string(depth, close);
}

TEST(Hostile, DeeplyNestedPatchFilesAreRefusedOrLoaded)
{
    const long depth = 100000;
    std::string head = R"({"format": "hostra-patch", "version": 1, "boxes": [)";
    std::string box = R"({"name": "e", "class": "envel", "rect": [0, 0, 200, 100], "dictionary": )";
    // Nesting where the loader expects a dictionary, an entry's value, the
    // whole document, and the connections.
    load_soundly(temp_file(
        "dict", head + box + nested('{', '}', 1, R"("chan": )" + nested('[', ']', depth, "1")) +
                    "}], \"connections\": []}"));
    std::string objects;
    for (long i = 0; i < depth; i++)
        objects += R"({"a": )";
    objects += "1" + std::string(depth, '}');
    load_soundly(temp_file("objects", head + box + objects + "}], \"connections\": []}"));
    load_soundly(temp_file("document", nested('[', ']', depth, "")));
    load_soundly(temp_file("connections",
                           head + "], \"connections\": " + nested('[', ']', depth, "") + "}"));
    // Unterminated nesting.
    load_soundly(temp_file("open", head + box + std::string(depth, '[')));
}

TEST(Hostile, NonFiniteValuesEverywhereInAPatchFile)
{
    const char *nan = R"({"#float": "nan"})";
    const char *inf = R"({"#float": "inf"})";
    const char *ninf = R"({"#float": "-inf"})";
    for (const char *v : {nan, inf, ninf}) {
        std::string value(v);
        std::string dict = "{";
        for (const char *key :
             {"domain", "mode", "chans", "displaychan", "gridstep_x", "gridstep_y", "linethickness",
              "pointsize", "pointalign", "shadowalpha", "shadowblend", "candycane", "clicksustain",
              "autosustain", "cursor"}) {
            dict += "\"" + std::string(key) + "\": " + value + ", ";
        }
        dict += "\"range\": [" + value + ", " + value + "], ";
        dict += "\"zoom_x\": [" + value + ", 1.0], ";
        dict += "\"bgcolor\": [" + value + ", " + value + ", 0.5, 1.0], ";
        dict += "\"addpoints\": [" + value + ", 0.5, 0, 1.0, " + value + ", 2, 2.0, 0.5, " + value +
                "], ";
        dict += "\"addpoints_with_curve\": [1.0, 0.5, 0, " + value + ", 2.0, 0.1, 0, 0.5], ";
        dict += "\"chan\": [{\"addpoints\": [" + value + ", 1.0, 0]}]}";
        std::string patch = R"({"format": "hostra-patch", "version": 1, "boxes": [)";
        for (const char *cls : {"envel", "nx.envel"}) {
            patch += std::string(cls == std::string("envel") ? "" : ", ") + R"({"name": ")" +
                     (cls == std::string("envel") ? "e" : "n") + R"(", "class": ")" + cls +
                     R"(", "rect": [0, 0, )" + value + ", " + value + R"(], "dictionary": )" +
                     dict + "}";
        }
        patch += R"(], "connections": []})";
        load_soundly(temp_file("nonfinite", patch));
    }
}

} // namespace
