// Opening a script file for `hostra run` and `hostra window`: the stream,
// or the system's reason in the words patch loads use. Main thread.
#pragma once

#include <fstream>
#include <string>

namespace hostra::tool {

// Opens path into *in; false with *why when it cannot be read as a script
// (a folder opens as a stream that reads as empty, so it is refused too).
bool open_script(const std::string &path, std::ifstream *in, std::string *why);

} // namespace hostra::tool
