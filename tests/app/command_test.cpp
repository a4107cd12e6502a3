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
    EXPECT_EQ(hostra_status("run"), 1);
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
        {"", 1, "", "usage: hostra run"},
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
    EXPECT_EQ(hostra_in(dir, "info --trace t.txt").status, 1);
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
        {"run good/x.hostra", "error good/x.hostra:2: bad outlet number 7 for e (it has 4)\n"},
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
