// The hostra command itself, run as a process: what it does with a script
// argument that is not a readable script file, its usage answers, and the
// script name that errors carry.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>

namespace {

int hostra_status(const std::string &arguments)
{
    std::string command =
        std::string("\"") + ENVEL_BIN_DIR + "/hostra\" " + arguments + " >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

std::string read_file(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct Outcome {
    int status;
    std::string out, err;
};

// Runs hostra with the arguments inside folder `dir`, keeping what it prints.
Outcome hostra_in(const std::filesystem::path &dir, const std::string &arguments)
{
    std::string command = "cd \"" + dir.string() + "\" && \"" + ENVEL_BIN_DIR + "/hostra\" " +
                          arguments + " >out.txt 2>err.txt";
    int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, read_file(dir / "out.txt"),
            read_file(dir / "err.txt")};
}

std::filesystem::path fresh_dir(const std::string &name)
{
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("hostra-command-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

} // namespace

TEST(HostraCommand, AScriptThatCannotBeReadIsAFailureNotAnEmptyRun)
{
    // A folder opens as a stream that reads as empty.
    EXPECT_EQ(hostra_status(std::string("run \"") + ENVEL_SOURCE_DIR + "/tests\""), 1);
    EXPECT_EQ(hostra_status("run /nonexistent/script.hostra"), 1);
    EXPECT_EQ(hostra_status("run - </dev/null"), 0);
}

// Asking for help is an answer on stdout, not an error; a command the runner
// does not have is a usage error that names it.
TEST(HostraCommand, HelpAndVersionAnswerOnStdoutAndAnUnknownCommandIsNamed)
{
    std::filesystem::path dir = fresh_dir("usage");
    struct Case {
        const char *arguments;
        int status;
        const char *out_starts; // "" for nothing on stdout
        const char *err_starts; // "" for nothing on stderr
    } cases[] = {
        {"--help", 0, "usage: hostra run", ""},
        {"-h", 0, "usage: hostra run", ""},
        {"run --help", 0, "usage: hostra run", ""},
        {"window --help", 0, "usage: hostra run", ""},
        {"window -h", 0, "usage: hostra run", ""},
        {"--version", 0, "hostra 0.", ""},
        {"frobnicate", 2, "", "hostra: unknown command frobnicate\nusage: hostra run"},
        {"--verbose", 2, "", "hostra: unknown command --verbose\n"},
        {"", 2, "", "usage: hostra run"},
    };
    for (const Case &c : cases) {
        Outcome o = hostra_in(dir, c.arguments);
        EXPECT_EQ(o.status, c.status) << c.arguments;
        EXPECT_EQ(o.out.rfind(c.out_starts, 0), 0u) << c.arguments << ": " << o.out;
        EXPECT_EQ(o.err.rfind(c.err_starts, 0), 0u) << c.arguments << ": " << o.err;
        if (!*c.out_starts) {
            EXPECT_EQ(o.out, "") << c.arguments;
        }
        if (!*c.err_starts) {
            EXPECT_EQ(o.err, "") << c.arguments;
        }
    }
    std::filesystem::remove_all(dir);
}

// A wrong command line names what is wrong in one line, then the usage, and
// exits with 2 whichever command it was for.
TEST(HostraCommand, AWrongCommandLineSaysWhatIsWrong)
{
    std::filesystem::path dir = fresh_dir("wrong");
    std::ofstream(dir / "x.hostra") << "new e envel\n";
    struct Case {
        const char *arguments;
        const char *first_line;
    } cases[] = {
        {"run", "hostra: run needs a script (SCRIPT.hostra, or - for standard input)"},
        {"run --patch", "hostra: --patch needs a file"},
        {"run x.hostra --patch", "hostra: --patch needs a file"},
        {"run x.hostra y.hostra", "hostra: run takes one script, got a second: y.hostra"},
        {"run x.hostra --trace", "hostra: --trace needs a file"},
        {"run x.hostra --module-path", "hostra: --module-path needs a folder"},
        {"run x.hostra --markdown", "hostra: --markdown is an option of info, not of run"},
        {"run x.hostra --bogus", "hostra: unknown option --bogus for run"},
        {"info --bogus", "hostra: unknown option --bogus for info"},
        {"info x.hostra", "hostra: info takes no script, got x.hostra"},
        {"info --patch p.json", "hostra: --patch is an option of run, not of info"},
        {"frobnicate", "hostra: unknown command frobnicate"},
    };
    for (const Case &c : cases) {
        Outcome o = hostra_in(dir, c.arguments);
        EXPECT_EQ(o.status, 2) << c.arguments;
        EXPECT_EQ(o.out, "") << c.arguments;
        EXPECT_EQ(o.err.rfind(std::string(c.first_line) + "\nusage: hostra run", 0), 0u)
            << c.arguments << ": " << o.err;
    }
    std::filesystem::remove_all(dir);
}

// A script that cannot be read is named with the system's reason.
TEST(HostraCommand, AnUnreadableScriptIsNamedWithTheReason)
{
    std::filesystem::path dir = fresh_dir("unreadable");
    std::filesystem::create_directories(dir / "folder.hostra");
    Outcome o = hostra_in(dir, "run nope.hostra");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hostra: cannot open nope.hostra: No such file or directory\n");
    o = hostra_in(dir, "run folder.hostra");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hostra: cannot open folder.hostra: not a regular file (a folder)\n");
    std::filesystem::remove_all(dir);
}

// --help describes every command and option.
TEST(HostraCommand, HelpDescribesEachCommandAndOption)
{
    std::filesystem::path dir = fresh_dir("help");
    Outcome o = hostra_in(dir, "--help");
    EXPECT_EQ(o.status, 0);
    for (const char *line :
         {"\n  run      runs a script", "\n  info     lists the module's",
          "\n  --patch PATCH.json     run: ", "\n  --trace FILE           run: ",
          "\n  --markdown             info: ", "\n  --module-path DIR ", "\nExit status: "})
        EXPECT_NE(o.out.find(line), std::string::npos) << line;
    // A build without the window neither lists it nor offers its options,
    // and says what it lacks when asked for it.
    if (o.out.find("\n  window   opens") == std::string::npos) {
        EXPECT_EQ(o.out.find("window"), std::string::npos) << o.out;
        o = hostra_in(dir, "window");
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err.rfind("hostra: this hostra was built without the window: it has no ", 0),
                  0u)
            << o.err;
    }
    std::filesystem::remove_all(dir);
}

// Two scripts of the same name in different folders: each error names the
// script as it was given on the command line.
// --trace keeps the drawing calls of the whole run in a file (the Windows
// stage compares it with the Linux one); a trace that cannot be written
// fails the run, and info takes no trace.
TEST(HostraCommand, TraceWritesTheDrawingCallsOrFailsTheRun)
{
    std::filesystem::path dir = fresh_dir("trace");
    std::ofstream(dir / "x.hostra") << "new e envel\ne add 0 0\n";
    Outcome o = hostra_in(dir, "run x.hostra --trace t.txt");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(read_file(dir / "t.txt").find("layer_invalidate point_layer\n"), std::string::npos);

    o = hostra_in(dir, "run x.hostra --trace missing/t.txt");
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "hostra: cannot write the trace to missing/t.txt\n");
    EXPECT_EQ(hostra_in(dir, "info --trace t.txt").status, 2);
    std::filesystem::remove_all(dir);
}

TEST(HostraCommand, AScriptErrorNamesTheScriptAsGiven)
{
    std::filesystem::path dir = fresh_dir("names");
    std::filesystem::create_directories(dir / "bad");
    std::filesystem::create_directories(dir / "good");
    std::ofstream(dir / "bad" / "x.hostra") << "frob 1\n";
    std::ofstream(dir / "good" / "x.hostra") << "new e envel\nconnect e 7 e\n";
    struct Case {
        const char *arguments;
        const char *err;
    } cases[] = {
        {"run bad/x.hostra", "error bad/x.hostra:1: unknown command or box frob\n"},
        {"run good/x.hostra",
         "error good/x.hostra:2: bad outlet number 7 for e (outlets 0 to 3)\n"},
        {"run ./bad/x.hostra", "error ./bad/x.hostra:1: unknown command or box frob\n"},
        {"run - < bad/x.hostra", "error stdin:1: unknown command or box frob\n"},
    };
    for (const Case &c : cases) {
        Outcome o = hostra_in(dir, c.arguments);
        EXPECT_EQ(o.status, 2) << c.arguments;
        EXPECT_EQ(o.err, c.err) << c.arguments;
    }
    std::filesystem::remove_all(dir);
}
#endif
