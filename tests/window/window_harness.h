// The harness of the window tests: the real runner binary opens its window
// on a virtual X display (Xvfb, started once per test program on a free
// display and stopped at the end), replays mouse and key events and writes
// a screenshot. Tests skip when no display server starts or the runner was
// built without the window. Main thread of the test program.
#pragma once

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

namespace window_test {

namespace fs = std::filesystem;

// ---- the virtual display ------------------------------------------------

struct VirtualDisplay {
    pid_t pid = -1;
    std::string name; // ":N", empty when none started
    std::string why;  // why none started
};

inline VirtualDisplay start_display()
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
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
               "tcp", static_cast<char *>(nullptr));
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

inline VirtualDisplay g_display;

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

// ---- running hostra -----------------------------------------------------

struct RunResult {
    int status = -1;
    std::string out, err;
};

inline std::string read_file(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const fs::path &path, const std::string &text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// Starts `hostra window ARGS...` inside dir on the virtual display (or on
// none), its output going to stdout.txt and stderr.txt there; a run that
// hangs is killed after a minute.
inline pid_t start_window(const fs::path &dir, const std::vector<std::string> &args,
                          bool display = true)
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
        if (display) {
            setenv("DISPLAY", g_display.name.c_str(), 1);
        } else {
            unsetenv("DISPLAY");
            unsetenv("WAYLAND_DISPLAY");
        }
        // Sanitizer builds: SDL2's X and D-Bus support keep blocks for the
        // process's life that come without a usable stack to suppress them
        // by, so leak checks are off for these runs; address and
        // undefined-behaviour checks stay on.
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        alarm(60);
        std::vector<char *> argv{const_cast<char *>(hostra.c_str()), const_cast<char *>("window")};
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        execv(hostra.c_str(), argv.data());
        _exit(127);
    }
    return pid;
}

// Waits for a window started so and reads what it printed.
inline RunResult finish_window(const fs::path &dir, pid_t pid)
{
    RunResult run;
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid)
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = read_file(dir / "stdout.txt");
    run.err = read_file(dir / "stderr.txt");
    return run;
}

// Runs `hostra window ARGS...` inside dir to its end.
inline RunResult run_window(const fs::path &dir, const std::vector<std::string> &args,
                            bool display = true)
{
    return finish_window(dir, start_window(dir, args, display));
}

inline std::vector<std::string> lines_of(const std::string &text)
{
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Whether one of the output's lines is exactly `line`.
inline bool has_line(const std::string &out, const std::string &line)
{
    for (const std::string &l : lines_of(out))
        if (l == line)
            return true;
    return false;
}

// How many of the output's lines are exactly `line`.
inline size_t count_lines(const std::string &out, const std::string &line)
{
    size_t n = 0;
    for (const std::string &l : lines_of(out))
        n += l == line;
    return n;
}

// The outputs of each "dump" typed into the entry: the "e.2: list ..."
// lines that follow the entry's echo.
inline std::vector<std::vector<std::string>> dumps(const std::string &out)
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

inline std::vector<double> numbers(const std::string &text)
{
    std::vector<double> values;
    std::stringstream in(text);
    double v;
    while (in >> v)
        values.push_back(v);
    return values;
}

// A PNG read once, for looking at many of its pixels.
class Shot {
public:
    explicit Shot(const fs::path &png) : s_(cairo_image_surface_create_from_png(png.c_str()))
    {
        if (cairo_surface_status(s_) == CAIRO_STATUS_SUCCESS)
            cairo_surface_flush(s_);
    }
    ~Shot() { cairo_surface_destroy(s_); }
    Shot(const Shot &) = delete;
    Shot &operator=(const Shot &) = delete;

    // One pixel as 0xRRGGBB; -1 when the file did not read or the pixel
    // lies outside.
    long rgb(int x, int y) const
    {
        if (cairo_surface_status(s_) != CAIRO_STATUS_SUCCESS || x < 0 || y < 0 ||
            x >= cairo_image_surface_get_width(s_) || y >= cairo_image_surface_get_height(s_))
            return -1;
        const unsigned char *row =
            cairo_image_surface_get_data(s_) + y * cairo_image_surface_get_stride(s_);
        return reinterpret_cast<const uint32_t *>(row)[x] & 0xffffff;
    }

private:
    cairo_surface_t *s_;
};

inline long rgb_at(const fs::path &png, int x, int y) { return Shot(png).rgb(x, y); }

// The grey level (mean of red, green, blue) of one pixel of a PNG; -1 when
// the file does not read or the pixel lies outside.
inline double grey_at(const fs::path &png, int x, int y)
{
    long p = rgb_at(png, x, y);
    return p < 0 ? -1 : (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3.0;
}

// The box of every test: envel at (20, 20), 200 x 100, domain 1000, range
// 0..1, with the legend on its plot area is x 6..194 and y 19..94 inside it,
// so value x = (bx - 6) / 188 * 1000 and y = 1 - (by - 19) / 75. Window
// pixels are box pixels + 20.
inline const char *const box_script = "new e envel @patching_rect 20 20 200 100\n"
                                      "e add 0 0\n"
                                      "e add 1000 1\n";

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (g_display.name.empty())
            GTEST_SKIP() << "no virtual display: " << g_display.why;
        const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
        // One folder per process: two builds may run these tests at once.
        dir_ = fs::path(::testing::TempDir()) / ("envel-window-" + std::to_string(getpid())) /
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

    void TearDown() override
    {
        if (!dir_.empty() && !HasFailure())
            fs::remove_all(dir_.parent_path());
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
inline const char *const drag_gesture = "down 73 54\n"
                                        "drag 90 60\n"
                                        "drag 120 69\n"
                                        "up 120 69\n";

} // namespace window_test
