// The program-wide host record of test_geometry (points are host objects).
#include "support/module_env.h"

static auto *const environment = support::add_module_environment();
