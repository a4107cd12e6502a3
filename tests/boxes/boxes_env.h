// Test helpers of the host box tests: a script run through the runner on
// the program's host record, with its output. Main thread.
#pragma once

#include "app/runner.h"
#include "support/module_env.h"

#include <sstream>
#include <string>

namespace boxes_test {

struct ScriptRun {
    int status;
    std::string out, err;
};

inline ScriptRun run_script(const std::string &script)
{
    std::ostringstream out, err;
    int status;
    {
        hostra::app::Runner runner(support::module_host(), out, err);
        std::istringstream in(script);
        status = runner.run(in, "t.hostra");
    }
    return {status, out.str(), err.str()};
}

} // namespace boxes_test
