// The window's console log and its strip, drawn with cairo's own text
// routines (one monospace face is all the strip needs). Builds without the
// window have the log only.
#include "window_console.h"

#ifdef HOSTRA_WINDOW
#include <cairo.h>
#endif

namespace hostra::tool {

// Gathers program output into a bounded list of lines and paints the newest of them into a
// caller's pixel buffer. Characters written to ConsoleStreamBuf collect in partial_ until a
// newline, then go to the echo stream and into ConsoleLog. The log drops its oldest lines past
// max_lines and raises a flag that take_changed reads and clears. console_strip_draw reads the log
// and passes its text through printable before cairo sees it.
void ConsoleLog::add(std::string text, bool error)
{
    // Matches at the start of the line, and can turn the flag on but not off. The space in the
    // second prefix keeps "errors: 0" from counting as an error.
    if (text.rfind("console error", 0) == 0 || text.rfind("error ", 0) == 0)
        error = true;
    lines_.push_back(ConsoleLine{std::move(text), error});
    while (lines_.size() > max_lines)
        lines_.pop_front();
    changed_ = true;
}

// changed_ starts out true, so the first call reports a change even for an empty log.
bool ConsoleLog::take_changed()
{
    bool changed = changed_;
    changed_ = false;
    return changed;
}

int ConsoleStreamBuf::overflow(int ch)
{
    if (ch == traits_type::eof())
        return traits_type::not_eof(ch);
    if (ch == '\n')
        finish_line();
    else
        partial_ += static_cast<char>(ch);
    return ch;
}

std::streamsize ConsoleStreamBuf::xsputn(const char *s, std::streamsize n)
{
    // The cast keeps byte 0xff at 255; as a negative char it could equal eof, and overflow would
    // drop it.
    for (std::streamsize i = 0; i < n; i++)
        overflow(static_cast<unsigned char>(s[i]));
    return n;
}

int ConsoleStreamBuf::sync()
{
    // Text in partial_ stays there, so a flush in mid-line does not split a log entry.
    echo_.flush();
    return 0;
}

void ConsoleStreamBuf::finish_line()
{
    echo_ << partial_ << '\n';
    // The echo has to come first, since the move gives the text away; clear then makes partial_ a
    // known empty string again.
    log_.add(std::move(partial_), error_);
    partial_.clear();
}

#ifdef HOSTRA_WINDOW

namespace {

constexpr double font_size = 11.0;
constexpr double line_height = 14.0;
constexpr double margin = 6.0;

void set_rgb(cairo_t *cr, unsigned colour)
{
    cairo_set_source_rgb(cr, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                         (colour & 0xff) / 255.0);
}

// Cairo stops drawing on a text that is not UTF-8, and box output may hold
// any bytes: those that do not form UTF-8 show as '?'.
std::string printable(const std::string &text)
{
    std::string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xe ? 3 : (c >> 3) == 0x1e ? 4 : 0;
        // Rejects a sequence cut off by the end of the text, and control bytes such as tab or NUL,
        // which would otherwise end the c_str() early.
        bool ok = len > 0 && i + len <= n && !(len == 1 && c < 0x20);
        for (size_t k = 1; ok && k < len; k++)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            // Skips one byte, not the claimed length, so the bytes e2 41 give "?A" and the A
            // survives.
            out += '?';
            i++;
        }
    }
    return out;
}

} // namespace

void console_strip_draw(unsigned char *pixels, int width, int height, int stride,
                        const ConsoleLog &log, const std::string &target,
                        const std::string &entry)
{
    if (width <= 0 || height <= 0 || !pixels)
        return;
    cairo_surface_t *surface =
        cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t *cr = cairo_create(surface);
    set_rgb(cr, 0x26282c);
    cairo_paint(cr);
    cairo_select_font_face(cr, "monospace", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, font_size);

    // The entry line at the bottom, on its own band.
    double entry_top = height - line_height - 4;
    set_rgb(cr, 0x383b41);
    cairo_rectangle(cr, 0, entry_top, width, height - entry_top);
    cairo_fill(cr);
    std::string prompt = (target.empty() ? std::string("(no box)") : target) + "> ";
    double baseline = height - 6;
    set_rgb(cr, 0x8fb8ff);
    cairo_move_to(cr, margin, baseline);
    cairo_show_text(cr, printable(prompt).c_str());
    set_rgb(cr, 0xf0f0f0);
    cairo_show_text(cr, printable(entry).c_str());
    double caret_x = 0, caret_y = 0;
    cairo_get_current_point(cr, &caret_x, &caret_y);
    cairo_rectangle(cr, caret_x + 1, baseline - font_size + 1, 1.5, font_size + 1);
    cairo_fill(cr);

    // The newest lines above it, oldest on top.
    const auto &lines = log.lines();
    double y = entry_top - 5;
    // Walks from the newest line upwards until a line's top would leave the strip. At height 60,
    // entry_top is 42 and the baselines are 37 and 23; the next, 9, fails because 9 - 11 is below
    // 0.
    for (auto it = lines.rbegin(); it != lines.rend() && y - font_size > 0; ++it) {
        set_rgb(cr, it->error ? 0xff8a80 : it->text.rfind("window:", 0) == 0 ? 0x9aa0a6
                                                                             : 0xdcdcdc);
        cairo_move_to(cr, margin, y);
        cairo_show_text(cr, printable(it->text).c_str());
        y -= line_height;
    }
    cairo_destroy(cr);
    // The surface draws straight into the caller's pixels, so pending drawing is flushed before
    // the caller reads them.
    cairo_surface_flush(surface);
    cairo_surface_destroy(surface);
}

#endif

} // namespace hostra::tool
