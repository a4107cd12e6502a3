// The program-wide host record of test_paint.
#include "support/module_env.h"

static auto *const environment = support::add_module_environment();
