// The clipboard's text of boxes and its reading.
#include "box_clipboard.h"

#include "app/json_text.h"
#include "app/patch_file.h"

#include <algorithm>

namespace hostra::tool {

using app::json;

// Each box's saved state is parsed again here, to nest as a JSON object under "dictionary" instead
// of as a quoted string. Cords refer to boxes by name, which is why clipboard_parse insists on
// distinct names.
std::string clipboard_text(const app::Patch &patch, const std::vector<app::PatchBox *> &boxes)
{
    json list = json::array();
    for (const app::PatchBox *box : boxes) {
        json entry = json::object();
        entry["name"] = box->name;
        entry["class"] = box->class_name->s_name;
        // State that does not parse, or parses to something other than an object, is written as
        // {}: clipboard_parse refuses the whole text over a dictionary of another kind.
        json state;
        std::string ignored;
        if (!app::parse_json(app::box_state_text(*box), 64, &state, &ignored) || !state.is_object())
            state = json::object();
        entry["dictionary"] = std::move(state);
        list.push_back(std::move(entry));
    }
    json wires = json::array();
    auto on = [&boxes](const app::PatchBox *b) {
        return std::find(boxes.begin(), boxes.end(), b) != boxes.end();
    };
    // A cord with one end outside the selection is left out; kept, it would name a box not on the
    // clipboard and make clipboard_parse fail.
    for (const app::PatchConnection &c : patch.connections())
        if (on(c.from) && on(c.to))
            wires.push_back(json::array({c.from->name, c.outlet, c.to->name}));
    json all = json::object();
    all["format"] = "hostra-boxes";
    all["boxes"] = std::move(list);
    all["connections"] = std::move(wires);
    // With the replace handler, bytes that are not UTF-8 become U+FFFD; by default dump throws on
    // them.
    return all.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Everything is gathered in got and moved to *out at the very end, leaving *out untouched on
// failure. Each contains test must come before the matching [], which on a const json requires the
// key to exist.
bool clipboard_parse(const std::string &text, ClipboardBoxes *out, std::string *error)
{
    json all;
    std::string why;
    if (!app::parse_json(text, 64, &all, &why)) {
        *error = "the clipboard holds no boxes (not JSON: " + why + ")";
        return false;
    }
    if (!all.is_object() || !all.contains("format") || all["format"] != "hostra-boxes" ||
        !all.contains("boxes") || !all["boxes"].is_array()) {
        *error = "the clipboard holds no boxes (no \"format\": \"hostra-boxes\" with \"boxes\")";
        return false;
    }
    ClipboardBoxes got;
    for (const json &b : all["boxes"]) {
        size_t n = got.boxes.size() + 1;
        if (!b.is_object() || !b.contains("name") || !b["name"].is_string() ||
            b["name"].get<std::string>().empty() || !b.contains("class") ||
            !b["class"].is_string()) {
            *error = "box " + std::to_string(n) + " on the clipboard has no name or class";
            return false;
        }
        ClipboardBox box{b["name"].get<std::string>(), b["class"].get<std::string>(), "{}"};
        if (b.contains("dictionary")) {
            if (!b["dictionary"].is_object()) {
                *error = "box " + box.name + " on the clipboard: \"dictionary\" is not an object";
                return false;
            }
            box.state = b["dictionary"].dump(-1, ' ', false, json::error_handler_t::replace);
        }
        // Duplicates would leave a cord's FROM or TO ambiguous.
        for (const ClipboardBox &other : got.boxes)
            if (other.name == box.name) {
                *error = "the clipboard names two boxes " + box.name;
                return false;
            }
        got.boxes.push_back(std::move(box));
    }
    if (got.boxes.empty()) {
        *error = "the clipboard holds no boxes";
        return false;
    }
    auto known = [&got](const std::string &name) {
        for (const ClipboardBox &b : got.boxes)
            if (b.name == name)
                return true;
        return false;
    };
    if (all.contains("connections")) {
        const json &wires = all["connections"];
        if (!wires.is_array()) {
            *error = "the clipboard's \"connections\" is not a list";
            return false;
        }
        for (const json &w : wires) {
            // The size test guards the indexing after it, and the type tests guard the get calls,
            // which throw on a wrong type. An outlet of 1.0 is refused, being a float.
            if (!w.is_array() || w.size() != 3 || !w[0].is_string() || !w[1].is_number_integer() ||
                !w[2].is_string() || w[1].get<long>() < 0) {
                *error = "a cord on the clipboard is not [FROM, OUTLET, TO]";
                return false;
            }
            ClipboardWire wire{w[0].get<std::string>(), w[1].get<long>(), w[2].get<std::string>()};
            if (!known(wire.from) || !known(wire.to)) {
                *error = "a cord on the clipboard joins a box that is not on it (" + wire.from +
                         " -> " + wire.to + ")";
                return false;
            }
            got.wires.push_back(std::move(wire));
        }
    }
    *out = std::move(got);
    return true;
}

// Counts up from the name's own number and does not look below it: with envel3 taken, envel4 is
// tried next even if envel1 is free. The loop ends only when taken returns false for a candidate.
std::string unique_name(const std::string &name,
                        const std::function<bool(const std::string &)> &taken)
{
    if (!taken(name))
        return name;
    size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9')
        digits--;
    // A number too long to count on stays part of the name.
    if (name.size() - digits >= 10)
        digits = name.size();
    std::string stem = name.substr(0, digits);
    // At most nine digits reach stol, so 999999999 + 1 still fits a 32-bit long. Leading zeros are
    // not kept: osc007 gives stem osc and first 8, hence osc8.
    long first = 1;
    if (digits < name.size())
        first = std::stol(name.substr(digits)) + 1;
    for (long n = first;; n++) {
        std::string candidate = stem + std::to_string(n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace hostra::tool
