// Quit tasks, event contexts and snprintf_zero.
#include "api/system/host_record.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <new>

// The host keeps no per-context state: a context is a token that brackets a
// burst of output. One static token serves every caller.
struct t_eventcontext {
    int unused;
};

namespace {
t_eventcontext the_event_context{0};
}

void quittask_install(method m, void *arg)
{
    if (!m)
        return;
    hostra::Host &h = hostra::current();
    std::lock_guard<std::mutex> lock(h.quit_mutex);
    try {
        h.quit_tasks.emplace_back(m, arg);
    } catch (const std::bad_alloc &) {
        hostra::report_console("error", nullptr, "quit task not installed: out of memory");
    }
}

t_eventcontext *eventcontext_begin(long, long, long, void *) { return &the_event_context; }

void eventcontext_end_checked(t_eventcontext *) {}

int snprintf_zero(char *buf, size_t size, const char *fmt, ...)
{
    if (!buf || size == 0)
        return 0;
    buf[0] = '\0';
    if (!fmt)
        return 0;
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(buf, size, fmt, args);
    va_end(args);
    buf[size - 1] = '\0';
    if (n < 0) {
        buf[0] = '\0';
        return 0;
    }
    return size_t(n) < size ? n : int(size - 1);
}
