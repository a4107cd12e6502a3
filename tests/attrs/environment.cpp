// The program-wide host record of test_attrs.
#include "support/module_env.h"

static auto *const environment = support::add_module_environment();
