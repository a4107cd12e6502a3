// Replay files for the window: synthetic input events, one a line, in
// window coordinates, for tests and demonstrations. Pure parsing; any
// thread.
//
//   down X Y [MODS]     left button press (MODS: cmd+shift+ctrl+alt or a
//   double X Y [MODS]   number, the host's mouse modifier bits as the
//   up X Y [MODS]       runner's `mouse` command reads them); double is
//   drag X Y [MODS]     the second press of a double click
//   move X Y [MODS]     pointer motion with no button
//   wheel DX DY [MODS]  the mouse wheel at the pointer (DY > 0: away from
//                       the user, which scrolls up)
//   key KEYS            a key press: ctrl+z, ctrl+shift+z, ctrl+s, esc,
//                       return, backspace, tab, f1, or a key name
//   text WORDS...       typed text (the rest of the line)
//   clipboard TEXT      another program put TEXT on the clipboard
//   resize W H          the window reports a new size (0 allowed)
//   wait MS             MS milliseconds pass on the host's clock (a replay's
//                       time passes only so, to play the same every time)
//   close               the user closes the window
//
// '#' at the start of a line or after a space or tab starts a comment, to
// the end of the line (so `text` cannot type " #"); blank lines are skipped.
#pragma once

#include <string>
#include <vector>

namespace hostra::tool {

struct ReplayEvent {
    enum class Kind {
        down,
        double_click,
        up,
        drag,
        move,
        wheel,
        key,
        text,
        clipboard,
        resize,
        wait,
        close
    };
    Kind kind = Kind::move;
    double x = 0, y = 0; // mouse events; wheel: the movement; resize: width and height;
                         // wait: x is the time
    long mods = 0;       // mouse events: host bits; key: its modifier keys as host bits
    std::string text;    // key: the key's name; text, clipboard: the text
    long line = 0;
};

// Reads the whole file. False with *error ("FILE:LINE: TEXT") on the first
// bad line or when the file cannot be read.
bool replay_read(const std::string &path, std::vector<ReplayEvent> *events, std::string *error);

// One line (without its end); false with *error for a bad line. A comment
// or blank line gives true and leaves *skip set.
bool replay_parse_line(const std::string &line, ReplayEvent *event, bool *skip, std::string *error);

} // namespace hostra::tool
