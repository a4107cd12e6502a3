// The program-wide module environment of a test program: one host record,
// current for the whole run, the module's classes registered once
// (ext_main), and a log of every event the boxes caused. Each program
// registers it with one line in its environment.cpp. Set up, read and
// clear on the main thread; boxes may run on other threads meanwhile.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "support/atoms.h"

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

extern "C" void ext_main(void *r);

namespace support {

enum EventKind : unsigned {
    ev_modified = 1u << 0,
    ev_invalidate = 1u << 1,
    ev_redraw = 1u << 2,
    ev_touch = 1u << 3,
    ev_cursor = 1u << 4,
    ev_outlet = 1u << 5,
    ev_console = 1u << 6,
    ev_all = 0x7fu,
};

// One thing a box did. line is its text: "modified", "invalidate LAYER",
// "redraw", "touch ATTR", "cursor N", "out OUTLET SELECTOR ATOMS...",
// "KIND TEXT" for console lines (box NULL for cpost).
struct Event {
    t_object *box = nullptr;
    EventKind kind = ev_modified;
    std::string line;
    long outlet = 0;           // outlet events
    std::string selector;      // outlet events
    std::vector<t_atom> atoms; // outlet events
    std::string console_kind;  // console events: "error", "warn", "post"
    std::string text;          // console events, and layer or attribute names

    std::vector<double> numbers() const { return numbers_of(atoms); }
};

struct EventLog {
    std::vector<Event> events;
    // Console errors of the whole run: clear() leaves them.
    std::vector<std::string> run_errors;

    void clear() { events.clear(); }

