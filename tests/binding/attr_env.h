// Test environment of the attribute tests: the shared module environment
// and its event log, boxes made from a box dictionary, and attribute values
// and properties read back. Main thread only.
#pragma once

#include "support/boxes.h"
#include "support/module_env.h"

#include <algorithm>
#include <string>
#include <vector>

namespace attrs {

using support::attr_numbers;
using support::attr_prop;
using support::box_new;
using support::events;
using support::float_atom;
using support::long_atom;
using support::send;
using support::sym_atom;
using Box = support::OwnedBox;

// Sets the attribute as the inspector would: every value a float.
inline t_err attr_set(t_object *box, const char *name, const std::vector<double> &values)
{
    return support::attr_set_atoms(box, name, support::float_atoms(values));
}

// A property read as one text: words joined by one space, numbers printed
// with %g, symbols by name.
inline std::string prop_text(t_object *box, const char *name, const char *prop)
{
    return support::words(attr_prop(box, name, prop));
}

// Console errors since the last clear of the event log.
inline std::vector<std::string> errors() { return events().console_texts("error"); }

// Change notices of all boxes since the last clear.
inline long modified_count() { return (long)events().all_lines(support::ev_modified).size(); }

// Layer names invalidated on box since the last clear, without repeats.
inline std::vector<std::string> layers_of(t_object *box)
{
    std::vector<std::string> out;
    for (const support::Event &e : events().events)
        if (e.kind == support::ev_invalidate && e.box == box &&
            std::find(out.begin(), out.end(), e.text) == out.end())
            out.push_back(e.text);
    return out;
}

} // namespace attrs
