// Test environment of the attribute tests: one host record for the whole
// program with the module loaded once, an event recorder fed by the host's
// observer, and helpers to make boxes and read attribute properties.
// Main thread only.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"

#include <memory>
#include <string>
#include <vector>

namespace attrs {

// What the boxes did since the last reset.
struct Events {
    std::vector<std::pair<t_object *, std::string>> invalidated; // box, layer name
    std::vector<std::string> errors;                             // object_error texts
    int modified = 0;
    void reset() { *this = Events(); }
};

Events &events();

// A new box of class cls ("envel" or "nx.envel") whose box dictionary holds
// the given entries (name, then atoms). NULL when the host refuses.
struct DictEntry {
    const char *key;
    std::vector<t_atom> atoms;
};
t_object *box_new(const char *cls, const std::vector<DictEntry> &entries = {});

// Frees the box when a test leaves early on a failed assertion.
struct BoxFree {
    void operator()(t_object *box) const { object_free(box); }
};
using Box = std::unique_ptr<t_object, BoxFree>;

t_atom long_atom(t_atom_long v);
t_atom float_atom(double v);
t_atom sym_atom(const char *s);

// The attribute's value as numbers (symbols read as 0).
std::vector<double> attr_numbers(t_object *box, const char *name);
// Sets the attribute as the inspector would.
t_err attr_set(t_object *box, const char *name, const std::vector<double> &values);

// Property atoms of the box's attribute: empty when absent.
std::vector<t_atom> attr_prop(t_object *box, const char *name, const char *prop);
// A property read as one text: words joined by one space, numbers printed
// with %g, symbols by name.
std::string prop_text(t_object *box, const char *name, const char *prop);

// Layer names invalidated on box since the last reset, without repeats.
std::vector<std::string> layers_of(t_object *box);

} // namespace attrs
