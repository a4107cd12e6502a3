// The window core's platform seam for benchmarks: no display, so the core
// draws offscreen and nothing is shown.
#include "window/platform.h"

namespace hostra::tool {

bool platform_has_display(std::string *why)
{
    *why = "no display (benchmark)";
    return false;
}

std::unique_ptr<PlatformWindow> platform_open(const std::string &, int, int, bool,
                                              std::string *error)
{
    *error = "cannot open a window: no display (benchmark)";
    return nullptr;
}

bool platform_spawn_self(const std::vector<std::string> &, std::string *error)
{
    *error = "no processes are started in a benchmark";
    return false;
}

void platform_reap() {}

} // namespace hostra::tool
