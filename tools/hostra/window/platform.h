// The seam between the window core and a system's windows: what a platform
// layer (window/sdl/ on Linux, window/win32/ on Windows) provides. The core
// runs the loop and calls these; a layer turns system events into Events
// and shows the frames the core draws. Main thread only.
#pragma once

#include "event.h"

#include "api/hostra_host.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hostra::tool {

class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;
    // Waits up to timeout_ms (0: does not wait) for system events and hands
    // each one, translated, to sink, in order.
    virtual void poll(int timeout_ms, const std::function<void(const Event &)> &sink) = 0;
    // Shows a frame (the host's picture layout, opaque), its top left at the
    // window's.
    virtual void present(const Picture &frame) = 0;
    // The drawable size now, in the pixels the frames are drawn in.
    virtual void drawable_size(int *width, int *height) = 0;
    virtual void set_size(int width, int height) = 0;
    virtual void set_title(const std::string &title) = 0;
    // A JMOUSE_CURSOR_* shape (JMOUSE_CURSOR_NONE hides the pointer).
    virtual void set_cursor(long shape) = 0;
    // While on, the window keeps getting the pointer outside its area (a
    // drag that leaves the window).
    virtual void capture_pointer(bool on) = 0;
    // The system's clipboard text, for copying boxes between windows and
    // programs. A system without one keeps the default: false, and the
    // window keeps its own clipboard.
    virtual bool clipboard(std::string *text)
    {
        (void)text;
        return false;
    }
    virtual void set_clipboard(const std::string &text) { (void)text; }
};

// Whether this system has a display to open windows on; false with *why.
bool platform_has_display(std::string *why);

// Opens a window of about width by height pixels; NULL with *error (the
// system's reason) when the system will not make one. `replay`: the window
// shows a replay and should look the same everywhere (no system scaling).
std::unique_ptr<PlatformWindow> platform_open(const std::string &title, int width, int height,
                                              bool replay, std::string *error);

// Starts `hostra ARGS...` (this program) as a process of its own; false
// with *error. Finished ones are reaped by platform_reap.
bool platform_spawn_self(const std::vector<std::string> &args, std::string *error);
void platform_reap();

} // namespace hostra::tool
