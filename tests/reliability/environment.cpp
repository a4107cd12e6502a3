// The program-wide host record of test_reliability.
#include "reliability_env.h"

static auto *const environment =
    support::add_module_environment(reliability::environment_options());
