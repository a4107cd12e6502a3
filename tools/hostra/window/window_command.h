// `hostra window [PATCH.json] [SCRIPT.hostra] [--screenshot FILE.png]
// [--replay EVENTS] [--module-path DIR]`: loads the module, the patch and
// the script as `hostra run` would, then opens the interactive window.
// Called by main(); main thread only.
#pragma once

namespace hostra::tool {

// argv holds the words after "window". Returns the exit status: 0 ok,
// 1 a failure (bad patch file, no window), 2 a bad
// script, replay file or command line.
int window_command(int argc, char **argv);

} // namespace hostra::tool
