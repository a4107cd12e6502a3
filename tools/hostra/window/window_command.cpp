// The `window` command: options, the host record, module, patch and script,
// then the window itself (window_run, patcher.cpp).
#include "window_command.h"

#include "../module_loader.h"
#include "../script_file.h"
#include "window.h"

#include "app/runner.h"

#include <fstream>
#include <iostream>

namespace hostra::tool {
namespace {

struct Options {
    std::string patch, script, replay, screenshot, module_dir;
};

bool ends_with(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Reads the words after "window"; false with *what naming the mistake.
bool parse(int argc, char **argv, Options *o, std::string *what)
{
    for (int i = 0; i < argc; i++) {
        std::string arg = argv[i];
        std::string *value = arg == "--replay"        ? &o->replay
                             : arg == "--screenshot"  ? &o->screenshot
                             : arg == "--module-path" ? &o->module_dir
                                                      : nullptr;
        if (value) {
            if (i + 1 >= argc) {
                *what = arg + " needs " +
                        (arg == "--replay"       ? "an events file"
                         : arg == "--screenshot" ? "a picture file (FILE.png)"
                                                 : "a folder");
                return false;
            }
            *value = argv[++i];
        } else if (arg.rfind("--", 0) == 0) {
            *what = "unknown option " + arg + " for window";
            return false;
        } else if (ends_with(arg, ".json") && o->patch.empty() && o->script.empty()) {
            o->patch = arg;
        } else if (o->script.empty()) {
            o->script = arg;
        } else {
            *what = "window takes one patch and one script, got another: " + arg;
            return false;
        }
    }
    return true;
}

// Ctrl+S writes the patch file it was opened from, or patch.json for an
// empty window. A script's patch and a help patch are untitled (""): the
// first save asks for a path, so neither the script nor the shipped help
// file is written over.
std::string save_path(const Options &o)
{
    if (!o.patch.empty())
        return ends_with(o.patch, "-help.json") ? "" : o.patch;
    if (o.script.empty())
        return "patch.json";
    return "";
}

int run_with_host(const Options &o, Host *host)
{
    WindowOptions window;
    if (!o.replay.empty()) {
        std::string error;
        if (!replay_read(o.replay, &window.events, &error)) {
            std::cerr << "hostra: " << error << '\n';
            return 2;
        }
        window.replay = true;
    }
    window.screenshot_path = o.screenshot;
    window.save_path = save_path(o);
    window.source = o.patch.empty() ? o.script : o.patch;

    ConsoleLog log;
    ConsoleStreamBuf out_buf(log, std::cout, false), err_buf(log, std::cerr, true);
    std::ostream out(&out_buf), err(&err_buf);
    app::Runner runner(host, out, err);
    std::string error;
    std::string dir = o.module_dir.empty() ? executable_dir() : o.module_dir;
    if (!load_module(dir, &error)) {
        std::cerr << "hostra: " << error << '\n';
        return 1;
    }
    if (!o.patch.empty()) {
        // A patch that does not load opens no window, so nothing can be
        // saved over the file.
        int status = runner.load_patch(o.patch);
        if (status != app::run_ok)
            return status;
    }
    if (!o.script.empty()) {
        std::ifstream in;
        std::string why;
        if (!open_script(o.script, &in, &why)) {
            std::cerr << "hostra: cannot open " << o.script << ": " << why << '\n';
            return 1;
        }
        int status = runner.run(in, o.script);
        if (status != app::run_ok)
            return status;
    }
#ifdef HOSTRA_WINDOW
    int status = window_run(host, runner, log, out, window);
#else
    (void)window;
    std::cerr << "hostra: this hostra was built without the window\n";
    int status = 1;
#endif
    runner.clear();
    host_quit(host);
    return status;
}

} // namespace

int window_command(int argc, char **argv)
{
    Options options;
    std::string what;
    if (!parse(argc, argv, &options, &what)) {
        std::cerr << "hostra: " << what << "\n";
        std::cerr << "usage: hostra window [PATCH.json] [SCRIPT.hostra] [--screenshot FILE.png]\n"
                     "                     [--replay EVENTS] [--module-path DIR]\n";
        return 2;
    }
    Host *host = host_new();
    host_make_current(host);
    int status = run_with_host(options, host);
    host_free(host);
    return status;
}

} // namespace hostra::tool
