// Registers the one host record of this test program.
#include "output_env.h"

static ::testing::Environment *const host_environment =
    ::testing::AddGlobalTestEnvironment(new output_test::HostEnvironment);
