// What a save shows other users and leaves behind: the temporary file's
// permissions while it is written, links planted in shared folders,
// leftovers of saves that were killed, long names, read-only files and
// folders the user may not write.
#include "app/file_io.h"
#include "app/patch_file.h"

#include "app_env.h"
#include "support/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using hostra::app::write_file_atomically;
using support::read_file;
using support::write_file;
namespace fs = std::filesystem;

namespace {

// The user id that owns nothing of ours ("nobody" on Debian).
constexpr uid_t other_user = 65534;

std::string fresh_folder(const std::string &name) { return support::fresh_folder("app_save_", name); }

using support::folder_names;

unsigned mode_of(const std::string &path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
}

// Every temporary file the save wrote, with its mode then.
std::vector<std::pair<std::string, unsigned>> seen_temps;

void note_temp(const std::string &temp) { seen_temps.push_back({temp, mode_of(temp)}); }

// The id of a process that has ended (and was reaped).
pid_t ended_process()
{
    pid_t child = fork();
    if (child == 0)
        _exit(0);
    int status = 0;
    waitpid(child, &status, 0);
    return child;
}

// Runs write_file_atomically as user `other_user` in a child process (we are
// root), and returns its error text, or "saved".
std::string save_as_other_user(const std::string &path, const std::string &data)
{
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0)
        return "no pipe";
    pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        std::string error = "saved";
        if (setgid(other_user) != 0 || setuid(other_user) != 0)
            error = "cannot become the other user";
        else if (!write_file_atomically(path, data, &error))
            error = "error: " + error;
        ssize_t wrote = write(pipe_fds[1], error.data(), error.size());
        _exit(wrote == ssize_t(error.size()) ? 0 : 1);
    }
    close(pipe_fds[1]);
    std::string text;
    char buffer[512];
    ssize_t n;
    while ((n = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return text;
}

} // namespace

// The temporary file has the final mode before any data is in it: an
// owner-only file is never readable by others mid-save, and a new file
// gets the umask's mode from the start.
TEST(SaveSafety, TemporaryFileIsNeverWiderThanTheTarget)
{
    struct Case {
        const char *what;
        int old_mode; // -1: no old file
        mode_t umask_bits;
        unsigned want;
    } cases[] = {
        {"an owner-only file", 0600, 022, 0600},
        {"an owner-only file under an open umask", 0600, 0, 0600},
        {"a group-readable file", 0640, 022, 0640},
        {"a new file under umask 077", -1, 077, 0600},
        {"a new file under umask 022", -1, 022, 0644},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string dir = fresh_folder("mode");
        std::string path = dir + "/p.json";
        if (c.old_mode >= 0) {
            write_file(path, "old");
            ASSERT_EQ(chmod(path.c_str(), mode_t(c.old_mode)), 0);
        }
        mode_t saved_umask = umask(c.umask_bits);
        seen_temps.clear();
        hostra::app::testing::save_written = note_temp;
        std::string error;
        bool ok = write_file_atomically(path, std::string(100000, 'x'), &error);
        hostra::app::testing::save_written = nullptr;
        umask(saved_umask);
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(seen_temps.size(), 1u);
        EXPECT_EQ(seen_temps[0].second, c.want) << std::oct << seen_temps[0].second;
        EXPECT_EQ(mode_of(path), c.want);
    }
}

