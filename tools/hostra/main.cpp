// The hostra command: `hostra run SCRIPT [--module-path DIR] [--patch FILE]
// [--trace FILE]` runs a script against the loaded envel module (--trace
// writes the host's drawing trace of the whole run into FILE, one call a
// line, for comparing platforms); `hostra info` lists the
// module's classes (`--markdown`: the reference page). Exit status 0 ok,
// 2 script error or unknown command, 1 anything else.
#include "module_loader.h"
#include "reference_markdown.h"
#if defined(HOSTRA_WINDOW)
#include "window/window_command.h"
#endif

#include "app/runner.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

void usage(std::ostream &out)
{
    out << "usage: hostra run SCRIPT.hostra [--module-path DIR] [--patch PATCH.json]"
           " [--trace FILE]\n"
           "       hostra info [--markdown] [--module-path DIR]\n"
           "       hostra window [PATCH.json] [SCRIPT.hostra] [--screenshot FILE.png]"
           " [--replay EVENTS] [--module-path DIR]\n"
           "       hostra --help | --version\n"
           "SCRIPT \"-\" reads the script from standard input.\n";
}

bool is_command(const std::string &word)
{
    return word == "run" || word == "info" || word == "window";
}

// --help and --version answer before anything loads; an unknown command is a
// usage error. -1 when the arguments are for a command to run.
int answer_without_running(int argc, char **argv)
{
    for (int i = 1; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage(std::cout);
            return 0;
        }
        if (arg == "--version" && i == 1) {
            std::cout << "hostra " << HOSTRA_VERSION << '\n';
            return 0;
        }
    }
    if (argc >= 2 && !is_command(argv[1])) {
        std::cerr << "hostra: unknown command " << argv[1] << '\n';
        usage(std::cerr);
        return 2;
    }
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

bool parse(int argc, char **argv, Options *o)
{
    if (argc < 2)
        return false;
    o->command = argv[1];
    for (int i = 2; i < argc; i++) {
        std::string arg = argv[i];
        if (arg == "--markdown")
            o->markdown = true;
        else if ((arg == "--module-path" || arg == "--patch") && i + 1 < argc)
            (arg == "--patch" ? o->patch : o->module_dir) = argv[++i];
        else if (arg == "--trace" && i + 1 < argc)
            o->trace = argv[++i];
        else if (o->script.empty() && (arg == "-" || arg.rfind("--", 0) != 0))
            o->script = arg;
        else
            return false;
    }
    if (o->command == "run")
        return !o->script.empty() && !o->markdown;
    return o->command == "info" && o->script.empty() && o->patch.empty() && o->trace.empty();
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
    // A folder opens as a stream that reads as empty: refuse it rather
    // than report a script that ran to its end.
    std::error_code ec;
    std::ifstream in(o.script);
    if (!in || std::filesystem::is_directory(o.script, ec)) {
        std::cerr << "hostra: cannot open " << o.script << '\n';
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
    if (!hostra::tool::load_module(dir, &error)) {
        std::cout.flush();
        std::cerr << "hostra: " << error << '\n';
        return run_failed;
    }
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
    if (argc >= 2 && std::string(argv[1]) == "window") {
#if defined(HOSTRA_WINDOW)
        return hostra::tool::window_command(argc - 2, argv + 2);
#else
        std::cerr << "hostra: this hostra was built without the window: it has no "
                  << HOSTRA_WINDOW_LACKS << "\n";
        return 1;
#endif
    }
    Options options;
    if (!parse(argc, argv, &options)) {
        usage(std::cerr);
        return 1;
    }
    hostra::Host *host = hostra::host_new();
    hostra::host_make_current(host);
    int status = run(options, host);
    hostra::host_free(host);
    return status;
}