    // The lines of the given kinds, of one box or (any_box) of all boxes.
    std::vector<std::string> lines(unsigned kinds, t_object *box, bool any_box) const
    {
        std::vector<std::string> out;
        for (const Event &e : events)
            if ((e.kind & kinds) && (any_box || e.box == box))
                out.push_back(e.line);
        return out;
    }
    std::vector<std::string> lines_of(t_object *box, unsigned kinds = ev_all) const
    {
        return lines(kinds, box, false);
    }
    std::vector<std::string> all_lines(unsigned kinds = ev_all) const
    {
        return lines(kinds, nullptr, true);
    }
    // Console texts of one kind ("warn", "error", "post") since clear().
    std::vector<std::string> console_texts(const char *kind) const
    {
        std::vector<std::string> out;
        for (const Event &e : events)
            if (e.kind == ev_console && e.console_kind == kind)
                out.push_back(e.text);
        return out;
    }
    // Outlet events of one box.
    std::vector<Event> outputs_of(t_object *box) const
    {
        std::vector<Event> out;
        for (const Event &e : events)
            if (e.kind == ev_outlet && e.box == box)
                out.push_back(e);
        return out;
    }
};

inline EventLog &events()
{
    static EventLog log;
    return log;
}

// Empties the log before the step a test looks at.
inline void clear_log() { events().clear(); }

// Runs inside every outlet call, after it is logged (a test may change the
// box from "downstream"); empty to turn off. Set it while no other thread
// runs boxes; it is called on the thread that made the call.
inline std::function<void(const Event &)> &outlet_hook()
{
    static std::function<void(const Event &)> hook;
    return hook;
}

// Runs for every console line, after it is logged; as outlet_hook.
inline std::function<void(const Event &)> &console_hook()
{
    static std::function<void(const Event &)> hook;
    return hook;
}

namespace detail {

inline hostra::Host *&current_host()
{
    static hostra::Host *host = nullptr;
    return host;
}

// Whether events go into the log (a program that makes millions of outlet
// calls, or times its work, turns it off; the hooks still run).
inline bool &recording()
{
    static bool on = true;
    return on;
}

// Guards the log while the boxes run on several threads.
inline std::mutex &log_mutex()
{
    static std::mutex m;
    return m;
}

inline Event event(t_object *box, EventKind kind, std::string line)
{
    Event e;
    e.box = box;
    e.kind = kind;
    e.line = std::move(line);
    return e;
}

inline void record(Event e)
{
    if (!recording())
        return;
    std::lock_guard<std::mutex> guard(log_mutex());
    events().events.push_back(std::move(e));
}

inline hostra::Observer logging_observer()
{
    hostra::Observer obs;
    obs.modified = [](t_object *box) { record(event(box, ev_modified, "modified")); };
    obs.invalidate = [](t_object *box, t_symbol *layer) {
        std::string name = layer ? layer->s_name : "";
        Event e = event(box, ev_invalidate, "invalidate " + name);
        e.text = name;
        record(std::move(e));
    };
    obs.redraw = [](t_object *box) { record(event(box, ev_redraw, "redraw")); };
    obs.touch = [](t_object *box, t_symbol *attr) {
        std::string name = attr ? attr->s_name : "";
        Event e = event(box, ev_touch, "touch " + name);
        e.text = name;
        record(std::move(e));
    };
    obs.cursor = [](t_object *box, long c) {
        record(event(box, ev_cursor, "cursor " + std::to_string(c)));
    };
    obs.outlet = [](t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv) {
        Event e = event(box, ev_outlet, "");
        e.outlet = outlet;
        e.selector = sel ? sel->s_name : "";
        e.atoms.assign(argv, argv + argc);
        if (recording()) {
            e.line = "out " + std::to_string(outlet) + " " + e.selector;
            for (long i = 0; i < argc; i++)
                e.line += " " + atom_text(argv[i]);
            record(e);
        }
        if (outlet_hook())
            outlet_hook()(e);
    };
    obs.console = [](const char *kind, t_object *box, const std::string &text) {
        Event e = event(box, ev_console, "");
        e.console_kind = kind ? kind : "post";
        e.text = text;
        while (!e.text.empty() && e.text.back() == '\n')
            e.text.pop_back();
        e.line = e.console_kind + " " + e.text;
        if (e.console_kind == "error") {
            std::lock_guard<std::mutex> guard(log_mutex());
            events().run_errors.push_back(e.text);
        }
        record(e);
        if (console_hook())
            console_hook()(e);
    };
    return obs;
}

} // namespace detail

// The program's host record (NULL outside the run).
inline hostra::Host *module_host() { return detail::current_host(); }

struct ModuleOptions {
    // Runs after ext_main, and before the host quits.
    std::function<void()> after_setup;
    std::function<void()> before_teardown;
    // Fails the run when any console error was reported (a lock held across
    // an outlet call is reported this way by the checked mutex).
    bool expect_no_console_errors = false;
    // Keeps the event log; off, only the hooks and run_errors see events.
    bool record_events = true;
};

class ModuleEnvironment : public ::testing::Environment {
public:
    explicit ModuleEnvironment(ModuleOptions options) : options_(std::move(options)) {}
    void SetUp() override
    {
        hostra::Host *host = hostra::host_new();
        detail::current_host() = host;
        hostra::host_make_current(host);
        detail::recording() = options_.record_events;
        hostra::host_set_observer(host, detail::logging_observer());
        ext_main(nullptr);
        if (options_.after_setup)
            options_.after_setup();
    }
    void TearDown() override
    {
        if (options_.before_teardown)
            options_.before_teardown();
        if (options_.expect_no_console_errors) {
            EXPECT_EQ(events().run_errors, std::vector<std::string>()) << "console errors";
        }
        hostra::Host *host = detail::current_host();
        hostra::host_quit(host);
        hostra::host_free(host);
        detail::current_host() = nullptr;
    }

private:
    ModuleOptions options_;
};

// The one line each program's environment.cpp holds:
//   static auto *const environment = support::add_module_environment();
inline ::testing::Environment *add_module_environment(ModuleOptions options = {})
{
    return ::testing::AddGlobalTestEnvironment(new ModuleEnvironment(std::move(options)));
}

} // namespace support
