// The virtual display of the window test program, started once.
#include "window_harness.h"

static const auto *const environment =
    ::testing::AddGlobalTestEnvironment(new window_test::DisplayEnvironment);
