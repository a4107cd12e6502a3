// Snapshots of what a patch file stores (each box's class and saved state,
// the wiring), the difference between two snapshots, and applying that
// difference either way: the undo and redo of edits. Main thread only; the
// host record of the boxes must be current.
#pragma once

#include "patch.h"

#include <optional>
#include <string>
#include <vector>

namespace hostra::app {

struct BoxSnapshot {
    std::string name;
    t_symbol *class_name = nullptr;
    std::string state; // box_state_bytes
    bool operator==(const BoxSnapshot &) const = default;
};

struct WireSnapshot {
    std::string from;
    long outlet = 0;
    std::string to;
    bool operator==(const WireSnapshot &) const = default;
};

struct PatchSnapshot {
    std::vector<BoxSnapshot> boxes; // creation order
    std::vector<WireSnapshot> wires;
};

PatchSnapshot snapshot_take(const Patch &patch);

// One box that differs: absent on a side where it did not exist.
struct BoxDifference {
    std::string name;
    std::optional<BoxSnapshot> before, after;
    size_t index_before = 0, index_after = 0; // its place in each order
};

struct PatchDifference {
    std::vector<BoxDifference> boxes;
    bool wiring_changed = false;
    std::vector<WireSnapshot> wires_before, wires_after;
    bool empty() const { return boxes.empty() && !wiring_changed; }
};

PatchDifference snapshot_difference(const PatchSnapshot &before, const PatchSnapshot &after);

// Makes the patch show one side of d (`to_before`: the before side) for the
// boxes and wiring that d names; the rest of the patch stays. A box whose
// saved attributes alone differ gets them set; any other difference
// rebuilds it from its saved state. False with *error when a box could not
// be made or a wire not be connected (what could be done is done).
bool difference_apply(Patch &patch, const PatchDifference &d, bool to_before, std::string *error);

} // namespace hostra::app
