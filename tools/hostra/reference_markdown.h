// `hostra info --markdown`: the reference page of the loaded module, built
// from what it registered (classes, messages, attributes) and from a box of
// each box class (size, inlets and outlets with their assist texts).
// Main thread; the module is loaded and the host record is current.
#pragma once

#include "api/hostra_host.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace hostra::tool {

// Writes the whole page. The same module gives the same bytes. False when a
// registered message has no description (message_notes.h), each named in
// *missing as "CLASS MESSAGE"; the page is written all the same.
bool print_reference_markdown(std::ostream &out, std::vector<std::string> *missing);

} // namespace hostra::tool
