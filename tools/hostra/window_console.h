// The window's console: the lines the runner prints (outlets, console
// messages, errors) and the window's own notes, kept for the console strip
// and echoed to the real stdout / stderr. Also draws the strip with cairo.
// Main thread only.
#pragma once

#include <deque>
#include <ostream>
#include <streambuf>
#include <string>

namespace hostra::tool {

struct ConsoleLine {
    std::string text;
    bool error = false; // came through the error stream or is a console error
};

class ConsoleLog {
public:
    void add(std::string text, bool error);
    const std::deque<ConsoleLine> &lines() const { return lines_; }
    // True once since the last call when lines were added.
    bool take_changed();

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

// Draws the strip into ARGB32 pixels (cairo's native-endian 0xAARRGGBB,
// opaque): the newest lines that fit, then the entry line "NAME> TEXT"
// with a caret. stride is in bytes. Nothing happens for a zero size.
void console_strip_draw(unsigned char *pixels, int width, int height, int stride,
                        const ConsoleLog &log, const std::string &target,
                        const std::string &entry);

} // namespace hostra::tool
