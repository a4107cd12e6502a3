// Undo and redo of edits made in the window: before each mouse gesture or
// typed message the box's parameter value (its "getvalueof" routine) is
// kept; when the edit changed it, the kept value goes on the box's undo
// stack. Undo and redo restore values with the box's "setvalueof".
// Main thread only; the boxes' host record must be current.
#pragma once

#include <hostra/hostra.h>

#include <map>
#include <string>
#include <vector>

namespace hostra::tool {

// A copy of a box's parameter value; ok is false when the box has none.
struct ValueSnapshot {
    bool ok = false;
    std::vector<t_atom> atoms;
};

ValueSnapshot value_snapshot(t_object *box);
// Restores a snapshot through "setvalueof"; false when the box has no such
// routine or refuses.
bool value_restore(t_object *box, const ValueSnapshot &value);
bool same_value(const ValueSnapshot &a, const ValueSnapshot &b);

class UndoHistory {
public:
    // Keeps the box's value before an edit (replacing a kept one).
    void begin(t_object *box);
    // Ends the edit begun on box: when its value changed, the kept value
    // becomes the newest undo step and the redo steps are dropped. True
    // when a step was recorded.
    bool commit(t_object *box);
    // Undo / redo one step of box; false when there is none (or the box
    // refused the value, which then stays on its stack).
    bool undo(t_object *box);
    bool redo(t_object *box);
    // Forgets everything about box (it is going away).
    void forget(t_object *box);

private:
    static constexpr size_t max_steps = 100;
    struct Steps {
        std::vector<ValueSnapshot> undo, redo;
    };
    bool step(t_object *box, bool backwards);

    std::map<t_object *, Steps> steps_;
    t_object *pending_box_ = nullptr;
    ValueSnapshot pending_;
};

} // namespace hostra::tool
