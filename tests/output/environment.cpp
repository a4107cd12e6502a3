// The program-wide host record of test_output; any console error in the run
// fails it.
#include "support/module_env.h"

static auto *const environment = [] {
    support::ModuleOptions options;
    options.expect_no_console_errors = true;
    return support::add_module_environment(options);
}();
