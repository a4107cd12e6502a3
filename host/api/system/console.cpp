// The console: object_error / object_warn / object_post report one line
// blamed on a box; cpost accumulates text and reports each complete line
// with no box. Any thread.
#include "api/system/host_record.h"

#include <cstdarg>
#include <cstdio>

namespace {

std::string format_text(const char *fmt, va_list args)
{
    if (!fmt)
        return {};
    va_list copy;
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0)
        return {};
    if (size_t(n) < sizeof small)
        return std::string(small, size_t(n));
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, args);
    text.resize(size_t(n));
    return text;
}

// One console line per call: line breaks inside become spaces, a final one
// is dropped.
void report_line(const char *kind, void *x, std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    hostra::report_console(kind, static_cast<t_object *>(x), text);
}

} // namespace

void object_error(void *x, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format_text(fmt, args);
    va_end(args);
    report_line("error", x, std::move(text));
}

void object_warn(void *x, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format_text(fmt, args);
    va_end(args);
    report_line("warn", x, std::move(text));
}

void object_post(void *x, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format_text(fmt, args);
    va_end(args);
    report_line("post", x, std::move(text));
}

void cpost(const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    std::string text = format_text(fmt, args);
    va_end(args);

    hostra::Host &h = hostra::current();
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> guard(h.console_mutex);
        h.console_line += text;
        size_t start = 0, end;
        while ((end = h.console_line.find('\n', start)) != std::string::npos) {
            lines.push_back(h.console_line.substr(start, end - start));
            start = end + 1;
        }
        h.console_line.erase(0, start);
    }
    // Reported outside the lock: the observer may post again.
    for (const std::string &line : lines)
        hostra::report_console("post", nullptr, line);
}
