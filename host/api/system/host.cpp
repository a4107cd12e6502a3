// The host record: creation, the current host of each thread, the observer
// and the event reports that go through it.
#include "api/system/host_record.h"
#include "api/objects/object_records.h"

#include <atomic>

namespace hostra {

namespace {

// The host of the calling thread, set by host_make_current.
thread_local Host *thread_host = nullptr;
// The host most recently made current on any thread: threads that never
// chose one (worker threads of a test) report to it.
std::atomic<Host *> last_current_host{nullptr};

// The host used before any host_new; never freed, so the C interface works
// at any time.
Host *default_host()
{
    static Host *h = new Host();
    return h;
}

} // namespace

Host *host_new() { return new Host(); }

void host_free(Host *h)
{
    if (!h || h == default_host())
        return;
    if (thread_host == h)
        thread_host = nullptr;
    Host *expected = h;
    last_current_host.compare_exchange_strong(expected, nullptr);
    delete h;
}

void host_make_current(Host *h)
{
    thread_host = h;
    last_current_host.store(h);
}

Host *host_current()
{
    if (thread_host)
        return thread_host;
    if (Host *h = last_current_host.load())
        return h;
    return default_host();
}

Host &current() { return *host_current(); }

void host_set_observer(Host *h, Observer obs)
{
    if (h)
        h->observer = std::move(obs);
}

std::vector<t_class *> host_classes(Host *h)
{
    return h ? h->class_order : std::vector<t_class *>{};
}

void host_quit(Host *h)
{
    if (!h || h->quit_done)
        return;
    h->quit_done = true;
    // By index, without the lock while a task runs: a task may install
    // another, which then runs too.
    for (size_t i = 0;; ++i) {
        std::pair<method, void *> entry;
        {
            std::lock_guard<std::mutex> lock(h->quit_mutex);
            if (i >= h->quit_tasks.size())
                break;
            entry = h->quit_tasks[i];
        }
        hostra::fn_cast<void (*)(void *)>(entry.first)(entry.second);
    }
}

void report_console(const char *kind, t_object *box, const std::string &text)
{
    count_console_report();
    if (auto &f = current().observer.console)
        f(kind, box, text);
}

void report_outlet(t_object *box, long outlet, t_symbol *sel, long argc, const t_atom *argv)
{
    if (auto &f = current().observer.outlet)
        f(box, outlet, sel, argc, argv);
}

void report_modified(t_object *box)
{
    if (auto &f = current().observer.modified)
        f(box);
}

void report_invalidate(t_object *box, t_symbol *layer)
{
    if (auto &f = current().observer.invalidate)
        f(box, layer);
}

void report_redraw(t_object *box)
{
    if (auto &f = current().observer.redraw)
        f(box);
}

void report_cursor(t_object *box, long cursor)
{
    if (auto &f = current().observer.cursor)
        f(box, cursor);
}

void report_touch(t_object *box, t_symbol *attr)
{
    if (auto &f = current().observer.touch)
        f(box, attr);
}

void report_layer_start(t_object *box, t_symbol *layer)
{
    if (auto &f = current().observer.layer_start)
        f(box, layer);
}

} // namespace hostra
