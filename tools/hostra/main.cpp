// The hostra command: `hostra run SCRIPT [--module-path DIR] [--patch FILE]
// [--trace FILE]` runs a script against the loaded envel module (--trace
// writes the host's drawing trace of the whole run into FILE, one call a
// line, for comparing platforms); `hostra info` lists the
// module's classes (`--markdown`: the reference page); `hostra window` opens
// the window, in a build that has it. Exit status 0 ok, 2 a script error or
// a wrong command line, 1 anything else.
#include "message_notes.h"
#include "module_loader.h"
#include "reference_markdown.h"
#include "script_file.h"
#if defined(HOSTRA_WINDOW)
#include "window/window_command.h"
#endif

#include "app/runner.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int usage_error = hostra::app::run_script_error;

void synopsis(std::ostream &out)
{
    out << "usage: hostra run SCRIPT.hostra [--patch PATCH.json] [--trace FILE]"
           " [--module-path DIR]\n"
           "       hostra info [--markdown] [--module-path DIR]\n"
#if defined(HOSTRA_WINDOW)
           "       hostra window [PATCH.json] [SCRIPT.hostra] [--screenshot FILE.png]"
           " [--replay EVENTS] [--module-path DIR]\n"
#endif
           "       hostra --help | --version\n";
}

void help(std::ostream &out)
{
    synopsis(out);
    out << "\n"
           "Commands:\n"
           "  run      runs a script against the envel module, printing every output, console\n"
           "           line and event of its boxes; SCRIPT \"-\" reads standard input\n"
           "  info     lists the module's classes with their messages and attributes\n"
#if defined(HOSTRA_WINDOW)
           "  window   opens a saved patch, a script, a patch then a script, or an empty\n"
           "           patch in a window, to play and edit with the mouse and keyboard\n"
#endif
           "\n"
           "Options:\n"
           "  --patch PATCH.json     run: loads a saved patch before the script\n"
           "  --trace FILE           run: writes the host's drawing calls of the run into\n"
           "                         FILE, one a line\n"
           "  --markdown             info: prints the reference page (docs/reference.md)\n"
#if defined(HOSTRA_WINDOW)
           "  --screenshot FILE.png  window: writes what the window shows as it closes\n"
           "  --replay EVENTS        window: plays the input events of the file EVENTS,\n"
           "                         then closes\n"
#endif
           "  --module-path DIR      loads the module from DIR (default: hostra's own folder)\n"
           "  --help, -h             prints this text\n"
           "  --version              prints hostra's version\n"
           "\n"
           "Exit status: 0 done; 1 a failure (a file that cannot be read or written, a box\n"
           "the host refuses); 2 a script error or a wrong command line.\n";
}

// One line naming what is wrong, then the usage; the exit status of a wrong
// command line.
int wrong_usage(const std::string &what)
{
    std::cerr << "hostra: " << what << '\n';
    synopsis(std::cerr);
    return usage_error;
}

bool is_command(const std::string &word)
{
    return word == "run" || word == "info" || word == "window";
}

// --help and --version answer before anything loads; no command or an
// unknown one is a usage error. -1 when the arguments are for a command to
// run.
int answer_without_running(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help(std::cout);
            return 0;
        }
        if (arg == "--version" && i == 1) {
            std::cout << "hostra " << HOSTRA_VERSION << '\n';
            return 0;
        }
    }
    if (argc < 2) {
        synopsis(std::cerr);
        return usage_error;
    }
    if (!is_command(argv[1]))
        return wrong_usage(std::string("unknown command ") + argv[1]);
    return -1;
}

struct Options {
    std::string command;
    std::string script;
    std::string module_dir;
    std::string patch;
    std::string trace;
    bool markdown = false;
};

