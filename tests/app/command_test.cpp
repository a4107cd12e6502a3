// The hostra command itself, run as a process: what it does with a script
// argument that is not a readable script file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <sys/wait.h>

namespace {

int hostra_status(const std::string &arguments)
{
    std::string command = std::string("\"") + ENVEL_BIN_DIR + "/hostra\" " + arguments +
                          " >/dev/null 2>&1";
    int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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
#endif
