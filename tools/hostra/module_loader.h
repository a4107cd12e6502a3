// Loading the envel module: open the shared library, find its exported
// ext_main and call it once. The library stays loaded for the life of the
// process. Main thread only; the host record must be current.
#pragma once

#include <string>

namespace hostra::tool {

// The module file name in a folder ("envel.so"; "envel.dll" on Windows).
std::string module_file(const std::string &dir);

// The folder that holds the running executable, or "." when unknown.
std::string executable_dir();

// Loads dir's module and calls its ext_main(NULL), then registers the
// host's own box classes (host/boxes), so every host start has both. False
// with *error set when the library cannot be opened or has no ext_main
// (nothing was called, nothing registered).
bool load_module(const std::string &dir, std::string *error);

} // namespace hostra::tool
