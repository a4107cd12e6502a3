// `hostra window` end to end: the real runner binary opens its window on a
// virtual X display (Xvfb, started here on a free display and stopped at the
// end), replays mouse and key events and writes a screenshot. Skipped when
// no display server starts or the runner was built without the window.
#include <gtest/gtest.h>

#include <cairo.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// ---- the virtual display ------------------------------------------------

struct VirtualDisplay {
    pid_t pid = -1;
    std::string name; // ":N", empty when none started
    std::string why;  // why none started
};

VirtualDisplay start_display()
{
    VirtualDisplay d;
    int fds[2];
    if (pipe(fds) != 0) {
        d.why = "no pipe";
        return d;
    }
    pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        // -displayfd: Xvfb picks a free display and writes its number when ready.
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24",
               "-nolisten", "tcp", static_cast<char *>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        d.why = "cannot fork";
        return d;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 10000) > 0) {
        char c;
        if (read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        d.why = "Xvfb did not start (is the xvfb package installed?)";
        return d;
    }
    d.pid = pid;
    d.name = ":" + number;
    return d;
}

VirtualDisplay g_display;

class DisplayEnvironment : public ::testing::Environment {
public:
    void SetUp() override { g_display = start_display(); }
    void TearDown() override
    {
        if (g_display.pid > 0) {
            kill(g_display.pid, SIGTERM);
            waitpid(g_display.pid, nullptr, 0);
            g_display.pid = -1;
        }
    }
};

const auto *g_environment = ::testing::AddGlobalTestEnvironment(new DisplayEnvironment);

// ---- running hostra -----------------------------------------------------

struct RunResult {
    int status = -1;
    std::string out, err;
};

std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_file(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Runs `hostra window ARGS...` inside dir on the virtual display; a run that
// hangs is killed after a minute.
RunResult run_window(const fs::path &dir, const std::vector<std::string> &args)
{
    std::string hostra = std::string(ENVEL_BIN_DIR) + "/hostra";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(err, 2);
        setenv("DISPLAY", g_display.name.c_str(), 1);
        // Sanitizer builds: SDL2's X and D-Bus support keep blocks for the
        // process's life that come without a usable stack to suppress them
        // by, so leak checks are off for these runs; address and
        // undefined-behaviour checks stay on.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        alarm(60);
        std::vector<char *> argv{const_cast<char *>(hostra.c_str()),
                                 const_cast<char *>("window")};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(hostra.c_str(), argv.data());
        _exit(127);
    }
    RunResult run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(dir / "stdout.txt");
    run.err = read_file(dir / "stderr.txt");
    return run;
}

std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// The outputs of each "dump" typed into the entry: the "e.2: list ..."
// lines that follow the entry's echo.
std::vector<std::vector<std::string>> dumps(const std::string &out)
{
    std::vector<std::vector<std::string>> all;
    bool in_dump = false;
    for (const std::string &line : lines_of(out)) {
        if (line == "window: > e dump") {
            all.emplace_back();
            in_dump = true;
        } else if (in_dump && line.rfind("e.2: list ", 0) == 0) {
            all.back().push_back(line.substr(10));
        } else {
            in_dump = false;
        }
    }
    return all;
}

std::vector<double> numbers(const std::string &text)
{
    std::vector<double> values;
    std::stringstream in(text);
    double v;
    while (in >> v)
        values.push_back(v);
    return values;
}

// The grey level (mean of red, green, blue) of one pixel of a PNG; -1 when
// the file does not read or the pixel lies outside.
double grey_at(const fs::path &png, int x, int y)
{
    cairo_surface_t *s = cairo_image_surface_create_from_png(png.c_str());
    double grey = -1;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x >= 0 && y >= 0 &&
        x < cairo_image_surface_get_width(s) && y < cairo_image_surface_get_height(s)) {
        cairo_surface_flush(s);
        const unsigned char *row =
            cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
        uint32_t p = reinterpret_cast<const uint32_t *>(row)[x];
        grey = (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0;
    }
    cairo_surface_destroy(s);
    return grey;
}

