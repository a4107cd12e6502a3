// Registers the one host record of this test program.
#include "reliability_env.h"

static ::testing::Environment *const host_environment =
    ::testing::AddGlobalTestEnvironment(new reliability::HostEnvironment);
