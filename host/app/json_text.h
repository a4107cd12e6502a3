// JSON texts of patch files: parsing in time linear in the text whatever its
// shape (many keys, deep nesting), keeping the order of keys, and adding
// object members without a search. Pure functions; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace hostra::app {

using json = nlohmann::ordered_json;

// A shortcut through parse_json for many small arrays at one place of a
// file: each array holding no array or object that closes at the place path
// names goes to take instead of into the value. path lists the keys from
// the top object, with an array after each: {"presets", "boxes", "lines"}
// names each element of top["presets"][i]["boxes"][j]["lines"]. take gets
// the array's elements, which it may move from, and returns true when it
// took them, with *kept set to the value to hold in the array's place; false
// (elements untouched) keeps the array.
struct ArrayTap {
    std::vector<std::string> path;
    std::function<bool(std::vector<json> &elements, json *kept)> take;
};

// Parses text into *out. Objects keep their keys in file order; a key given
// twice keeps its first place and its last value. Arrays and objects may nest
// max_nesting deep. False with *error ("line L, column C: WHAT" for bad JSON)
// otherwise.
// With tap, the arrays it takes are not in *out.
bool parse_json(const std::string &text, int max_nesting, json *out, std::string *error,
                const ArrayTap *tap = nullptr);

// Frees value, leaving null, in a recursion as deep as its nesting: for a
// value parse_json made, bounded by the max_nesting it was given. Much
// cheaper than the type's own destructor on many small containers.
void release_json(json &value);

// Appends key: value at the end of object, which must not hold key yet (the
// ordered type's own insert searches every key first).
void append_member(json &object, std::string key, json value);

} // namespace hostra::app