// The box of every test: envel at (20, 20), 200 x 100, domain 1000, range
// 0..1, with the legend on its plot area is x 6..194 and y 19..94 inside it,
// so value x = (bx - 6) / 188 * 1000 and y = 1 - (by - 19) / 75. Window
// pixels are box pixels + 20.
const char *const box_script = "new e envel @patching_rect 20 20 200 100\n"
                               "e add 0 0\n"
                               "e add 1000 1\n";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (g_display.name.empty())
            GTEST_SKIP() << "no virtual display: " << g_display.why;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::path(::testing::TempDir()) / "envel-window" /
               (std::string(info->test_suite_name()) + "." + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        write_file(dir_ / "box.hostra", box_script);
        // Probe: a build without SDL2 says so and the tests have nothing to see.
        write_file(dir_ / "probe.events", "");
        RunResult probe = run_window(dir_, {"--replay", "probe.events"});
        if (probe.err.find("built without SDL2") != std::string::npos)
            GTEST_SKIP() << "hostra was built without the window (SDL2)";
        ASSERT_EQ(probe.status, 0) << probe.err;
    }

    RunResult replay(const std::string &events, std::vector<std::string> args = {"box.hostra"})
    {
        write_file(dir_ / "test.events", events);
        args.insert(args.end(), {"--replay", "test.events", "--screenshot", "shot.png"});
        return run_window(dir_, args);
    }

    fs::path dir_;
};

// Press on empty space at box (53, 34) adds a point there (value 250, 0.8);
// the drag carries it to box (100, 49), value x (100-6)/188*1000 = 500 and
// y 1 - 30/75 = 0.6. Window pixel of the new point: (120, 69).
const char *const drag_gesture = "down 73 54\n"
                                 "drag 90 60\n"
                                 "drag 120 69\n"
                                 "up 120 69\n";

TEST_F(WindowTest, DragMovesTheNewPointAndUndoRestoresTheDump)
{
    RunResult edited = replay(std::string("text dump\nkey return\n") + drag_gesture +
                        "text dump\nkey return\n");
    ASSERT_EQ(edited.status, 0) << edited.err;
    auto edited_dumps = dumps(edited.out);
    ASSERT_EQ(edited_dumps.size(), 2u) << edited.out;
    EXPECT_EQ(edited_dumps[0], (std::vector<std::string>{"0.0 0.0", "1000.0 1.0"}));
    ASSERT_EQ(edited_dumps[1].size(), 3u) << edited.out;
    std::vector<double> moved = numbers(edited_dumps[1][1]);
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_NEAR(moved[0], 500.0, 1e-9);
    EXPECT_NEAR(moved[1], 0.6, 1e-9);
    EXPECT_NE(edited.out.find("e.3: bang"), std::string::npos) << "the release bangs";
    // The point's marker is dark on the light plot; away from the curve the
    // plot background shows.
    EXPECT_LT(grey_at(dir_ / "shot.png", 120, 69), 120.0);
    EXPECT_GT(grey_at(dir_ / "shot.png", 150, 100), 180.0);

    RunResult undone = replay(std::string("text dump\nkey return\n") + drag_gesture +
                        "key ctrl+z\ntext dump\nkey return\n");
    ASSERT_EQ(undone.status, 0) << undone.err;
    auto undone_dumps = dumps(undone.out);
    ASSERT_EQ(undone_dumps.size(), 2u) << undone.out;
    EXPECT_EQ(undone_dumps[1], undone_dumps[0]);
    EXPECT_GT(grey_at(dir_ / "shot.png", 120, 69), 180.0) << "the point is gone from the picture";

    RunResult redone = replay(std::string(drag_gesture) +
                        "key ctrl+z\nkey ctrl+shift+z\ntext dump\nkey return\n");
    ASSERT_EQ(redone.status, 0) << redone.err;
    auto redone_dumps = dumps(redone.out);
    ASSERT_EQ(redone_dumps.size(), 1u) << redone.out;
    EXPECT_EQ(redone_dumps[0], edited_dumps[1]);
}

