// Putting a finished temporary file in place of another: the target is
// replaced whole, also when it exists (which a plain rename refuses on
// Windows). Any thread; for the file writers of host/app.
#pragma once

#include <string>

namespace hostra::app {

// Moves the file at from to path, replacing path's file. False when it
// could not (from is then left where it was).
bool replace_file(const std::string &from, const std::string &path);

} // namespace hostra::app
