// The program-wide host record of test_presets, with the patch boxes are
// made in.
#include "presets_env.h"

static auto *const environment = [] {
    support::ModuleOptions options;
    options.after_setup = [] { presets_test::patch_of_run() = new hostra::app::Patch(); };
    options.before_teardown = [] {
        delete presets_test::patch_of_run();
        presets_test::patch_of_run() = nullptr;
    };
    return support::add_module_environment(options);
}();
