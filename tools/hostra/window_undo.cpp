// Parameter value snapshots and the per-box undo and redo stacks.
#include "window_undo.h"

#include "app/patch.h"

#include <string.h>

namespace hostra::tool {

using getvalueof_routine = t_err (*)(void *x, long *argc, t_atom **argv);
using setvalueof_routine = t_err (*)(void *x, long argc, t_atom *argv);

// Reads, compares and restores box values, and builds undo on those three operations. An edit is
// bracketed by begin(), which takes a snapshot, and commit(), which takes another and records the
// first if they differ. Undo and redo share step(), which swaps the box's current value with the
// top of one stack. All boxes share a single pending edit, while the stacks are kept per box.
ValueSnapshot value_snapshot(t_object *box)
{
    ValueSnapshot value;
    if (!box)
        return value;
    auto get = app::routine_cast<getvalueof_routine>(
        app::class_routine(object_class(box), "getvalueof"));
    if (!get)
        return value;
    // We offer no atoms, so the box allocates them and we free them.
    long argc = 0;
    t_atom *argv = nullptr;
    if (get(box, &argc, &argv) == ERR_NONE) {
        // Set even when no atoms came back, so an empty value stays distinct from a failed read.
        value.ok = true;
        if (argv && argc > 0)
            value.atoms.assign(argv, argv + argc);
    }
    sysmem_freeptr(argv);
    return value;
}

bool value_restore(t_object *box, const ValueSnapshot &value)
{
    if (!box || !value.ok)
        return false;
    auto set = app::routine_cast<setvalueof_routine>(
        app::class_routine(object_class(box), "setvalueof"));
    if (!set)
        return false;
    // The routine may keep nothing of the atoms, but takes them non-const.
    std::vector<t_atom> atoms = value.atoms;
    return set(box, static_cast<long>(atoms.size()), atoms.empty() ? nullptr : atoms.data()) ==
           ERR_NONE;
}

static bool same_atom(const t_atom &a, const t_atom &b)
{
    if (a.a_type != b.a_type)
        return false;
    switch (a.a_type) {
    case A_LONG:
        return a.a_w.w_long == b.a_w.w_long;
    case A_FLOAT:
        // Bit for bit, so NaN equals itself and -0.0 differs from 0.0.
        return memcmp(&a.a_w.w_float, &b.a_w.w_float, sizeof a.a_w.w_float) == 0;
    case A_SYM:
        // Symbols are interned, so equal names share one pointer.
        return a.a_w.w_sym == b.a_w.w_sym;
    default:
        // Other atom types are compared by identity, not by the contents they point to.
        return a.a_w.w_obj == b.a_w.w_obj;
    }
}

// Two failed snapshots compare as equal, so callers that need a real value must check ok
// themselves.
bool same_value(const ValueSnapshot &a, const ValueSnapshot &b)
{
    if (a.ok != b.ok || a.atoms.size() != b.atoms.size())
        return false;
    for (size_t i = 0; i < a.atoms.size(); i++)
        if (!same_atom(a.atoms[i], b.atoms[i]))
            return false;
    return true;
}

// Beginning on a second box abandons the edit pending on the first.
void UndoHistory::begin(t_object *box)
{
    pending_box_ = box;
    pending_ = value_snapshot(box);
}

bool UndoHistory::commit(t_object *box)
{
    // A commit for a different box also cancels the pending edit, so a later commit needs a new
    // begin().
    if (!box || box != pending_box_ || !pending_.ok) {
        pending_box_ = nullptr;
        return false;
    }
    pending_box_ = nullptr;
    if (same_value(pending_, value_snapshot(box)))
        return false;
    Steps &steps = steps_[box];
    steps.undo.push_back(std::move(pending_));
    // The 101st step pushes out the oldest one.
    if (steps.undo.size() > max_steps)
        steps.undo.erase(steps.undo.begin());
    steps.redo.clear();
    return true;
}

// With undo steps A, B and current value C, undo restores B and leaves A to undo and C to redo;
// redo then brings C back and returns B to the undo stack.
bool UndoHistory::step(t_object *box, bool backwards)
{
    auto it = steps_.find(box);
    if (it == steps_.end())
        return false;
    std::vector<ValueSnapshot> &from = backwards ? it->second.undo : it->second.redo;
    std::vector<ValueSnapshot> &to = backwards ? it->second.redo : it->second.undo;
    if (from.empty())
        return false;
    // Must be read before the restore overwrites it. The stacks change only once the restore has
    // succeeded.
    ValueSnapshot now = value_snapshot(box);
    if (!now.ok || !value_restore(box, from.back()))
        return false;
    from.pop_back();
    to.push_back(std::move(now));
    return true;
}

bool UndoHistory::undo(t_object *box) { return step(box, true); }
bool UndoHistory::redo(t_object *box) { return step(box, false); }

void UndoHistory::forget(t_object *box)
{
    steps_.erase(box);
    // Otherwise a new box allocated at the same address could be matched with the old box's
    // snapshot.
    if (pending_box_ == box)
        pending_box_ = nullptr;
}

} // namespace hostra::tool
