// The window's tabs and its event loop.
#ifdef HOSTRA_WINDOW

#include "patcher_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>

namespace hostra::tool {

PatcherWindow::PatcherWindow(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
                             const WindowOptions &options)
    : host_(host), runner_(runner), log_(log), notes_(notes), options_(options)
{
}

PatcherWindow::~PatcherWindow()
{
    // The help tabs' runners go with their boxes; the first runner prints
    // as before and nothing points at the tabs.
    tabs_.clear();
    host_set_observer(host_, runner_.printing_observer());
    platform_.reset();
}

std::unique_ptr<PatcherWindow::Tab> PatcherWindow::make_tab(app::Runner &runner, ConsoleLog &log,
                                                            std::ostream &notes,
                                                            const WindowOptions &options)
{
    auto tab = std::make_unique<Tab>();
    tab->patcher = std::make_unique<Patcher>(host_, runner, log, notes, options, platform_.get(),
                                             width_, height_);
    tab->patcher->share_clipboard(&clipboard_);
    tab->patcher->open_help_tab = [this](const std::string &path, std::string *error) {
        return open_help(path, error);
    };
    tab->patcher->set_replaying(replaying_);
    return tab;
}

// The window's first size: room for every box of the patch with a margin,
// within bounds, and the strip below.
static void size_for_patch(const app::Patch &patch, int *w, int *h)
{
    double right = 0, bottom = 0;
    for (const auto &box : patch.boxes()) {
        t_rect r = box_get_rect(box->object);
        right = std::max(right, r.x + r.width);
        bottom = std::max(bottom, r.y + r.height);
    }
    *w = std::clamp(static_cast<int>(std::ceil(right)) + 20, 480, 1600);
    *h = std::clamp(static_cast<int>(std::ceil(bottom)) + 20, 160, 1000) +
         static_cast<int>(strip_height);
}

bool PatcherWindow::open(std::string *error)
{
    int w = 0, h = 0;
    size_for_patch(runner_.patch(), &w, &h);
    if (!open_platform(&w, &h, error))
        return false;
    width_ = w;
    height_ = h;
    open_first_tab();
    return true;
}

// Opens the system's window of *w by *h and sets *w, *h to the size it
// draws at; without a display, draws off screen when only a screenshot is
// asked for (only a screenshot may be made without one).
bool PatcherWindow::open_platform(int *w, int *h, std::string *error)
{
    std::string why;
    if (!platform_has_display(&why)) {
        if (options_.screenshot_path.empty()) {
            *error = "cannot open a window: " + why + "; only --screenshot works without one";
            return false;
        }
        offscreen_ = true;
        return true;
    }
    platform_ = platform_open("hostra", *w, *h, options_.replay, error);
    if (!platform_)
        return false;
    platform_->drawable_size(w, h);
    return true;
}

// The tab of the patch the window was opened with, started and shown.
void PatcherWindow::open_first_tab()
{
    auto first = make_tab(runner_, log_, notes_, options_);
    first->source = options_.source;
    tabs_.push_back(std::move(first));
    active().start();
    install_observer();
    update_tabs();
}

// Each report of the host goes to the tab whose patch holds the box (a
// report without a box, or of a box no tab holds, to the shown tab).
void PatcherWindow::install_observer()
{
    struct Routes {
        std::vector<std::pair<Patcher *, Observer>> tabs;
        size_t active = 0;
        const Observer &of(t_object *box) const
        {
            if (box)
                for (const auto &[patcher, obs] : tabs)
                    if (patcher->runner().patch().find_object(box))
                        return obs;
            return tabs[std::min(active, tabs.size() - 1)].second;
        }
    };
    auto routes = std::make_shared<Routes>();
    for (const auto &tab : tabs_)
        routes->tabs.emplace_back(tab->patcher.get(),
                                  tab->patcher->make_observer(tab->patcher->printing_observer()));
    routes->active = active_;
    if (routes->tabs.empty()) {
        host_set_observer(host_, runner_.printing_observer());
        return;
    }
    Observer obs;
    obs.outlet = [routes](t_object *box, long outlet, t_symbol *sel, long argc,
                          const t_atom *argv) {
        if (const auto &o = routes->of(box).outlet)
            o(box, outlet, sel, argc, argv);
    };
    obs.console = [routes](const char *kind, t_object *box, const std::string &text) {
        if (const auto &o = routes->of(box).console)
            o(kind, box, text);
    };
    obs.modified = [routes](t_object *box) {
        if (const auto &o = routes->of(box).modified)
            o(box);
    };
    obs.invalidate = [routes](t_object *box, t_symbol *layer) {
        if (const auto &o = routes->of(box).invalidate)
            o(box, layer);
    };
    obs.redraw = [routes](t_object *box) {
        if (const auto &o = routes->of(box).redraw)
            o(box);
    };
    obs.cursor = [routes](t_object *box, long shape) {
        if (const auto &o = routes->of(box).cursor)
            o(box, shape);
    };
    obs.touch = [routes](t_object *box, t_symbol *attr) {
        if (const auto &o = routes->of(box).touch)
            o(box, attr);
    };
    obs.layer_start = [routes](t_object *box, t_symbol *layer) {
        if (const auto &o = routes->of(box).layer_start)
            o(box, layer);
    };
    host_set_observer(host_, obs);
}

// The strip's tab list ("tabs: [1 demo.json *]  2 envel-help.json (untitled)")
// and the title's ending, when there is more than one tab.
void PatcherWindow::update_tabs()
{
    std::string strip, suffix;
    if (tabs_.size() > 1) {
        strip = "tabs:";
        for (size_t i = 0; i < tabs_.size(); i++) {
            Patcher &p = *tabs_[i]->patcher;
            std::string name =
                std::to_string(i + 1) + " " + p.patch_label() + (p.modified() ? " *" : "");
            strip += i == active_ ? "  [" + name + "]" : "  " + name;
        }
        suffix =
            " (tab " + std::to_string(active_ + 1) + " of " + std::to_string(tabs_.size()) + ")";
    }
    for (auto &tab : tabs_)
        tab->patcher->set_tabs(strip, suffix);
}

void PatcherWindow::activate(size_t index)
{
    if (index >= tabs_.size())
        return;
    active().end_gesture();
    active_ = index;
    Event size;
    size.kind = Event::Kind::resize;
    size.x = width_;
    size.y = height_;
    active().handle(size);
    active().mark_all_dirty();
    install_observer();
    update_tabs();
}

// A help patch opens in a tab of its own, untitled (a save asks for a
// path); one open already is shown.
bool PatcherWindow::open_help(const std::string &path, std::string *error)
{
    for (size_t i = 0; i < tabs_.size(); i++)
        if (tabs_[i]->source == path && i != 0) {
            activate(i);
            return true;
        }
    auto log = std::make_unique<ConsoleLog>();
    auto out_buf = std::make_unique<ConsoleStreamBuf>(*log, std::cout, false);
    auto err_buf = std::make_unique<ConsoleStreamBuf>(*log, std::cerr, true);
    auto out = std::make_unique<std::ostream>(out_buf.get());
    auto err = std::make_unique<std::ostream>(err_buf.get());
    auto runner = std::make_unique<app::Runner>(host_, *out, *err);
    int status = runner->load_patch(path);
    if (status != app::run_ok) {
        runner.reset();
        install_observer();
        *error = "it does not load (its console says why)";
        for (const ConsoleLine &line : log->lines())
            *error = line.text;
        return false;
    }
    auto options = std::make_unique<WindowOptions>();
    options->source = path; // untitled: save_path stays empty
    auto tab = make_tab(*runner, *log, *out, *options);
    tab->source = path;
    tab->log = std::move(log);
    tab->out_buf = std::move(out_buf);
    tab->err_buf = std::move(err_buf);
    tab->out = std::move(out);
    tab->err = std::move(err);
    tab->runner = std::move(runner);
    tab->options = std::move(options);
    tab->patcher->start();
    notes_ << "window: opened help patch " << path << " in tab " << tabs_.size() + 1 << '\n';
    notes_.flush();
    tabs_.push_back(std::move(tab));
    activate(tabs_.size() - 1);
    return true;
}

// Ctrl+Tab (Shift: back), Ctrl+1..9, Ctrl+W, Ctrl+Q and closing the window
// belong to the window; true when the event was one of them.
bool PatcherWindow::tab_key(const Event &e)
{
    if (e.kind == Event::Kind::close) {
        closing_all_ = true;
        active().request_quit();
        return true;
    }
    if (e.kind != Event::Kind::key || !(e.mods & (eCommandKey | eControlKey)))
        return false;
    if (active().asking_to_close())
        return false; // the prompt answers first
    if (e.key == 'q') {
        closing_all_ = true;
        active().request_quit();
        return true;
    }
    if (e.key == 'w') {
        closing_all_ = false;
        active().request_quit();
        return true;
    }
    if (e.key == key_tab && tabs_.size() > 1) {
        size_t n = tabs_.size();
        activate((e.mods & eShiftKey) ? (active_ + n - 1) % n : (active_ + 1) % n);
        return true;
    }
    if (e.key >= '1' && e.key <= '9') {
        size_t index = static_cast<size_t>(e.key - '1');
        if (index < tabs_.size())
            activate(index);
        return true;
    }
    return false;
}

void PatcherWindow::route(const Event &e)
{
    if (!tab_key(e))
        active().handle(e);
    after_event();
}

// A tab that closed goes (the last one stays for the screenshot and the
// window quits); while closing all, the next tab is asked; a cancelled
// prompt stops that.
void PatcherWindow::after_event()
{
    while (active().closed()) {
        if (tabs_.size() == 1) {
            quit_ = true;
            return;
        }
        auto gone = std::move(tabs_[active_]);
        tabs_.erase(tabs_.begin() + static_cast<long>(active_));
        // Its boxes report to their own runner while they go, the others to
        // their tabs.
        if (gone->runner)
            host_set_observer(host_, gone->runner->printing_observer());
        else
            install_observer();
        gone.reset();
        active_ = std::min(active_, tabs_.size() - 1);
        install_observer();
        if (closing_all_) {
            // A modified tab is shown to be asked about.
            for (size_t i = 0; i < tabs_.size(); i++)
                if (tabs_[i]->patcher->modified()) {
                    active_ = i;
                    break;
                }
        }
        activate(active_);
        if (closing_all_)
            active().request_quit();
    }
    if (closing_all_ && !active().asking_to_close())
        closing_all_ = false;
    update_tabs();
}

// Waits up to timeout_ms for the system's events and handles them, then
// shows a new frame when something changed. During a replay the system's
// input is dropped, so that the real pointer (wherever it is) cannot
// interfere; what the window needs to show itself still counts.
void PatcherWindow::drain_events(int timeout_ms)
{
    platform_reap();
    // Outside a replay the host's clock runs in real time: the loop wakes
    // when the next clock falls due and moves the host's time on.
    if (real_time_) {
        double due = 0;
        if (hostra::host_clock_next_due(host_, &due))
            timeout_ms = std::clamp(static_cast<int>(std::ceil(due)), 0, timeout_ms);
    }
    if (platform_)
        platform_->poll(timeout_ms, [this](const Event &e) {
            if (e.kind == Event::Kind::resize) {
                width_ = e.x > 0 ? static_cast<int>(e.x) : 0;
                height_ = e.y > 0 ? static_cast<int>(e.y) : 0;
            }
            if (!replaying_)
                route(e);
            else if (e.kind == Event::Kind::expose)
                active().mark_all_dirty();
        });
    if (real_time_) {
        auto now = std::chrono::steady_clock::now();
        double elapsed = std::chrono::duration<double, std::milli>(now - clock_mark_).count();
        clock_mark_ = now;
        hostra::host_clock_advance(host_, elapsed);
    }
    if (active().refresh() && platform_)
        active().render(nullptr);
}

int PatcherWindow::run()
{
    if (options_.replay || offscreen_) {
        // A replay is a test or a demonstration: it closes at its end
        // without asking, unsaved edits or not.
        replaying_ = true;
        for (auto &tab : tabs_)
            tab->patcher->set_replaying(true);
        drain_events(0);
        for (const ReplayEvent &event : options_.events) {
            if (quit_)
                break;
            std::string error;
            bool tab_event = false;
            if (event.kind == ReplayEvent::Kind::key || event.kind == ReplayEvent::Kind::close) {
                Event e;
                e.kind =
                    event.kind == ReplayEvent::Kind::close ? Event::Kind::close : Event::Kind::key;
                e.key = key_from_name(event.text);
                e.mods = event.mods;
                tab_event = tab_key(e);
            }
            if (!tab_event && !active().play(event, &error)) {
                std::cerr << "hostra: replay line " << event.line << ": " << error << '\n';
                active().end_gesture();
                return 2;
            }
            if (event.kind == ReplayEvent::Kind::resize) {
                width_ = static_cast<int>(std::max(0.0, std::round(event.x)));
                height_ = static_cast<int>(std::max(0.0, std::round(event.y)));
            }
            after_event();
            drain_events(0);
        }
        replaying_ = false;
        for (auto &tab : tabs_) {
            tab->patcher->set_replaying(false);
            tab->patcher->end_gesture();
        }
        drain_events(0);
        if (!options_.screenshot_path.empty())
            return active().write_screenshot(options_.screenshot_path) ? 0 : 1;
        return 0;
    }
    // A replay's time passes only by its wait events; a user's in real time.
    real_time_ = true;
    clock_mark_ = std::chrono::steady_clock::now();
    while (!quit_)
        drain_events(100);
    for (auto &tab : tabs_)
        tab->patcher->end_gesture();
    if (!options_.screenshot_path.empty())
        return active().write_screenshot(options_.screenshot_path) ? 0 : 1;
    return 0;
}

int window_run(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
               const WindowOptions &options)
{
    PatcherWindow window(host, runner, log, notes, options);
    std::string error;
    if (!window.open(&error)) {
        std::cerr << "hostra: " << error << '\n';
        return 1;
    }
    return window.run();
}

} // namespace hostra::tool

#endif
