// `hostra info --markdown`: the reference page of the loaded module, built
// from what it registered (classes, messages, attributes) and from a box of
// each box class (size, inlets and outlets with their assist texts).
// Main thread; the module is loaded and the host record is current.
#pragma once

#include "api/hostra_host.h"

#include <iosfwd>

namespace hostra::tool {

// Writes the whole page. The same module gives the same bytes.
void print_reference_markdown(std::ostream &out);

} // namespace hostra::tool
