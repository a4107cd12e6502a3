// Registers the one host record of this test program.
#include "paint_env.h"

static ::testing::Environment *const host_environment =
    ::testing::AddGlobalTestEnvironment(new paint_test::HostEnvironment);
