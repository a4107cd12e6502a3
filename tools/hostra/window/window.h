// The interactive window of `hostra window`: shows every box of the
// runner's patch at its rectangle, routes the real mouse and keyboard to
// them, and has a console strip with a message entry at the bottom. Built
// only with SDL2 (HOSTRA_WINDOW). Main thread only; the host record of the
// patch must be current.
#pragma once

#include "console.h"
#include "replay.h"

#include "app/runner.h"

#include <ostream>
#include <string>
#include <vector>

namespace hostra::tool {

struct WindowOptions {
    std::string save_path; // Ctrl+S writes the patch here ("" = nowhere); its
                           // file name is the window's title
    bool replay = false;   // play `events` instead of waiting for input
    std::vector<ReplayEvent> events;
    std::string screenshot_path; // written as the window closes ("" = none)
    std::string source;          // the patch or script it was opened from ("" = none)
};

// Opens the window, runs it until the user quits (Ctrl+Q or closing it,
// through the save prompt when there are unsaved changes) or, with a
// replay, until the replay's end (the screenshot is taken then), then
// closes it. Without a display only a screenshot is made (offscreen), and
// without --screenshot the window does not open. `notes` is the stream the
// window writes its own lines to (the runner's output stream). Returns 0,
// or 1 when the window could not open or the screenshot not be written
// (the reason on stderr).
int window_run(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
               const WindowOptions &options);

} // namespace hostra::tool
