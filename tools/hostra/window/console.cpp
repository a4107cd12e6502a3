// The window's console log and its strip, drawn through the host's drawing
// interface in the window's monospace face. Builds without the window have
// the log only.
#include "console.h"

#ifdef HOSTRA_WINDOW
#include "draw_kit.h"
#endif

#include <algorithm>
#include <vector>

namespace hostra::tool {

// The prefix tests can only raise the error flag, never lower it: a line passed with error true
// stays one whatever its text.
void ConsoleLog::add(std::string text, bool error)
{
    if (text.rfind("console error", 0) == 0 || text.rfind("error ", 0) == 0 ||
        text.rfind("window: error", 0) == 0)
        error = true;
    lines_.push_back(ConsoleLine{std::move(text), error});
    while (lines_.size() > max_lines)
        lines_.pop_front();
    changed_ = true;
}

void ConsoleLog::clear()
{
    lines_.clear();
    changed_ = true;
}

// Reading resets the flag, so a second reader would miss the change. changed_ starts true, and the
// first call returns true even with an empty log.
bool ConsoleLog::take_changed()
{
    bool changed = changed_;
    changed_ = false;
    return changed;
}

// The buffer sets no put area, so single characters written to the stream arrive here one by one.
// On eof there is nothing to store, and not_eof gives a value that means success.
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
    // The cast keeps byte 0xff at 255; as a signed char it would become -1, equal to eof, and be
    // dropped.
    for (std::streamsize i = 0; i < n; i++)
        overflow(static_cast<unsigned char>(s[i]));
    return n;
}

int ConsoleStreamBuf::sync()
{
    echo_.flush();
    return 0;
}

void ConsoleStreamBuf::finish_line()
{
    // Echoed before the move, which leaves partial_ in an unspecified state; clear makes it empty
    // for the next line.
    echo_ << partial_ << '\n';
    log_.add(std::move(partial_), error_);
    partial_.clear();
}

// Takes each character's length from its lead byte: 0xc3 >> 5 is 6, hence two bytes. Control
// characters below 0x20, tab included, also become '?'.
std::string printable(const std::string &text)
{
    std::string out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xe  ? 3
                     : (c >> 3) == 0x1e ? 4
                                        : 0;
        bool ok = len > 0 && i + len <= n && !(len == 1 && c < 0x20);
        for (size_t k = 1; ok && k < len; k++)
            ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        if (ok) {
            out.append(text, i, len);
            i += len;
        } else {
            out += '?';
            // Only one byte is passed over, which lets the next be judged on its own: 0xc3
            // followed by 'A' gives "?A".
            i++;
        }
    }
    return out;
}

#ifdef HOSTRA_WINDOW

namespace {

constexpr double margin = 6.0;

unsigned line_colour(const ConsoleLine &line)
{
    return line.error ? 0xff8a80 : line.text.rfind("window:", 0) == 0 ? 0x9aa0a6 : 0xdcdcdc;
}

} // namespace

size_t console_strip_draw(t_jgraphics *g, t_jfont *font, const Rect &area, const ConsoleLog &log,
                          const StripText &text)
{
    if (area.width <= 0 || area.height <= 0 || !g)
        return text.scroll;
    // From here to the restore, coordinates are relative to the strip's top left corner.
    jgraphics_save(g);
    clip_rect(g, area.x, area.y, area.width, area.height);
    jgraphics_translate(g, area.x, area.y);
    double width = area.width, height = area.height;
    set_rgb(g, 0x26282c);
    paint_all(g);
    // Averaged over ten characters. At 6.6 per character, a strip 400 wide has (400 - 12) / 6.6,
    // cut to 58 columns; a very narrow one still wraps at 8.
    double measured = text_width(font, "MMMMMMMMMM");
    double char_width = measured > 0 ? measured / 10 : console_char_width;
    size_t columns = static_cast<size_t>(std::max(8.0, (width - 2 * margin) / char_width));

    // The status line on top.
    set_rgb(g, 0x33363c);
    fill_rect(g, 0, 0, width, console_line_height + 4);
    draw_text(g, font, margin, console_line_height - 1, text.status, 0xc8d0e0);

    // The entry line at the bottom, on its own band.
    double entry_top = height - console_line_height - 4;
    set_rgb(g, 0x383b41);
    fill_rect(g, 0, entry_top, width, height - entry_top);
    std::string prompt = (text.target.empty() ? std::string("(no box)") : text.target) + "> ";
    double baseline = height - 6;
    double caret_x = draw_text(g, font, margin, baseline, prompt, 0x8fb8ff);
    if (text.entry.empty())
        caret_x = margin + text_width(font, prompt);
    caret_x = draw_text(g, font, caret_x, baseline, text.entry, 0xf0f0f0);
    set_rgb(g, 0xf0f0f0);
    fill_rect(g, caret_x + 1, baseline - console_font_size + 1, 1.5, console_font_size + 1);

    // The wrapped lines between, newest at the bottom; scrolled back by
    // text.scroll wrapped lines, never past the oldest.
    double top = console_line_height + 4;
    // For a height of 200, entry_top is 182 and top 18: 162 / 14 gives 11 rows. The max keeps a
    // low strip from turning a negative number into size_t.
    size_t rows = static_cast<size_t>(std::max(0.0, (entry_top - top - 2) / console_line_height));
    // line points into the log, which must stay unchanged until the drawing is done.
    struct Row {
        const ConsoleLine *line;
        std::string piece;
    };
    std::vector<Row> all; // newest first
    for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it) {
        std::vector<std::string> pieces = wrap_line(printable(it->text), columns);
        for (auto p = pieces.rbegin(); p != pieces.rend(); ++p)
            all.push_back(Row{&*it, *p});
    }
    // With 30 pieces and 11 rows, a scroll of 50 is cut to 19, leaving the 11 oldest pieces in
    // view; when all of them fit, kept is 0.
    size_t kept = std::min(text.scroll, all.size() > rows ? all.size() - rows : 0);
    std::vector<Row> shown(all.begin() + static_cast<std::ptrdiff_t>(kept),
                           all.begin() +
                               static_cast<std::ptrdiff_t>(std::min(all.size(), kept + rows)));
    // shown is newest first, so drawing starts just above the entry band and moves up.
    double y = entry_top - 5;
    for (const Row &row : shown) {
        draw_text(g, font, margin, y, row.piece, line_colour(*row.line));
        y -= console_line_height;
    }
    if (kept > 0) {
        // Scrolled back: say so at the right of the status line.
        std::string mark = "scrolled back " + std::to_string(kept) + " (PageDown)";
        draw_text(g, font, width - margin - text_width(font, mark), console_line_height - 1, mark,
                  0xffd27f);
    }
    jgraphics_restore(g);
    return kept;
}

#endif

} // namespace hostra::tool
