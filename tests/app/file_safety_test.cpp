// Saves and loads of patch files against what a user's folder may hold:
// links, planted names, other file kinds, huge files, text that is not
// UTF-8, saves racing each other, misspelt keys and broken JSON.
#include "app/file_io.h"
#include "app/patch_file.h"

#include "app_env.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

using hostra::app::Patch;
using hostra::app::PatchBox;
using hostra::app::PresetStore;
using support::read_file;
using support::write_file;
namespace fs = std::filesystem;

using app_test::make;

namespace {

// The cases of the save test all ask for the same folder name, so they rely on getting one without
// the previous case's files: fs::create_symlink throws when the link's path is already taken.
std::string fresh_folder(const std::string &name) { return support::fresh_folder("app_files_", name); }

using support::folder_names;

// Returns null both when the attribute has no value and when its first value is not a symbol. The
// getter fills in the array and this function frees it, after taking the symbol out.
t_symbol *attr_symbol(PatchBox *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    object_attr_getvalueof(box->object, gensym(name), &argc, &argv);
    t_symbol *s = argc > 0 && argv[0].a_type == A_SYM ? argv[0].a_w.w_sym : nullptr;
    sysmem_freeptr(argv);
    return s;
}

bool is_patch_text(const std::string &text)
{
    // A whole file ends with the closing brace and one more character, so a text cut short fails
    // here even when its "format" key was written. The size test keeps text.size() - 2 from
    // wrapping round on a very short text.
    return text.find("\"format\": \"hostra-patch\"") != std::string::npos && text.size() > 2 &&
           text[text.size() - 2] == '}';
}

} // namespace

// Each case prepares the folder, saves a patch to "p.json" and checks what
// the folder holds afterwards.
TEST(FileSafety, SaveWritesItsTargetAndNothingElse)
{
    (void)app_test::host();
    // A null check marks the case whose folder does not exist: the loop then saves to
    // missing/p.json and expects the system's own reason instead of error_part. The lambdas become
    // plain function pointers, so they cannot capture and get the folder as an argument.
    struct Case {
        const char *what;
        void (*prepare)(const std::string &dir);
        bool saves;
        const char *error_part;
        void (*check)(const std::string &dir);
    } cases[] = {
        {"a link planted at the old temporary name is left alone",
         [](const std::string &dir) {
             // A save that wrote through the fixed name p.json.tmp would follow this link and
             // overwrite victim, so victim's text shows whether that happened.
             write_file(dir + "/victim", "precious");
             fs::create_symlink(dir + "/victim", dir + "/p.json.tmp");
         },
         true, "",
         [](const std::string &dir) {
             EXPECT_EQ(read_file(dir + "/victim"), "precious");
             EXPECT_TRUE(fs::is_symlink(dir + "/p.json.tmp"));
             EXPECT_FALSE(fs::is_symlink(dir + "/p.json"));
             EXPECT_TRUE(is_patch_text(read_file(dir + "/p.json")));
         }},
        {"a save through a link writes the file it names, the link stays",
         [](const std::string &dir) {
             fs::create_directories(dir + "/real");
             write_file(dir + "/real/target.json", "old");
             fs::create_symlink("real/target.json", dir + "/p.json");
         },
         true, "",
         [](const std::string &dir) {
             EXPECT_TRUE(fs::is_symlink(dir + "/p.json"));
             EXPECT_TRUE(is_patch_text(read_file(dir + "/real/target.json")));
             EXPECT_EQ(folder_names(dir + "/real"), std::vector<std::string>{"target.json"});
         }},
        {"a dangling link: the file it names is created",
         [](const std::string &dir) { fs::create_symlink("made.json", dir + "/p.json"); }, true, "",
         [](const std::string &dir) {
             EXPECT_TRUE(fs::is_symlink(dir + "/p.json"));
             EXPECT_TRUE(is_patch_text(read_file(dir + "/made.json")));
         }},
        {"an owner-only file stays owner-only",
         [](const std::string &dir) {
             write_file(dir + "/p.json", "old");
             chmod((dir + "/p.json").c_str(), 0600);
         },
         true, "",
         [](const std::string &dir) {
             struct stat st;
             ASSERT_EQ(stat((dir + "/p.json").c_str(), &st), 0);
             // The mask 07777 keeps the permission, set-ID and sticky bits and drops the file
             // type. A replacement file left with default permissions, for example 0644, would
             // show up here.
             EXPECT_EQ(st.st_mode & 07777, 0600u);
             EXPECT_TRUE(is_patch_text(read_file(dir + "/p.json")));
         }},
        {"a FIFO is refused, not replaced",
         [](const std::string &dir) { mkfifo((dir + "/p.json").c_str(), 0644); }, false,
         "not a regular file (a FIFO)",
         [](const std::string &dir) {
             struct stat st;
             ASSERT_EQ(lstat((dir + "/p.json").c_str(), &st), 0);
             EXPECT_TRUE(S_ISFIFO(st.st_mode));
         }},
        {"a folder is refused",
         [](const std::string &dir) { fs::create_directories(dir + "/p.json/inside"); }, false,
         "not a regular file (a folder)",
         [](const std::string &dir) { EXPECT_TRUE(fs::is_directory(dir + "/p.json/inside")); }},
        {"a missing folder names the user's file and the reason", [](const std::string &) {}, false,
         "", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = fresh_folder("save");
        c.prepare(dir);
        std::vector<std::string> before = folder_names(dir);
        Patch patch;
        make(patch, "e");
        std::string path = c.check ? dir + "/p.json" : dir + "/missing/p.json";
        std::string error;
        EXPECT_EQ(hostra::app::patch_save(patch, path, &error), c.saves) << error;
        if (!c.saves) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test: the message has to begin with the path the user gave.
            EXPECT_EQ(error.rfind(path + ": cannot save: ", 0), 0u) << error;
            EXPECT_NE(error.find(c.check ? c.error_part : "No such file or directory"),
                      std::string::npos)
                << error;
            EXPECT_EQ(error.find(".save-"), std::string::npos) << error;
        }
        // No temporary file is left, whatever happened.
        std::vector<std::string> after = folder_names(dir);
        // A failed save must leave the names as they were, and so must a save that only replaced a
        // file. A save that created a file is not compared here: with the planted link the folder
        // goes from two names to three, because p.json is new.
        if (!c.saves || before.size() == after.size()) {
            EXPECT_EQ(after, before);
        }
        if (c.check)
            c.check(dir);
    }
}

