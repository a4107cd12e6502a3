// The host's preset store: numbered slots, each holding the lines every box
// with a "preset" routine wrote when the slot was stored, and the recall and
// blends that hand them back to the boxes. Main thread only; the host record
// of the boxes must be current.
#pragma once

#include "patch.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hostra::app {

// One stored line without its first two atoms (the box and its class
// name): the message and its arguments (numbers and symbols only).
struct PresetLine {
    t_symbol *message = nullptr;
    std::vector<t_atom> args;
};

// What one box wrote. Boxes are found again by their patch name, so a slot
// stays valid when boxes are freed or the patch is reloaded; a box of
// another class under the same name is skipped.
struct PresetEntry {
    std::string box_name;
    t_symbol *class_name = nullptr;
    std::vector<PresetLine> lines;
};

using Preset = std::vector<PresetEntry>; // creation order of the boxes

// One slot and its weight atom, for a weighted blend.
struct WeightedSlot {
    long slot = 0;
    t_atom weight{};
};

class PresetStore {
public:
    // Stores every box of the patch that has a "preset" routine into slot,
    // replacing what the slot held. A box writes while "_preset" is bound to
    // a fresh buffer; only its lines aimed at itself are kept.
    void store(const Patch &patch, long slot);
    // Plays each stored line back to its box as a message (attribute
    // messages through the host's attribute fallback). False when the slot
    // was never stored.
    bool recall(const Patch &patch, long slot) const;
    // Calls every box's "presetinterp" with its lines in slots a and b (a
    // preset dictionary without lines for a box that one of them lacks).
    // False, and nothing called, when a slot was never stored.
    bool interp(const Patch &patch, long a, long b, double t) const;
    // Calls every box's "presetinterpmulti" with one dictionary per slot
    // (NULL for a slot never stored or one without the box) and the weights.
    void multi(const Patch &patch, double factor, const std::vector<WeightedSlot> &slots) const;

    bool has(long slot) const { return slots_.count(slot) != 0; }
    const std::map<long, Preset> &slots() const { return slots_; }
    void set(long slot, Preset preset) { slots_[slot] = std::move(preset); }
    void clear() { slots_.clear(); }

private:
    const PresetEntry *find(long slot, const PatchBox &box) const;
    std::map<long, Preset> slots_;
};

// The lines a box writes when asked for a preset (its "preset" routine,
// with "_preset" bound to a fresh buffer for the call), only those aimed at
// itself; empty for a box without the routine.
std::vector<PresetLine> preset_lines_of(t_object *box);
// Plays lines back to box as messages, as a recall does.
void preset_play(t_object *box, const std::vector<PresetLine> &lines);

// The preset dictionary a box's blend routines read: under "lines" one
// dictionary per line with "message" and, when there are any, "args".
// Returns a new dictionary that the caller frees, or NULL when memory runs
// out. entry may be NULL (a dictionary without lines).
t_dictionary *preset_dictionary(const PresetEntry *entry);

} // namespace hostra::app
