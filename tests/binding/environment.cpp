// The program-wide host record of test_binding.
#include "support/module_env.h"

static auto *const environment = support::add_module_environment();