// Saves of one path from several threads at once: the file is always one
// whole version, and no temporary file is left.
TEST(FileSafety, SimultaneousSavesNeverTearTheFile)
{
    std::string dir = fresh_folder("race");
    std::string path = dir + "/p.json";
    std::vector<std::string> versions;
    // Each version is 300000 copies of one letter, 'a' to 'f', so a file mixed from two saves, or
    // cut short, equals none of them.
    for (int t = 0; t < 6; t++)
        versions.push_back(std::string(300000, static_cast<char>('a' + t)));
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int t = 0; t < 6; t++)
        threads.emplace_back([&, t] {
            for (int k = 0; k < 15; k++) {
                std::string error;
                // Failures are only counted here and checked after the join. All 6 x 15 = 90 saves
                // have to succeed, so one save must not upset another's temporary file.
                if (!hostra::app::write_file_atomically(path, versions[size_t(t)], &error))
                    failures++;
            }
        });
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    std::string text = read_file(path);
    EXPECT_NE(std::find(versions.begin(), versions.end(), text), versions.end());
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"p.json"});
}

// A box name, a fontname and a preset argument holding bytes that are not
// UTF-8: symbols in values come back byte for byte; a name JSON cannot hold
// fails the save with a message naming the box, and nothing aborts.
TEST(FileSafety, SymbolsThatAreNotUtf8)
{
    (void)app_test::host();
    std::string dir = fresh_folder("utf8");
    // Neither 0xff nor 0xfe occurs in UTF-8, and 0xc3 must be followed by a byte from 0x80 to
    // 0xbf, which 0x28 is not. The text thus holds both impossible bytes and a broken sequence.
    const char *font = "Ar\xff\xfeial \xc3\x28";
    {
        Patch patch;
        PatchBox *e = make(patch, "e");
        t_atom a;
        atom_setsym(&a, gensym(font));
        ASSERT_EQ(object_attr_setvalueof(e->object, gensym("fontname"), 1, &a), ERR_NONE);
        // Makes sure the attribute took the bytes before anything is saved. gensym gives one
        // symbol per text, so comparing pointers compares the bytes.
        ASSERT_EQ(attr_symbol(e, "fontname"), gensym(font));
        PresetStore store;
        hostra::app::PresetEntry entry;
        entry.box_name = "e";
        entry.class_name = gensym("envel");
        hostra::app::PresetLine line;
        line.message = gensym("fontname");
        line.args.push_back(a);
        entry.lines.push_back(line);
        store.set(1, {entry});
        std::string error;
        ASSERT_TRUE(hostra::app::patch_save(patch, dir + "/p.json", &error, &store)) << error;
        Patch loaded;
        PresetStore back;
        ASSERT_TRUE(hostra::app::patch_load(loaded, dir + "/p.json", &error, &back)) << error;
        ASSERT_NE(loaded.find("e"), nullptr);
        EXPECT_EQ(attr_symbol(loaded.find("e"), "fontname"), gensym(font));
        ASSERT_TRUE(back.has(1));
        EXPECT_EQ(back.slots().at(1)[0].lines[0].args[0].a_w.w_sym, gensym(font));
        ASSERT_TRUE(hostra::app::patch_save(loaded, dir + "/again.json", &error, &back));
        EXPECT_EQ(read_file(dir + "/again.json"), read_file(dir + "/p.json"));
    }
    {
        // A name a patch file cannot hold never enters the patch, so no
        // later save (nor a preset that stored the box) can fail on it.
        Patch patch;
        PatchBox *box = nullptr;
        EXPECT_EQ(patch.create("bo\xffx", gensym("envel"), {}, &box),
                  hostra::app::CreateResult::bad_name);
        // The length is given because a string built from the bare literal would stop at the NUL
        // and become "a", a valid name.
        EXPECT_EQ(patch.create(std::string("a\0b", 3), gensym("envel"), {}, &box),
                  hostra::app::CreateResult::bad_name);
        t_dictionary *d = dictionary_new();
        EXPECT_EQ(patch.create_from_dictionary("bo\xffx", gensym("envel"), d, &box),
                  hostra::app::CreateResult::bad_name);
        object_free(d);
        EXPECT_TRUE(patch.boxes().empty());
    }
}