// Reads the words after the command; false with *what naming the first
// thing wrong.
bool parse(int argc, char **argv, Options *o, std::string *what)
{
    o->command = argv[1];
    bool run = o->command == "run";
    for (int i = 2; i < argc; i++) {
        std::string arg = argv[i];
        bool takes_value = arg == "--module-path" || arg == "--patch" || arg == "--trace";
        if (takes_value && i + 1 >= argc) {
            *what = arg + " needs " + (arg == "--module-path" ? "a folder" : "a file");
            return false;
        }
        if (arg == "--module-path") {
            o->module_dir = argv[++i];
        } else if ((arg == "--patch" || arg == "--trace") && run) {
            (arg == "--patch" ? o->patch : o->trace) = argv[++i];
        } else if (arg == "--markdown" && !run) {
            o->markdown = true;
        } else if (arg == "--patch" || arg == "--trace" || arg == "--markdown") {
            *what = arg + " is an option of " + (run ? "info" : "run") + ", not of " + o->command;
            return false;
        } else if (arg.rfind("--", 0) == 0) {
            *what = "unknown option " + arg + " for " + o->command;
            return false;
        } else if (!run) {
            *what = "info takes no script, got " + arg;
            return false;
        } else if (!o->script.empty()) {
            *what = "run takes one script, got a second: " + arg;
            return false;
        } else {
            o->script = arg;
        }
    }
    if (run && o->script.empty()) {
        *what = "run needs a script (SCRIPT.hostra, or - for standard input)";
        return false;
    }
    return true;
}

// Loads the patch, if any, and runs the script; the run's exit status.
int run_script(const Options &o, hostra::app::Runner &runner)
{
    using namespace hostra::app;
    if (!o.patch.empty()) {
        int status = runner.load_patch(o.patch);
        if (status != run_ok)
            return status;
    }
    if (o.script == "-")
        return runner.run(std::cin, "-");
    std::ifstream in;
    std::string why;
    if (!hostra::tool::open_script(o.script, &in, &why)) {
        std::cerr << "hostra: cannot open " << o.script << ": " << why << '\n';
        return run_failed;
    }
    return runner.run(in, o.script);
}

// The drawing trace so far into path, one call a line.
bool write_trace(const std::string &path)
{
    std::ofstream out(path, std::ios::binary);
    for (const std::string &line : hostra::trace_take())
        out << line << '\n';
    out.flush();
    if (!out) {
        std::cerr << "hostra: cannot write the trace to " << path << '\n';
        return false;
    }
    return true;
}

int run(const Options &o, hostra::Host *host)
{
    using namespace hostra::app;
    Runner runner(host, std::cout, std::cerr);
    std::string error;
    std::string dir = o.module_dir.empty() ? hostra::tool::executable_dir() : o.module_dir;
    std::vector<t_class *> host_own = hostra::host_classes(host);
    if (!hostra::tool::load_module(dir, &error)) {
        std::cout.flush();
        std::cerr << "hostra: " << error << '\n';
        return run_failed;
    }
    // The reference page's argument names belong to the module's classes,
    // those that came with loading it.
    std::set<t_class *> module_classes;
    for (t_class *c : hostra::host_classes(host))
        if (std::find(host_own.begin(), host_own.end(), c) == host_own.end())
            module_classes.insert(c);
    runner.set_argument_names([module_classes](t_object *box, t_symbol *message) {
        const hostra::tool::MessageNote *note = hostra::tool::message_note(message->s_name);
        if (!note || !module_classes.count(object_class(box)))
            return std::string();
        return std::string(note->arguments);
    });
    if (o.command == "info") {
        if (o.markdown) {
            std::vector<std::string> missing;
            if (!hostra::tool::print_reference_markdown(std::cout, &missing)) {
                std::cout.flush();
                for (const std::string &m : missing)
                    std::cerr << "hostra: no description of the message " << m << '\n';
                return run_failed;
            }
        } else
            runner.print_info();
        return run_ok;
    }
    if (!o.trace.empty())
        hostra::trace_enable(true);
    int status = run_script(o, runner);
    if (!o.trace.empty()) {
        hostra::trace_enable(false);
        if (!write_trace(o.trace) && status == run_ok)
            status = run_failed;
    }
    runner.clear();
    hostra::host_quit(host);
    return status;
}

} // namespace

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Output lines end in "\n" on every system, so expected outputs compare
    // byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
#endif
    if (int status = answer_without_running(argc, argv); status >= 0)
        return status;
    if (std::string(argv[1]) == "window") {
#if defined(HOSTRA_WINDOW)
        return hostra::tool::window_command(argc - 2, argv + 2);
#else
        std::cerr << "hostra: this hostra was built without the window: it has no "
                  << HOSTRA_WINDOW_LACKS << "\n";
        return 1;
#endif
    }
    Options options;
    std::string what;
    if (!parse(argc, argv, &options, &what))
        return wrong_usage(what);
    hostra::Host *host = hostra::host_new();
    hostra::host_make_current(host);
    int status = run(options, host);
    hostra::host_free(host);
    return status;
}
