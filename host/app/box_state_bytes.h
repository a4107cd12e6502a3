// A box's saved state (the dictionary box_state_text writes as JSON) in a
// compact binary form for the window's undo: two boxes save alike exactly
// when their bytes are equal, and an edit changes only the bytes of what it
// changed (no counts up front), so a prefix/suffix comparison finds it. The
// bytes hold symbols as pointers: valid within one run only. Main thread.
#pragma once

#include "patch.h"

#include <string>

namespace hostra::app {

// The saved state of the box (its box dictionary) as bytes; "" when the
// host has no memory for the dictionary.
std::string box_state_bytes(const PatchBox &box);

// The start of box_state_bytes that the box's saved attributes make up, for
// a check that costs what the attributes do: the box's bytes start so and
// go on with a key ('k') or the end ('}') exactly when its attributes save
// as they did. "" when the host has no memory for the dictionary.
std::string box_attribute_bytes(const PatchBox &box);

// The bytes of a dictionary (what box_state_bytes writes for it).
std::string dictionary_state_bytes(t_dictionary *d);

// The dictionary of such bytes, to make or rebuild a box from; the caller
// frees it. NULL with *error when the bytes are not a dictionary's, or
// hold a value a patch file cannot store.
t_dictionary *state_bytes_dictionary(const std::string &bytes, std::string *error);

} // namespace hostra::app