// What is not a regular patch-sized file is refused before it is read, and
// the open patch stays.
TEST(FileSafety, LoadRefusesWhatIsNotAPatchFile)
{
    (void)app_test::host();
    std::string dir = fresh_folder("load");
    fs::create_directories(dir + "/folder.json");
    mkfifo((dir + "/fifo.json").c_str(), 0644);
    {
        // Sparse: a file past the limit costs no disk.
        int fd = open((dir + "/huge.json").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        // 300 << 20 is 314572800 bytes, above the limit of 256 MB (268435456). ftruncate sets the
        // length without writing data.
        ASSERT_EQ(ftruncate(fd, off_t(300) << 20), 0);
        close(fd);
    }
    struct Case {
        std::string path;
        const char *error_part;
    } cases[] = {
        {dir + "/folder.json", "cannot open: not a regular file (a folder)"},
        {dir + "/fifo.json", "cannot open: not a regular file (a FIFO)"},
        {"/dev/zero", "cannot open: not a regular file (a device)"},
        {dir + "/huge.json", "cannot open: larger than 256 MB"},
        {dir + "/missing.json", "cannot open: No such file or directory"},
    };
    // Should a load open the FIFO and wait, a writer comes by to end the wait.
    std::atomic<bool> done{false};
    // With O_NONBLOCK, opening a FIFO for writing fails at once while nobody reads it, so this
    // thread does not get stuck itself. If a load is waiting in its open, this open succeeds and
    // releases it, and the close gives it an end of file. It tries about every 20 ms for at most 3
    // seconds.
    std::thread unblock([&] {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done && std::chrono::steady_clock::now() < end) {
            int fd = open((dir + "/fifo.json").c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0)
                close(fd);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        Patch patch;
        PatchBox *keep = make(patch, "keep");
        std::string error;
        EXPECT_FALSE(hostra::app::patch_load(patch, c.path, &error));
        EXPECT_EQ(error.rfind(c.path + ": " + c.error_part, 0), 0u) << error;
        // Asks for the very box made above, not one made anew under the same name.
        EXPECT_EQ(patch.find("keep"), keep);
    }
    done = true;
    // A std::thread destroyed while still joinable ends the program, so nothing may return from
    // the test between the thread's start and this join. An ASSERT in the loop above would do just
    // that when it failed.
    unblock.join();
}

// Bad JSON names line and column; misspelt keys and repeated connections
// are warnings naming the key or connection and its place; long names in
// messages are cut.
TEST(FileSafety, LoadMessagesNameThePlace)
{
    (void)app_test::host();
    std::string dir = fresh_folder("messages");
    const std::string head = "{\"format\": \"hostra-patch\", \"version\": 1,\n";
    struct Case {
        const char *what;
        std::string text;
        bool loads;
        std::vector<std::string> parts; // in the error, or in the warnings
        size_t connections = 0;
    } cases[] = {
        {"bad JSON on line 3",
         head + "\"boxes\": [\n  {\"name\": \"e\" \"class\": \"envel\"}]}",
         false,
         {"not valid JSON: line 3, column 22: syntax error"}},
        {"misspelt keys everywhere",
         head + R"("boxs": [], "conections": [], "boxes": [{"name": "e", "class": "envel",
            "rct": [0, 0, 10, 10], "dictionary": {}}],
            "presets": [{"slot": 1, "boxs": [], "boxes": [{"name": "e", "class": "envel",
            "lines": [], "line": []}]}]})",
         true,
         {"p.json: unknown key \"boxs\" at the top level (ignored)",
          "p.json: unknown key \"conections\" at the top level (ignored)",
          "p.json: unknown key \"rct\" in box e (ignored)",
          "p.json: unknown key \"boxs\" in preset slot 1 (ignored)",
          "p.json: unknown key \"line\" in preset slot 1, box e (ignored)"}},
        {"a repeated connection",
         head + R"("boxes": [{"name": "e", "class": "envel"}, {"name": "f", "class": "envel"}],
            "connections": [["e", 0, "f"], ["e", 1, "f"], ["e", 0, "f"]]})",
         true,
         {"p.json: connection 3 repeats connection 1 from e outlet 0 to f (ignored)"},
         2},
        {"a class name of a megabyte",
         head + R"("boxes": [{"name": "e", "class": ")" + std::string(1 << 20, 'x') + "\"}]}",
         false,
         {"box e: unknown class \"" + std::string(60, 'x') + "...\""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string path = dir + "/p.json";
        write_file(path, c.text);
        Patch patch;
        std::string error;
        std::vector<std::string> warnings;
        // No store is passed, yet the misspelt keys inside "presets" must still be warned about,
        // so that section is checked even when the caller does not want it.
        ASSERT_EQ(hostra::app::patch_load(patch, path, &error, nullptr, &warnings), c.loads)
            << error;
        if (c.loads) {
            std::vector<std::string> want;
            for (const std::string &p : c.parts)
                want.push_back(dir + "/" + p);
            // Whole lists are compared, so a missing, extra or reordered warning fails. In the
            // repeated connection case outlets 0 and 1 of e make two different connections to f,
            // and only the third entry is dropped.
            EXPECT_EQ(warnings, want);
            EXPECT_EQ(patch.connections().size(), c.connections);
        } else {
            EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
            // The class name is 1 << 20 = 1048576 characters long, but the message may quote only
            // 60 of them and "...". The limit also covers the path in front.
            EXPECT_LT(error.size(), 300u) << error.substr(0, 300);
            for (const std::string &p : c.parts)
                EXPECT_NE(error.find(p), std::string::npos) << error.substr(0, 300);
        }
    }
}
