// The window's undo and redo stacks over text edits of saved box states.
#include "undo.h"

#include "app/patch_file.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <functional>

namespace hostra::tool {
namespace {

bool same_rect(const t_rect &a, const t_rect &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

size_t text_hash(const std::string &text) { return std::hash<std::string>{}(text); }

std::vector<app::WireSnapshot> wires_of(const app::Patch &patch)
{
    std::vector<app::WireSnapshot> wires;
    for (const app::PatchConnection &c : patch.connections())
        wires.push_back({c.from->name, c.outlet, c.to->name});
    return wires;
}

} // namespace

void UndoHistory::read_all(const app::Patch &patch)
{
    kept_.clear();
    order_.clear();
    for (const auto &box : patch.boxes()) {
        Kept k{box->class_name, app::box_state_text(*box), box->object,
               hostra::box_get_rect(box->object), 0};
        k.hash = text_hash(k.state);
        kept_[box->name] = std::move(k);
        order_.push_back(box->name);
    }
    wires_ = wires_of(patch);
    touched_.clear();
    read_ = true;
}

UndoHistory::Step UndoHistory::take_difference(const app::Patch &patch)
{
    Step s;
    std::map<std::string, size_t> index_after;
    std::vector<std::string> order;
    for (const auto &box : patch.boxes()) {
        index_after.emplace(box->name, order.size());
        order.push_back(box->name);
    }
    std::map<std::string, size_t> index_before;
    for (size_t i = 0; i < order_.size(); i++)
        index_before.emplace(order_[i], i);

    std::map<std::string, Kept> kept;
    for (const auto &box : patch.boxes()) {
        auto old = kept_.find(box->name);
        bool existed = old != kept_.end();
        t_rect rect = hostra::box_get_rect(box->object);
        bool read = !existed || touched_.count(box->name) || old->second.object != box->object ||
                    old->second.class_name != box->class_name || !same_rect(old->second.rect, rect);
        Kept now;
        if (read) {
            now = Kept{box->class_name, app::box_state_text(*box), box->object, rect, 0};
            now.hash = text_hash(now.state);
        }
        size_t before_at = existed ? index_before[box->name] : 0;
        size_t after_at = index_after[box->name];
        bool changed = !existed || (read && (old->second.class_name != now.class_name ||
                                             old->second.hash != now.hash ||
                                             old->second.state != now.state));
        if (!read)
            now = std::move(old->second);
        if (changed || before_at != after_at) {
            BoxEdit e;
            e.name = box->name;
            e.class_after = now.class_name;
            e.index_after = after_at;
            e.hash_after = now.hash;
            if (!existed) {
                e.middle_after = now.state;
            } else if (!changed) {
                // Only its place changed: the whole text is unchanged.
                e.class_before = now.class_name;
                e.index_before = before_at;
                e.hash_before = now.hash;
                e.prefix = now.state.size();
            } else {
                const std::string &was = old->second.state;
                e.class_before = old->second.class_name;
                e.index_before = before_at;
                e.hash_before = old->second.hash;
                // The unchanged start and end, never overlapping in either text.
                size_t most = std::min(was.size(), now.state.size());
                while (e.prefix < most && was[e.prefix] == now.state[e.prefix])
                    e.prefix++;
                while (e.suffix < most - e.prefix &&
                       was[was.size() - 1 - e.suffix] == now.state[now.state.size() - 1 - e.suffix])
                    e.suffix++;
                e.middle_before = was.substr(e.prefix, was.size() - e.prefix - e.suffix);
                e.middle_after =
                    now.state.substr(e.prefix, now.state.size() - e.prefix - e.suffix);
            }
            s.boxes.push_back(std::move(e));
        }
        kept.emplace(box->name, std::move(now));
    }
    for (auto &[name, old] : kept_) {
        if (index_after.count(name))
            continue;
        BoxEdit e;
        e.name = name;
        e.class_before = old.class_name;
        e.index_before = index_before[name];
        e.middle_before = std::move(old.state);
        e.hash_before = old.hash;
        s.boxes.push_back(std::move(e));
    }
    std::vector<app::WireSnapshot> wires = wires_of(patch);
    if (wires != wires_) {
        s.wiring_changed = true;
        s.wires_before = wires_;
        s.wires_after = wires;
    }
    kept_ = std::move(kept);
    order_ = std::move(order);
    wires_ = std::move(wires);
    touched_.clear();
    return s;
}

void UndoHistory::begin(const app::Patch &patch)
{
    if (!read_)
        read_all(patch);
    else if (!touched_.empty() || patch.boxes().size() != order_.size())
        take_difference(patch); // changes since the last edit are the new baseline
    pending_ = true;
}

bool UndoHistory::commit(const app::Patch &patch, const std::string &label)
{
    if (!pending_)
        return false;
    pending_ = false;
    Step s = take_difference(patch);
    if (s.boxes.empty() && !s.wiring_changed)
        return false;
    for (const Step &r : redo_)
        if (r.id == saved_id_)
            saved_lost_ = true;
    redo_.clear();
    s.id = next_id_++;
    s.label = label;
    undo_.push_back(std::move(s));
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
    Step s = take_difference(patch);
    std::string ignored;
    return (s.boxes.empty() && !s.wiring_changed) ||
           apply(patch, s, true, error ? error : &ignored);
}

bool UndoHistory::apply(app::Patch &patch, const Step &s, bool backwards, std::string *error)
{
    app::PatchDifference d;
    bool ok = true;
    for (const BoxEdit &e : s.boxes) {
        app::BoxDifference b;
        b.name = e.name;
        b.index_before = e.index_before;
        b.index_after = e.index_after;
        // The side that is now kept, and the one to go to, made whole.
        t_symbol *now_class = backwards ? e.class_after : e.class_before;
        t_symbol *to_class = backwards ? e.class_before : e.class_after;
        const std::string &to_middle = backwards ? e.middle_before : e.middle_after;
        size_t now_hash = backwards ? e.hash_after : e.hash_before;
        size_t to_hash = backwards ? e.hash_before : e.hash_after;
        std::string now, to;
        if (now_class) {
            auto k = kept_.find(e.name);
            if (k == kept_.end() || k->second.hash != now_hash ||
                k->second.state.size() < e.prefix + e.suffix) {
                *error = "box " + e.name + " is not as the step left it";
                ok = false;
                continue;
            }
            now = k->second.state;
        }
        if (to_class) {
            to = now_class ? now.substr(0, e.prefix) + to_middle + now.substr(now.size() - e.suffix)
                           : to_middle;
            if (text_hash(to) != to_hash) {
                *error = "box " + e.name + " is not as the step left it";
                ok = false;
                continue;
            }
        }
        auto snapshot = [&e](t_symbol *cls, const std::string &text) {
            return std::optional<app::BoxSnapshot>(app::BoxSnapshot{e.name, cls, text});
        };
        std::optional<app::BoxSnapshot> now_side, to_side;
        if (now_class)
            now_side = snapshot(now_class, now);
        if (to_class)
            to_side = snapshot(to_class, to);
        b.before = backwards ? to_side : now_side;
        b.after = backwards ? now_side : to_side;
        d.boxes.push_back(std::move(b));
    }
    d.wiring_changed = s.wiring_changed;
    d.wires_before = s.wires_before;
    d.wires_after = s.wires_after;
    if (!app::difference_apply(patch, d, backwards, error))
        ok = false;
    // What is kept is what the patch now holds: read the boxes the step named.
    for (const BoxEdit &e : s.boxes)
        touched_.insert(e.name);
    take_difference(patch);
    return ok;
}

bool UndoHistory::step(app::Patch &patch, bool backwards, std::string *label, std::string *error)
{
    std::vector<Step> &from = backwards ? undo_ : redo_;
    std::vector<Step> &to = backwards ? redo_ : undo_;
    label->clear();
    if (from.empty())
        return false;
    if (!read_)
        read_all(patch);
    else if (!touched_.empty())
        take_difference(patch);
    Step s = std::move(from.back());
    from.pop_back();
    *label = s.label;
    bool ok = apply(patch, s, backwards, error);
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

size_t UndoHistory::held_bytes() const
{
    size_t bytes = 0;
    for (const auto &[name, k] : kept_)
        bytes += name.size() + k.state.size();
    for (const std::vector<Step> *stack : {&undo_, &redo_})
        for (const Step &s : *stack)
            for (const BoxEdit &e : s.boxes)
                bytes += e.name.size() + e.middle_before.size() + e.middle_after.size();
    return bytes;
}

} // namespace hostra::tool
