// JSON texts of patch files: parsing in time linear in the text whatever its
// shape (many keys, deep nesting), keeping the order of keys, and adding
// object members without a search. Pure functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace hostra::app {

using json = nlohmann::ordered_json;

// Parses text into *out. Objects keep their keys in file order; a key given
// twice keeps its first place and its last value. Arrays and objects may nest
// max_nesting deep. False with *error ("line L, column C: WHAT" for bad JSON)
// otherwise.
bool parse_json(const std::string &text, int max_nesting, json *out, std::string *error);

// Frees value, leaving null, in a recursion as deep as its nesting: for a
// value parse_json made, bounded by the max_nesting it was given. Much
// cheaper than the type's own destructor on many small containers.
void release_json(json &value);

// Appends key: value at the end of object, which must not hold key yet (the
// ordered type's own insert searches every key first).
void append_member(json &object, std::string key, json value);

} // namespace hostra::app
