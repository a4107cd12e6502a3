// Undo and redo of edits made in the window, for the whole patch: before
// each edit (a mouse gesture, a typed message, a new box, a move, a cord)
// the window takes a snapshot of what the patch file would store; when the
// edit changed it, the difference is one step with a label ("e: grid 0").
// Main thread only; the boxes' host record must be current.
#pragma once

#include "app/patch_snapshot.h"

#include <string>
#include <vector>

namespace hostra::tool {

class UndoHistory {
public:
    // Keeps the patch's state before an edit (replacing a kept one).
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

private:
    static constexpr size_t max_steps = 200;
    struct Step {
        long id = 0;
        std::string label;
        app::PatchDifference difference;
    };
    bool step(app::Patch &patch, bool backwards, std::string *label, std::string *error);
    long top_id() const { return undo_.empty() ? 0 : undo_.back().id; }

    std::vector<Step> undo_, redo_;
    long next_id_ = 1;
    long saved_id_ = 0;
    bool saved_lost_ = false; // the saved step was dropped: never unmodified again
    bool pending_ = false;
    app::PatchSnapshot before_;
};

} // namespace hostra::tool
