// Boxes on the clipboard: the selected boxes (class, name and what a patch
// file stores of each) and the cords among them as one JSON text, read back
// for a paste; and the free names pasted boxes take. Pure apart from reading
// boxes' saved state; main thread only.
#pragma once

#include "app/patch.h"

#include <functional>
#include <string>
#include <vector>

namespace hostra::tool {

struct ClipboardBox {
    std::string name, class_name;
    std::string state; // the box dictionary as compact JSON (box_state_text)
};

struct ClipboardWire {
    std::string from;
    long outlet = 0;
    std::string to;
};

struct ClipboardBoxes {
    std::vector<ClipboardBox> boxes;
    std::vector<ClipboardWire> wires;
};

// The boxes (in the order given) and every cord of the patch between two of
// them, as the clipboard's text:
//   {"format": "hostra-boxes", "boxes": [{"name": N, "class": C,
//    "dictionary": {...}}], "connections": [[FROM, OUTLET, TO], ...]}
std::string clipboard_text(const app::Patch &patch, const std::vector<app::PatchBox *> &boxes);

// Reads such a text. False with *error saying what is wrong (not JSON, not
// boxes, a box without a name or class, a cord to a box not on it).
bool clipboard_parse(const std::string &text, ClipboardBoxes *out, std::string *error);

// `name` when it is free, else the name with its trailing number replaced by
// the first one that is free (envel1 -> envel2, e -> e1).
std::string unique_name(const std::string &name,
                        const std::function<bool(const std::string &)> &taken);

} // namespace hostra::tool
