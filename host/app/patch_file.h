// Patch files: the whole patch (boxes with their rectangles and box
// dictionaries, and the wiring) as JSON. Main thread only; the host record
// of the boxes must be current.
//
//   {"format": "hostra-patch", "version": 1,
//    "boxes": [{"name": N, "class": C, "rect": [x, y, w, h], "dictionary": {...}}],
//    "connections": [[FROM, OUTLET, TO], ...]}
//
// A dictionary entry with one atom is a JSON scalar, with several (or none)
// an array. Atoms: long -> integer, float -> number with '.' or exponent
// (shortest round-trip text, so it reads back bit-identical; NaN and
// infinities as {"#float": "nan" | "inf" | "-inf"}), symbol -> string,
// dictionary -> object.
#pragma once

#include "patch.h"

#include <string>

namespace hostra::app {

// Writes the patch to path through a temporary file renamed over it, so a
// failed save leaves the old file. Each box dictionary holds every attribute
// with the "save" property on, then what the box's "jsave" routine adds.
// False with *error (naming the file) on failure.
bool patch_save(const Patch &patch, const std::string &path, std::string *error);

// Reads path, checks all of it, and builds the boxes and wiring into a new
// patch; only when everything is good does it replace `patch`. False with
// *error (naming the file) and `patch` unchanged otherwise.
bool patch_load(Patch &patch, const std::string &path, std::string *error);

} // namespace hostra::app
