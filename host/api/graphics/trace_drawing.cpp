// The drawing trace: a process-wide list of call lines for tests. It is a
// test facility, not host state, so one list serves every host.
#include "api/graphics/trace_drawing.h"

#include "api/hostra_host.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

namespace hostra {
namespace {

std::atomic<bool> g_on{false};
std::mutex g_mutex;
std::vector<std::string> g_lines; // guarded by g_mutex

void append_number(std::string &line, double v)
{
    char buf[64];
    if (std::isnan(v)) {
        line += " nan";
        return;
    }
    if (std::isinf(v)) {
        line += v > 0 ? " inf" : " -inf";
        return;
    }
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0.0)
        r = 0.0; // no "-0"
    snprintf(buf, sizeof buf, "%.3f", r);
    std::string s(buf);
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.')
            s.pop_back();
    }
    line += ' ';
    line += s;
}

} // namespace

bool trace_on() { return g_on.load(std::memory_order_relaxed); }

void trace_call_word(const char *name, const char *word, std::initializer_list<double> numbers)
{
    if (!trace_on())
        return;
    std::string line(name);
    if (word) {
        line += ' ';
        line += word;
    }
    for (double v : numbers)
        append_number(line, v);
    std::lock_guard<std::mutex> lock(g_mutex);
    g_lines.push_back(std::move(line));
}

void trace_call(const char *name, std::initializer_list<double> numbers)
{
    trace_call_word(name, nullptr, numbers);
}

void trace_text_draw(const char *text, double x, double y, double w, double h)
{
    if (!trace_on())
        return;
    std::string quoted = std::string("\"") + text + "\"";
    trace_call_word("textlayout_draw", quoted.c_str(), {x, y, w, h});
}

void trace_enable(bool on)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (on)
        g_lines.clear(); // a new trace starts empty; turning off keeps the lines for trace_take
    g_on.store(on, std::memory_order_relaxed);
}

std::vector<std::string> trace_take()
{
    std::lock_guard<std::mutex> lock(g_mutex);
    std::vector<std::string> out;
    out.swap(g_lines);
    return out;
}

} // namespace hostra
