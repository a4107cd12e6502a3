// The program-wide host record of test_perf; no event log, so the timed
// work is the module's alone.
#include "support/module_env.h"

static auto *const environment = [] {
    support::ModuleOptions options;
    options.record_events = false;
    return support::add_module_environment(options);
}();
