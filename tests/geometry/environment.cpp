// Registers the one host record of this test program.
#include "geometry_env.h"

static ::testing::Environment *const host_environment =
    ::testing::AddGlobalTestEnvironment(new geometry_test::HostEnvironment);
