// Test environment of the host app tests: one host record, current for the
// whole program, with the module's classes registered once. Main thread.
#pragma once

#include "api/hostra_host.h"

namespace app_test {

hostra::Host *host();

} // namespace app_test
