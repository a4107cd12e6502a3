// The host record and what goes through it: the current host of each
// thread, the event reports to its observer, and the checked-mutex checks.
// Only host/api/ files include this; any thread may report.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace hostra {

struct Host {
    Observer observer;
    std::map<std::pair<t_symbol *, t_symbol *>, t_class *> classes; // (namespace, name)
    std::vector<t_class *> class_order; // registered classes, registration order
    std::vector<std::pair<method, void *>> quit_tasks;
    std::mutex quit_mutex; // guards quit_tasks (quittask_install may come from any thread)
    bool quit_done = false;
    std::string console_line; // cpost text not yet ended by "\n"
    std::mutex console_mutex; // guards console_line (cpost may come from any thread)
    // The clock scheduler (clock.cpp): the host's time in milliseconds, the
    // clocks now set, and the count that orders clocks set for one moment.
    double clock_now = 0;
    std::vector<t_clock *> clocks_set;
    uint64_t clock_sequence = 0;
};

// The calling thread's current host; a process-wide default host exists so
// that the C interface works before any host_new.
Host &current();

// Event reports through the current host's observer.
void report_console(const char *kind, t_object *box, const std::string &text);
// Counts a console report of the calling thread (attr_check.cpp).
void count_console_report();
void report_outlet(t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv);
void report_modified(t_object *box);
void report_invalidate(t_object *box, t_symbol *layer);
void report_redraw(t_object *box);
void report_cursor(t_object *box, long cursor);
void report_touch(t_object *box, t_symbol *attr);
void report_layer_start(t_object *box, t_symbol *layer);

// Checked-mutex support: number of module mutexes the calling thread holds,
// and the check made before outlet calls, notifications and redraws.
int mutexes_held_by_this_thread();
void check_no_lock_held(const char *call, t_object *box);
// True when mutexes check their owner (HOSTRA_CHECKED_MUTEX builds).
bool mutexes_checked();

} // namespace hostra
