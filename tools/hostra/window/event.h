// The window core's input: what a platform layer (SDL on Linux, Win32 on
// Windows) turns its system events into, and what a replay file plays.
// Positions are absolute window pixels, never movements. Any thread.
#pragma once

#include <string>

namespace hostra::tool {

// Key codes: printable ASCII keys are their lowercase character ('a', '1',
// '/'), the keys below have codes of their own.
enum Key : long {
    key_none = 0,
    key_backspace = 8,
    key_tab = 9,
    key_return = 13,
    key_escape = 27,
    key_space = 32,
    key_delete = 127,
    key_up = 0x1000,
    key_down,
    key_left,
    key_right,
    key_pageup,
    key_pagedown,
    key_home,
    key_end,
    key_insert,
    key_f1 = 0x1100, // key_f1 + n - 1 is Fn, up to F12
};

struct Event {
    enum class Kind {
        pointer_down,  // left button pressed at (x, y); clicks 2 for a double click's second press
        pointer_up,    // left button released at (x, y)
        pointer_move,  // the pointer is at (x, y), button held or not
        pointer_leave, // the pointer left the window
        wheel,         // the wheel turned by (dx, dy) notches at (x, y); dy > 0 away from the user
        key,           // key pressed (with its modifiers)
        text,          // text typed (UTF-8), never a shortcut
        resize,        // the window's drawable area is now x by y pixels
        expose,        // the system lost the window's pixels: show the frame again
        focus_lost,    // another window took the keyboard and mouse
        close,         // the user asked to close the window
    };
    Kind kind = Kind::pointer_move;
    double x = 0, y = 0;
    double dx = 0, dy = 0;
    int clicks = 1;
    long mods = 0; // the host's modifier bits (eCommandKey, eShiftKey, eControlKey, eAltKey)
    long key = key_none;
    std::string text;
};

// A key by its replay name ("a", "return", "esc", "f1", "pageup", ...);
// key_none for an unknown name. Names are case-insensitive.
long key_from_name(const std::string &name);

} // namespace hostra::tool
