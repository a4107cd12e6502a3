// The window's keys and mouse actions as the shortcut list (F1) shows them.
// Constant data; any thread.
#pragma once

#include <vector>

namespace hostra::tool {

struct Shortcut {
    const char *keys;
    const char *action;
};

const std::vector<Shortcut> &window_shortcuts();

} // namespace hostra::tool
