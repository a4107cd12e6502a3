// Test environment of the host app tests: the shared module environment,
// one host record current for the whole program with the module's classes
// registered once. Main thread.
#pragma once

#include "support/module_env.h"

namespace app_test {

inline hostra::Host *host() { return support::module_host(); }

} // namespace app_test
