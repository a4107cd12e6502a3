// Undo and redo of edits made in the window, for the whole patch. The
// history keeps what the patch file would store of each box as it is now,
// as bytes (box_state_bytes: no JSON is written), one copy shared by the
// step before and the step after it; a step keeps only what its edit
// changed: for each box whose saved state changed, the part between the
// bytes' unchanged start and end, before and after, and its wiring when that
// changed. Reading a box's saved state costs its size, so only boxes that
// may have changed are read again: those that reported a change (touched),
// new, rebuilt or moved ones, and those the window aimed an edit at (only
// their saved attributes, when their class tells of every other change).
// Main thread only; the boxes' host record must be current.
#pragma once

#include "app/patch_snapshot.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hostra::tool {

class UndoHistory {
public:
    // The box may have changed what a file stores of it (it reported a
    // change, a message reached it): it is read again at the next begin or
    // commit.
    void touched(const std::string &name) { touched_.insert(name); }
    // The box sent the modified notice: touched, and its class is one whose
    // boxes send it when what their own save adds changes.
    void reported(const std::string &name, t_symbol *class_name)
    {
        touched_.insert(name);
        reporting_classes_.insert(class_name);
    }
    // An edit was aimed at the box: it may have changed without saying so.
    // A box of a class that reports its changes is read whole at the next
    // begin or commit only when its saved attributes changed (they may
    // change unreported, and cost little to read); any other box is read
    // whole, as a touched one.
    void aimed(const std::string &name) { aimed_.insert(name); }

    // Starts an edit: what changed since the last one belongs to no step.
    void begin(const app::Patch &patch);
    bool pending() const { return pending_; }
    // Ends the edit: when the patch changed, the difference becomes the
    // newest undo step and the redo steps are dropped. True when a step was
    // recorded.
    bool commit(const app::Patch &patch, const std::string &label);
    // Ends the edit by putting the patch back as it was before it; records
    // nothing. False with *error (when not NULL) when that could not be
    // done fully.
    bool cancel(app::Patch &patch, std::string *error);

    // Undo / redo one step. False when there is none (*label empty) or
    // the patch could not be put back fully (*error says why; the step moves
    // anyway, so the next undo goes on to older steps). *label names the
    // step.
    bool undo(app::Patch &patch, std::string *label, std::string *error);
    bool redo(app::Patch &patch, std::string *label, std::string *error);

    // Whether the patch differs from when mark_saved was last called (or
    // from the start): the step on top is not the one it was then.
    bool modified() const;
    void mark_saved();

    // Bytes of saved state the history holds: the kept state and every step.
    size_t held_bytes() const;

private:
    static constexpr size_t max_steps = 200;
    // What the history knows of one box now. A state's version names it:
    // the kept state gets a new one each time it is read and differs, so a
    // step can tell that the box is still as it left it without comparing
    // (or hashing) the whole state.
    struct Kept {
        t_symbol *class_name = nullptr;
        std::string state; // box_state_bytes
        t_object *object = nullptr;
        t_rect rect{0, 0, 0, 0};
        long version = 0;
    };
    // One box's change: its saved state before and after is
    // state[0, prefix) + middle + state[end - suffix, end).
    struct BoxEdit {
        std::string name;
        t_symbol *class_before = nullptr, *class_after = nullptr; // NULL: absent on that side
        size_t index_before = 0, index_after = 0;
        size_t prefix = 0, suffix = 0;
        std::string middle_before, middle_after;
        long version_before = 0, version_after = 0; // of the whole states
    };
    struct Step {
        long id = 0;
        std::string label;
        std::vector<BoxEdit> boxes;
        bool wiring_changed = false;
        std::vector<app::WireSnapshot> wires_before, wires_after;
    };

    void read_all(const app::Patch &patch);
    // The difference between what is kept and the patch now, for the boxes
    // that may have changed; updates what is kept.
    Step take_difference(const app::Patch &patch);
    // Puts one side of a step into the patch and keeps what the patch then holds.
    bool apply(app::Patch &patch, const Step &s, bool backwards, std::string *error);
    bool step(app::Patch &patch, bool backwards, std::string *label, std::string *error);
    long top_id() const { return undo_.empty() ? 0 : undo_.back().id; }

    std::vector<Step> undo_, redo_;
    long next_id_ = 1;
    long next_version_ = 1;
    long saved_id_ = 0;
    bool saved_lost_ = false; // the saved step was dropped: never unmodified again
    bool pending_ = false;

    bool read_ = false; // kept_ holds the patch
    std::map<std::string, Kept> kept_;
    std::vector<std::string> order_; // box names in the patch's order
    std::vector<app::WireSnapshot> wires_;
    std::set<std::string> touched_;
    std::set<std::string> aimed_;
    std::set<t_symbol *> reporting_classes_;
};

} // namespace hostra::tool
