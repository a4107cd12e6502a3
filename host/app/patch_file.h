// Patch files: the whole patch (boxes with their rectangles and box
// dictionaries, and the wiring) as JSON. Main thread only; the host record
// of the boxes must be current.
//
//   {"format": "hostra-patch", "version": 1,
//    "boxes": [{"name": N, "class": C, "rect": [x, y, w, h], "dictionary": {...}}],
//    "connections": [[FROM, OUTLET, TO], ...],
//    "presets": [{"slot": N, "boxes": [{"name": N, "class": C,
//                                       "lines": [[MESSAGE, ARGS...], ...]}]}]}
//
// "presets" is the preset store, slots in ascending order; it is left out
// when the store is empty, and a file without it loads with an empty store.
// A preset line is stored without the box and class atoms a box writes in
// front of it: they are the entry's "name" and "class", and recall sends
// MESSAGE ARGS... to the box of that name again. ARGS are longs, floats and
// symbols, written as the dictionary atoms below.
//
// A dictionary entry with one atom is a JSON scalar, with several (or none)
// an array. Atoms: long -> integer, float -> number with '.' or exponent
// (shortest round-trip text, so it reads back bit-identical; NaN and
// infinities as {"#float": "nan" | "inf" | "-inf"}), symbol -> string (or
// {"#bytes": HEX} when its bytes are not UTF-8), dictionary -> object.
#pragma once

#include "patch.h"
#include "presets.h"

#include <string>
#include <vector>

namespace hostra::app {

// Writes the patch to path through a temporary file renamed over it, so a
// failed save leaves the old file (write_file_atomically in file_io.h: a
// link is followed, a target that is not a regular file refused). Symbols
// whose bytes are not UTF-8 are written as {"#bytes": HEX}; a box name or
// dictionary key that is not UTF-8 fails the save. Never throws. Each box dictionary holds every attribute
// with the "save" property on, then what the box's "jsave" routine adds.
// With `presets`, its slots go under "presets". False with *error (naming
// the file) on failure. What the save did besides (leftovers of an
// interrupted save removed) goes to *warnings, naming the file, when given.
bool patch_save(const Patch &patch, const std::string &path, std::string *error,
                const PresetStore *presets = nullptr, std::vector<std::string> *warnings = nullptr);

// Reads path, checks all of it, and builds the boxes and wiring into a new
// patch; only when everything is good does it replace `patch`, and the
// contents of `presets` (when given) by the file's slots. False with *error
// (naming the file), and `patch` and `presets` unchanged otherwise. A path
// that is not a regular file, or a file over 256 MB, is refused unread.
// Keys the format does not know are ignored, each with a line in *warnings
// (naming the file, the key and its place) when given.
bool patch_load(Patch &patch, const std::string &path, std::string *error,
                PresetStore *presets = nullptr, std::vector<std::string> *warnings = nullptr);

// What a patch file stores for one box: its "dictionary" entry (saved
// attributes, patching_rect among them, and what "jsave" adds) as compact
// JSON text. Two boxes of one class with equal texts save alike. "" when
// the host has no memory for the dictionary.
std::string box_state_text(const PatchBox &box);

// The box dictionary a file stores for the box, as box_state_text writes it:
// its saved attributes, then what "jsave" adds. The caller frees it; NULL
// when the host has no memory for it.
t_dictionary *box_dictionary(const PatchBox &box);
// Its first part alone: the saved attributes, without what "jsave" adds.
t_dictionary *box_attribute_dictionary(const PatchBox &box);

// The box dictionary of such a text, to make or rebuild a box from; the
// caller frees it. NULL with *error when the text is not a dictionary.
t_dictionary *box_state_dictionary(const std::string &text, std::string *error);

} // namespace hostra::app
