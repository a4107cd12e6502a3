// The window driven by real pointer and key events: xdotool moves the X
// pointer and presses keys on the virtual display, so the events come
// through the system and the platform layer as a user's do (a key that
// types also comes as text). Skips when xdotool is not installed.
#include "window_harness.h"

#include <nlohmann/json.hpp>

namespace {

using namespace window_test;

bool have_xdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// Runs one xdotool command on the test's display with the hostra window
// (found by its title) focused; %1 in it stands for the window. A pause
// after it lets the window take the event. xdotool's key list takes every
// word after it, so each command runs alone.
int xdotool(const std::string &command)
{
    std::string line = "DISPLAY=" + g_display.name +
                       " xdotool search --sync --name ' - hostra' windowfocus --sync %1 " +
                       command + " >/dev/null 2>&1";
    int status = std::system(line.c_str());
    usleep(250000);
    return status;
}

// The box of the harness (e at 20, 20, 200 x 100) in edit mode: a band drawn
// with the real pointer from the empty corner over it selects it; Ctrl+C
// and Ctrl+V paste a copy (e1). Ctrl+Q with the unsaved paste asks; the C
// that cancels the prompt must not reach the entry, so what is typed next
// is the message `dump` for e1. Then Save As, and Ctrl+Q quits at once.
TEST_F(WindowTest, RealPointerAndKeysBandPasteAndThePrompt)
{
    if (!have_xdotool())
        GTEST_SKIP() << "xdotool is not installed";
    pid_t pid = start_window(dir_, {"box.hostra"});
    ASSERT_GT(pid, 0);
    int failed = 0;
    for (const char *command :
         {"key ctrl+e", "mousemove --window %1 5 5", "mousedown 1", "mousemove --window %1 100 60",
          "mousemove --window %1 250 140", "mouseup 1", "key ctrl+c", "key ctrl+v", "key ctrl+q",
          "key c", "key d u m p", "key Return", "key ctrl+shift+s", "key r e a l period j s o n",
          "key Return"})
        failed += xdotool(command) != 0;
    xdotool("key ctrl+q"); // the window goes: xdotool may fail to let go of it
    RunResult run = finish_window(dir_, pid);
    ASSERT_EQ(failed, 0) << "xdotool failed";
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(has_line(run.out, "window: copied e")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: close cancelled")) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: > e1 dump")) << run.out;
    EXPECT_EQ(run.out.find("cdump"), std::string::npos) << run.out;
    EXPECT_TRUE(has_line(run.out, "window: saved real.json")) << run.out;
    auto saved = nlohmann::json::parse(read_file(dir_ / "real.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << run.out;
    ASSERT_EQ(saved["boxes"].size(), 2u) << saved.dump();
    EXPECT_EQ(saved["boxes"][1]["name"], "e1");
    EXPECT_EQ(saved["boxes"][1]["rect"], nlohmann::json({40.0, 40.0, 200.0, 100.0}));
}

} // namespace