// A curve press (modifier 8, mode 1) on the rising segment switches the box
// to drag-delta reporting; each movement of dy adds 0.05 * dy to the end
// point's curve, a tenth of that with shift (2).
TEST_F(WindowTest, CurveGestureGoesThroughDragDelta)
{
    struct Case {
        const char *drag_mods;
        double expected_curve;
    } cases[] = {
        {"alt", 0.05 * 2 + 0.05 * 4},          // dy 2, then dy 4
        {"alt+shift", 0.005 * 2 + 0.005 * 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.drag_mods);
        // The press at box (100, 56) is on the segment from (0, 0) to (1000, 1),
        // which passes box y 19 + 75 * 0.5 = 56.5 at box x 100.
        RunResult run = replay(std::string("text mode 1\nkey return\ndown 120 76 alt\n") +
                         "drag 120 78 " + c.drag_mods + "\ndrag 120 82 " + c.drag_mods +
                         "\nup 120 82\ntext dump\nkey return\n");
        ASSERT_EQ(run.status, 0) << run.err;
        auto d = dumps(run.out);
        ASSERT_EQ(d.size(), 1u) << run.out;
        ASSERT_EQ(d[0].size(), 2u) << run.out;
        std::vector<double> end = numbers(d[0][1]);
        ASSERT_EQ(end.size(), 3u) << d[0][1];
        EXPECT_NEAR(end[2], c.expected_curve, 1e-9);
    }
}

TEST_F(WindowTest, SaveWritesTheEditedPatchAndItLoadsBack)
{
    RunResult made = replay(std::string(drag_gesture) + "key ctrl+s\n");
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_NE(made.out.find("window: saved box.json"), std::string::npos) << made.out;
    RunResult reopened = replay("text dump\nkey return\n", {"box.json"});
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    auto d = dumps(reopened.out);
    ASSERT_EQ(d.size(), 1u) << reopened.out;
    ASSERT_EQ(d[0].size(), 3u) << reopened.out;
    std::vector<double> moved = numbers(d[0][1]);
    EXPECT_NEAR(moved.at(0), 500.0, 1e-9);
    EXPECT_NEAR(moved.at(1), 0.6, 1e-9);
}

// Input the window must survive: each replay ends normally, the box keeps
// its two points unless the case edits it, and nothing reaches a box that
// the pointer is not over.
TEST_F(WindowTest, BadInputLeavesTheWindowWorking)
{
    struct Case {
        const char *name;
        std::string events;
        size_t points_after; // 0: no dump expected (the window closed first)
        bool bangs;
    } cases[] = {
        {"closed mid-drag", "down 73 54\ndrag 90 60\nclose\ndrag 120 69\nup 120 69\n", 0, true},
        {"resized to nothing and back",
         // While the window shows nothing a press reaches no box; once it is
         // back the same press adds the point.
         "resize 0 0\ndown 73 54\nup 73 54\nresize 480 292\ndown 73 54\nup 73 54\n"
         "text dump\nkey return\n",
         3, true},
        {"outside every box",
         "down 400 140\ndrag 60 60\nup 60 60\ndown 100 280\nup 100 280\n"
         "down -1e30 1e30\ndrag 1e30 -1e30\nup 5 5\nmove 99999 5\ntext dump\nkey return\n",
         2, false},
        {"undo and redo with nothing done", "key ctrl+z\nkey ctrl+shift+z\ntext dump\nkey return\n",
         2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = replay(c.events);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out.find("e.3: bang") != std::string::npos, c.bangs) << run.out;
        auto d = dumps(run.out);
        if (c.points_after == 0) {
            EXPECT_TRUE(d.empty()) << "events after close are not played";
        } else {
            ASSERT_EQ(d.size(), 1u) << run.out;
            EXPECT_EQ(d[0].size(), c.points_after) << run.out;
        }
        EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
        fs::remove(dir_ / "shot.png");
    }
}

TEST_F(WindowTest, BrokenPatchFileOpensNoWindowAndStaysAsItWas)
{
    const std::string broken = "{\"format\": \"hostra-patch\", \"version\": 1, \"boxes\": [";
    write_file(dir_ / "broken.json", broken);
    RunResult run = replay("down 73 54\nup 73 54\nkey ctrl+s\n", {"broken.json"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("broken.json"), std::string::npos) << run.err;
    EXPECT_EQ(read_file(dir_ / "broken.json"), broken);
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

TEST_F(WindowTest, BadReplayLineIsReportedWithItsLine)
{
    RunResult run = replay("down 73 54\nwiggle 1 2\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("test.events:2: unknown event wiggle"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir_ / "shot.png"));
}

} // namespace
