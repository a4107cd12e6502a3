// The window's console: the lines the runner prints (outlets, console
// messages, errors) and the window's own notes, kept for the console strip
// and echoed to the real stdout / stderr. Also draws the strip:
// a status line, the wrapped lines scrolled back as asked, and the entry.
// Main thread only.
#pragma once

#include "layout.h"

#include <deque>
#include <ostream>
#include <streambuf>
#include <string>

#include <hostra/graphics.h>

namespace hostra::tool {

struct ConsoleLine {
    std::string text;
    bool error = false; // came through the error stream or is a console error
};

class ConsoleLog {
public:
    void add(std::string text, bool error);
    const std::deque<ConsoleLine> &lines() const { return lines_; }
    // True once since the last call when lines were added or cleared.
    bool take_changed();
    void clear();

private:
    static constexpr size_t max_lines = 500;
    std::deque<ConsoleLine> lines_;
    bool changed_ = true;
};

// A stream buffer that cuts what is written into lines, adds each to the
// log and echoes it to `echo`. A last line without its end is kept until
// the next flush.
class ConsoleStreamBuf : public std::streambuf {
public:
    ConsoleStreamBuf(ConsoleLog &log, std::ostream &echo, bool error)
        : log_(log), echo_(echo), error_(error)
    {
    }

protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char *s, std::streamsize n) override;
    int sync() override;

private:
    void finish_line();

    ConsoleLog &log_;
    std::ostream &echo_;
    bool error_;
    std::string partial_;
};

// What the strip shows besides the log.
struct StripText {
    std::string status; // the top line: patch, mode, hints
    std::string target; // the entry's box ("" = none)
    std::string entry;  // the text typed so far
    size_t scroll = 0;  // wrapped lines scrolled back from the newest
};

// Draws the strip into area of g in font: the status line, the wrapped lines of
// the log that fit (the newest at the bottom, unless scrolled back), then
// the entry line "NAME> TEXT" with a caret. Returns the scroll kept (at most
// the lines there are to scroll back). Nothing is drawn for an empty area.
size_t console_strip_draw(t_jgraphics *g, t_jfont *font, const Rect &area, const ConsoleLog &log,
                          const StripText &text);

// One monospace face is all the window's text needs: its width per
// character and line height at the window's font size.
constexpr double console_font_size = 11.0;
constexpr double console_line_height = 14.0;
constexpr double console_char_width = 6.6;

// Text drawing wants UTF-8, and box output may hold
// any bytes: those that do not form UTF-8 show as '?'.
std::string printable(const std::string &text);

} // namespace hostra::tool
