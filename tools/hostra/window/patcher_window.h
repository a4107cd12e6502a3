// The window of `hostra window`: one platform window holding the patches
// as tabs (the one it was opened with, and the help patches opened from it),
// one shown at a time. It runs the event loop, gives the shown tab the
// input, switches tabs (Ctrl+Tab, Ctrl+1..9), closes one (Ctrl+W) or all
// (Ctrl+Q, closing the window) through each modified tab's save prompt, and
// routes the host's reports to the tab whose box made them. Main thread
// only.
#pragma once

#include "patcher.h"

#include <chrono>
#include <memory>
#include <vector>

namespace hostra::tool {

class PatcherWindow {
public:
    PatcherWindow(Host *host, app::Runner &runner, ConsoleLog &log, std::ostream &notes,
                  const WindowOptions &options);
    PatcherWindow(const PatcherWindow &) = delete;
    PatcherWindow &operator=(const PatcherWindow &) = delete;
    ~PatcherWindow();

    bool open(std::string *error);
    int run();

private:
    // A tab's patcher, and for a help patch the runner and console it owns
    // (the first tab's are the caller's).
    struct Tab {
        std::string source; // the file it was opened from
        std::unique_ptr<ConsoleLog> log;
        std::unique_ptr<ConsoleStreamBuf> out_buf, err_buf;
        std::unique_ptr<std::ostream> out, err;
        std::unique_ptr<app::Runner> runner;
        std::unique_ptr<WindowOptions> options;
        std::unique_ptr<Patcher> patcher;
    };

    Patcher &active() { return *tabs_[active_]->patcher; }
    std::unique_ptr<Tab> make_tab(app::Runner &runner, ConsoleLog &log, std::ostream &notes,
                                  const WindowOptions &options);
    bool open_platform(int *w, int *h, std::string *error);
    void open_first_tab();
    bool open_help(const std::string &path, std::string *error);
    void activate(size_t index);
    void install_observer();
    void update_tabs();
    void route(const Event &e);
    bool tab_key(const Event &e);
    void after_event();
    void drain_events(int timeout_ms);

    Host *host_;
    app::Runner &runner_;
    ConsoleLog &log_;
    std::ostream &notes_;
    const WindowOptions &options_;
    std::unique_ptr<PlatformWindow> platform_; // NULL offscreen
    bool offscreen_ = false;
    int width_ = 0, height_ = 0;
    bool replaying_ = false;
    bool quit_ = false;
    bool closing_all_ = false; // every tab is asked in turn
    std::vector<std::unique_ptr<Tab>> tabs_;
    size_t active_ = 0;
    std::string clipboard_;
    bool real_time_ = false; // the host's clock follows the real one
    std::chrono::steady_clock::time_point clock_mark_;
};

} // namespace hostra::tool
