// The window's undo and redo stacks over patch differences.
#include "undo.h"

namespace hostra::tool {

void UndoHistory::begin(const app::Patch &patch)
{
    before_ = app::snapshot_take(patch);
    pending_ = true;
}

bool UndoHistory::commit(const app::Patch &patch, const std::string &label)
{
    if (!pending_)
        return false;
    pending_ = false;
    app::PatchDifference d = app::snapshot_difference(before_, app::snapshot_take(patch));
    before_ = {};
    if (d.empty())
        return false;
    for (const Step &s : redo_)
        if (s.id == saved_id_)
            saved_lost_ = true;
    redo_.clear();
    undo_.push_back(Step{next_id_++, label, std::move(d)});
    if (undo_.size() > max_steps) {
        if (undo_.front().id == saved_id_ || saved_id_ == 0)
            saved_lost_ = true;
        undo_.erase(undo_.begin());
    }
    return true;
}

bool UndoHistory::cancel(app::Patch &patch, std::string *error)
{
    if (!pending_)
        return true;
    pending_ = false;
    app::PatchDifference d = app::snapshot_difference(before_, app::snapshot_take(patch));
    before_ = {};
    std::string ignored;
    return d.empty() || app::difference_apply(patch, d, true, error ? error : &ignored);
}

bool UndoHistory::step(app::Patch &patch, bool backwards, std::string *label, std::string *error)
{
    std::vector<Step> &from = backwards ? undo_ : redo_;
    std::vector<Step> &to = backwards ? redo_ : undo_;
    label->clear();
    if (from.empty())
        return false;
    Step s = std::move(from.back());
    from.pop_back();
    *label = s.label;
    bool ok = app::difference_apply(patch, s.difference, backwards, error);
    to.push_back(std::move(s));
    return ok;
}

bool UndoHistory::undo(app::Patch &patch, std::string *label, std::string *error)
{
    return step(patch, true, label, error);
}

bool UndoHistory::redo(app::Patch &patch, std::string *label, std::string *error)
{
    return step(patch, false, label, error);
}

bool UndoHistory::modified() const { return saved_lost_ || top_id() != saved_id_; }

void UndoHistory::mark_saved()
{
    saved_id_ = top_id();
    saved_lost_ = false;
}

} // namespace hostra::tool