// A save through a link in a sticky folder writable by all follows it only
// when the saving user or the folder's owner made the link. Another user's
// link is refused, and the file it names stays as it was.
TEST(SaveSafety, LinkOfAnotherUserInASharedFolderIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root, to give a planted link to another user";
    std::string dir = fresh_folder("sticky");
    std::string shared = dir + "/shared";
    fs::create_directories(shared);
    ASSERT_EQ(chmod(shared.c_str(), 01777), 0);
    write_file(dir + "/mine.json", "precious");

    struct Case {
        const char *what;
        uid_t link_owner;
        uid_t folder_owner;
        bool follows;
    } cases[] = {
        {"a link of another user, the folder the saver's", other_user, 0, false},
        {"a link of the saver", 0, other_user, true},
        {"a link of the folder's owner", other_user, other_user, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        write_file(dir + "/mine.json", "precious");
        std::string link = shared + "/p.json";
        fs::remove(link);
        fs::create_symlink(dir + "/mine.json", link);
        ASSERT_EQ(lchown(link.c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(chown(shared.c_str(), c.folder_owner, c.folder_owner), 0);
        std::string error;
        EXPECT_EQ(write_file_atomically(link, "new", &error), c.follows) << error;
        EXPECT_EQ(read_file(dir + "/mine.json"), c.follows ? "new" : "precious");
        EXPECT_TRUE(fs::is_symlink(link));
        if (!c.follows) {
            EXPECT_EQ(error, "a link of another user in a shared folder (sticky, writable by all) "
                             "is not followed");
        }
    }
    // Outside a sticky folder a link of another user is followed, as before.
    write_file(dir + "/mine.json", "precious");
    fs::create_symlink(dir + "/mine.json", dir + "/p.json");
    ASSERT_EQ(lchown((dir + "/p.json").c_str(), other_user, other_user), 0);
    std::string error;
    EXPECT_TRUE(write_file_atomically(dir + "/p.json", "new", &error)) << error;
    EXPECT_EQ(read_file(dir + "/mine.json"), "new");
}

// The next save of a file removes the temporary files that earlier saves of
// it left when they were killed, and says so; anything else stays.
TEST(SaveSafety, LeftoversOfAKilledSaveAreRemoved)
{
    std::string dir = fresh_folder("leftovers");
    std::string dead = std::to_string(ended_process());
    std::string self = std::to_string(getpid());
    std::vector<std::string> gone = {".p.json.save-" + dead + "-0-123",
                                     ".p.json.save-" + dead + "-7-9"};
    std::vector<std::string> kept = {
        ".p.json.save-" + self + "-0-1",  // a save of this process, maybe running
        ".p.json.save-1-0-1",             // a live process
        ".q.json.save-" + dead + "-0-1",  // another file's
        ".p.json.save-" + dead + "-0-1x", // not of this naming
        ".p.json.save-" + dead + "-0",    // not of this naming
        "p.json.save-" + dead + "-0-1",   // not hidden
    };
    for (const std::string &name : gone)
        write_file(dir + "/" + name, std::string(5000, 'x'));
    for (const std::string &name : kept)
        write_file(dir + "/" + name, "x");
    fs::create_directories(dir + "/.p.json.save-" + dead + "-1-1"); // a folder stays
    kept.push_back(".p.json.save-" + dead + "-1-1");
    if (geteuid() == 0) {
        std::string foreign = ".p.json.save-" + dead + "-2-2";
        write_file(dir + "/" + foreign, "x");
        ASSERT_EQ(chown((dir + "/" + foreign).c_str(), other_user, other_user), 0);
        kept.push_back(foreign); // another user's
    }
    std::string error, note;
    ASSERT_TRUE(write_file_atomically(dir + "/p.json", "new", &error, &note)) << error;
    EXPECT_EQ(note, "removed 2 leftover temporary files of an interrupted save");
    kept.push_back("p.json");
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(folder_names(dir), kept);

    // Nothing left: nothing said.
    ASSERT_TRUE(write_file_atomically(dir + "/p.json", "new", &error, &note)) << error;
    EXPECT_EQ(note, "");
    write_file(dir + "/" + gone[0], "x");
    ASSERT_TRUE(write_file_atomically(dir + "/p.json", "new", &error, &note)) << error;
    EXPECT_EQ(note, "removed 1 leftover temporary file of an interrupted save");
}

// A patch save passes the note on as a warning naming the file.
TEST(SaveSafety, PatchSaveWarnsOfRemovedLeftovers)
{
    (void)app_test::host();
    std::string dir = fresh_folder("patch_leftovers");
    write_file(dir + "/.p.json.save-" + std::to_string(ended_process()) + "-0-0", "x");
    hostra::app::Patch patch;
    app_test::make(patch, "e");
    std::string error;
    std::vector<std::string> warnings;
    ASSERT_TRUE(hostra::app::patch_save(patch, dir + "/p.json", &error, nullptr, &warnings))
        << error;
    EXPECT_EQ(warnings,
              std::vector<std::string>{
                  dir + "/p.json: removed 1 leftover temporary file of an interrupted save"});
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"p.json"});
}

// A name up to the longest the folder allows saves (its temporary name is
// shortened), and leftovers of such a save are found again.
TEST(SaveSafety, LongNamesSave)
{
    std::string dir = fresh_folder("long");
    std::string euro;
    for (int i = 0; i < 85; i++)
        euro += "\xe2\x82\xac"; // 255 bytes
    for (const std::string &name :
         {std::string(200, 'a'), std::string(230, 'b'), std::string(255, 'c'), euro}) {
        SCOPED_TRACE(name.size());
        std::string path = dir + "/" + name;
        std::string error;
        seen_temps.clear();
        hostra::app::testing::save_written = note_temp;
        bool ok = write_file_atomically(path, "data", &error);
        hostra::app::testing::save_written = nullptr;
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(read_file(path), "data");
        ASSERT_EQ(seen_temps.size(), 1u);
        std::string temp = fs::path(seen_temps[0].first).filename().string();
        EXPECT_LE(temp.size(), 255u);
        EXPECT_EQ(temp[0], '.');
        // A killed save of this name is cleared by the next one.
        std::string planted = temp.substr(0, temp.find(".save-")) + ".save-" +
                              std::to_string(ended_process()) + "-0-0";
        write_file(dir + "/" + planted, "x");
        std::string note;
        ASSERT_TRUE(write_file_atomically(path, "data", &error, &note)) << error;
        EXPECT_EQ(note, "removed 1 leftover temporary file of an interrupted save");
        fs::remove(path);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

// A read-only file is refused, as editors refuse it; a writable file in a
// folder the user cannot write is refused with a word about the folder.
TEST(SaveSafety, ReadOnlyFileAndFolderAreRefusedByName)
{
    std::string dir = fresh_folder("readonly");
    std::string path = dir + "/p.json";
    write_file(path, "old");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    std::string error;
    EXPECT_FALSE(write_file_atomically(path, "new", &error));
    EXPECT_EQ(error, "the file is read-only");
    EXPECT_EQ(read_file(path), "old");
    EXPECT_EQ(mode_of(path), 0444u);
    EXPECT_EQ(folder_names(dir), std::vector<std::string>{"p.json"});

    // As root, the folder is one of root's in the system's temporary folder,
    // where the other user can reach it, and the save runs as that user.
    bool as_root = geteuid() == 0;
    std::string locked = dir + "/locked";
    if (as_root) {
        char name[] = "/tmp/envel-save-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        locked = name;
    } else {
        fs::create_directories(locked);
    }
    write_file(locked + "/p.json", "old");
    ASSERT_EQ(chmod((locked + "/p.json").c_str(), 0666), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
    if (as_root) {
        error = save_as_other_user(locked + "/p.json", "new");
    } else if (!write_file_atomically(locked + "/p.json", "new", &error)) {
        error = "error: " + error;
    }
    EXPECT_EQ(error, "error: cannot write in its folder: Permission denied");
    EXPECT_EQ(read_file(locked + "/p.json"), "old");
    chmod(locked.c_str(), 0755);
    if (as_root)
        fs::remove_all(locked);
}
