// Named-receiver printers: a host object bound to a symbol that hands every
// message it gets to a print routine (the runner prints "SYMBOL: SEL ATOMS").
// Main thread only; the host record must be current.
#pragma once

#include <hostra/hostra.h>

#include <functional>
#include <string>

namespace hostra::app {

using ReceivePrinter =
    std::function<void(t_symbol *name, t_symbol *sel, long argc, const t_atom *argv)>;

// A new printer bound to `name` (hostra::symbol_bind) that calls `print` for
// each message. NULL when the object cannot be made. The printer class is
// registered in the current host on first use.
t_object *receiver_new(t_symbol *name, ReceivePrinter print);
// Unbinds and frees a printer made by receiver_new.
void receiver_free(t_object *receiver);

} // namespace hostra::app
