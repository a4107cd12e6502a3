// The window's undo and redo stacks over byte edits of saved box states.
#include "undo.h"

#include "app/box_state_bytes.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <cstring>

namespace hostra::tool {
namespace {

// Records edits as small differences between the saved bytes kept for each box and the bytes the
// patch gives now, and plays them back either way. An edit runs from begin, which refreshes the
// baseline, to commit or cancel, which both take the difference against it. Undo and redo rebuild
// a box's whole state from the kept bytes plus the step's middle part, hand it to the patch, then
// read the result back. Version numbers tie steps to kept states, so the kept record must be
// refreshed after whatever alters the patch.
bool same_rect(const t_rect &a, const t_rect &b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// Compared a block at a time: a box of many points saves megabytes, and an
// edit changes a few bytes of them.
constexpr size_t compare_block = 64;

// With sizes 200 and 150 and the first difference at byte 130, two blocks match (n = 128), a third
// would pass byte 150, and the byte loop stops at 130.
size_t common_prefix(const std::string &a, const std::string &b)
{
    size_t most = std::min(a.size(), b.size()), n = 0;
    while (n + compare_block <= most && std::memcmp(a.data() + n, b.data() + n, compare_block) == 0)
        n += compare_block;
    while (n < most && a[n] == b[n])
        n++;
    return n;
}

// The equal end of a and b, at most `most` bytes.
size_t common_suffix(const std::string &a, const std::string &b, size_t most)
{
    // The limit keeps the suffix out of the prefix already counted. For "aa" becoming "aaa" the
    // prefix is 2 and the limit 0; without it the suffix would also be 2 and the middle's length
    // would wrap below zero.
    size_t n = 0;
    while (n + compare_block <= most &&
           std::memcmp(a.data() + a.size() - n - compare_block,
                       b.data() + b.size() - n - compare_block, compare_block) == 0)
        n += compare_block;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        n++;
    return n;
}

// Whether the box's saved attributes are as in its kept state: its bytes
// start with them and go on with a key or the end.
bool attributes_as_kept(const app::PatchBox &box, const std::string &kept)
{
    // Empty attribute bytes count as not matching, which makes the caller read the whole box. The
    // size test comes first so that kept[n] is a byte of the state.
    std::string attributes = app::box_attribute_bytes(box);
    size_t n = attributes.size();
    return n > 0 && kept.size() > n && kept.compare(0, n, attributes) == 0 &&
           (kept[n] == 'k' || kept[n] == '}');
}

// Wires are held by box name rather than by pointer, so they still mean something after a box has
// been rebuilt. The vectors are compared in order, so reordered connections count as changed
// wiring.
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
        kept_[box->name] = Kept{box->class_name, app::box_state_bytes(*box), box->object,
                                hostra::box_get_rect(box->object), next_version_++};
        order_.push_back(box->name);
    }
    wires_ = wires_of(patch);
    touched_.clear();
    aimed_.clear();
    read_ = true;
}

// Makes one pass over the patch for new, changed and shifted boxes, then one over the kept boxes
// for those that are gone. States are moved out of kept_ on the way, so kept_ is only whole again
// once it is replaced at the end.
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
        // An aimed box gets the cheap attribute check only if its class is known to report other
        // changes.
        if (!read && aimed_.count(box->name))
            read = !reporting_classes_.count(box->class_name) ||
                   !attributes_as_kept(*box, old->second.state);
        Kept now;
        if (read)
            now = Kept{box->class_name, app::box_state_bytes(*box), box->object, rect, 0};
        // After apply has put back a deleted box, kept_ has a name that order_ lacks; the lookup
        // then yields 0, in a difference that apply discards.
        size_t before_at = existed ? index_before[box->name] : 0;
        size_t after_at = index_after[box->name];
        // A new rectangle causes a read but is no change in itself: only a different class or
        // different bytes count.
        bool changed =
            !existed ||
            (read && (old->second.class_name != now.class_name || old->second.state != now.state));
        // An unread box existed before and is unchanged, so the branch below that needs the old
        // bytes is not reached after this move.
        if (!read)
            now = std::move(old->second);
        else
            now.version = changed ? next_version_++ : old->second.version;
        // Deleting the first of three boxes shifts the others from 1 to 0 and from 2 to 1, so each
        // gets an edit that holds only its place.
        if (changed || before_at != after_at) {
            BoxEdit e;
            e.name = box->name;
            e.class_after = now.class_name;
            e.index_after = after_at;
            e.version_after = now.version;
            if (!existed) {
                e.middle_after = now.state;
            } else if (!changed) {
                // Only its place changed: the whole state is unchanged.
                e.class_before = now.class_name;
                e.index_before = before_at;
                e.version_before = now.version;
                // The prefix covers the whole state and both middles stay empty, so apply copies
                // the kept bytes as they are.
                e.prefix = now.state.size();
            } else {
                const std::string &was = old->second.state;
                e.class_before = old->second.class_name;
                e.index_before = before_at;
                e.version_before = old->second.version;
                // The unchanged start and end, never overlapping in either state.
                size_t most = std::min(was.size(), now.state.size());
                e.prefix = common_prefix(was, now.state);
                e.suffix = common_suffix(was, now.state, most - e.prefix);
                // For "abcXdef" becoming "abcYYdef", prefix and suffix are both 3 and the middles
                // are "X" and "YY".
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
        // Prefix and suffix stay 0, so the middle is the whole state, and class_after stays null
        // to mark the box as absent afterwards.
        e.middle_before = std::move(old.state);
        e.version_before = old.version;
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
    aimed_.clear();
    return s;
}

void UndoHistory::begin(const app::Patch &patch)
{
    // The first edit reads every box; later ones go through the patch only when a box was named or
    // the number of boxes differs.
    if (!read_)
        read_all(patch);
    else if (!touched_.empty() || !aimed_.empty() || patch.boxes().size() != order_.size())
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
    // A redo step that was the saved state is about to vanish. If step 3 was saved and then
    // undone, a new edit becomes step 4 and no undo or redo leads back to 3.
    for (const Step &r : redo_)
        if (r.id == saved_id_)
            saved_lost_ = true;
    redo_.clear();
    s.id = next_id_++;
    s.label = label;
    undo_.push_back(std::move(s));
    if (undo_.size() > max_steps) {
        // A saved id of 0 stands for the empty stack. Once the oldest step is dropped, undoing
        // everything no longer reaches that starting state, so it counts as lost too.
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
    // apply writes its message without testing the pointer, so a null error is replaced by a local
    // string.
    return (s.boxes.empty() && !s.wiring_changed) ||
           apply(patch, s, true, error ? error : &ignored);
}

bool UndoHistory::apply(app::Patch &patch, const Step &s, bool backwards, std::string *error)
{
    app::PatchDifference d;
    // Filled together with d.boxes, so a box skipped below is missing from both and the indexes
    // still agree.
    std::vector<long> to_versions; // of d.boxes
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
        long now_version = backwards ? e.version_after : e.version_before;
        std::string to;
        if (now_class) {
            auto k = kept_.find(e.name);
            // The version shows that the kept bytes are those the step was cut from; the size test
            // keeps prefix and suffix within them. A box that fails is left out while the others
            // still go through.
            if (k == kept_.end() || k->second.version != now_version ||
                k->second.state.size() < e.prefix + e.suffix) {
                *error = "box " + e.name + " is not as the step left it";
                ok = false;
                continue;
            }
            if (to_class) {
                const std::string &now = k->second.state;
                to.reserve(e.prefix + to_middle.size() + e.suffix);
                to.append(now, 0, e.prefix);
                to.append(to_middle);
                to.append(now, now.size() - e.suffix, e.suffix);
            }
        } else {
            // The box is absent now, so there are no kept bytes to build on and the middle holds
            // its full state.
            to = to_middle;
        }
        // difference_apply reads only the side it goes to: the other one
        // says whether the box is there.
        std::optional<app::BoxSnapshot> now_side, to_side;
        if (now_class)
            now_side = app::BoxSnapshot{e.name, now_class, std::string()};
        if (to_class)
            to_side = app::BoxSnapshot{e.name, to_class, std::move(to)};
        // The sides go back to their recorded order because difference_apply is given the
        // direction as well.
        b.before = backwards ? std::move(to_side) : std::move(now_side);
        b.after = backwards ? std::move(now_side) : std::move(to_side);
        d.boxes.push_back(std::move(b));
        to_versions.push_back(backwards ? e.version_before : e.version_after);
    }
    d.wiring_changed = s.wiring_changed;
    d.wires_before = s.wires_before;
    d.wires_after = s.wires_after;
    if (!app::difference_apply(patch, d, backwards, error))
        ok = false;
    // The side gone to is kept, under its version, and each box the step
    // named is read again: when it saves as that side, the version stays,
    // so the next step finds the box as it left it; otherwise the box gets
    // a new version, and a step that needs the old one says so.
    for (size_t i = 0; i < d.boxes.size(); i++) {
        // The null object differs from the real one, which alone would force a fresh read of this
        // box.
        std::optional<app::BoxSnapshot> &to = backwards ? d.boxes[i].before : d.boxes[i].after;
        if (to)
            kept_[to->name] =
                Kept{to->class_name, std::move(to->state), nullptr, {0, 0, 0, 0}, to_versions[i]};
        else
            kept_.erase(d.boxes[i].name);
    }
    // Taken from the step rather than from d.boxes, so skipped boxes are read again as well.
    for (const BoxEdit &e : s.boxes)
        touched_.insert(e.name);
    // Called for its effect on the kept boxes, order and wires; the difference itself is dropped.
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
    // Changes made outside an edit get new versions first, so apply can tell that a box no longer
    // matches the step.
    if (!read_)
        read_all(patch);
    else if (!touched_.empty() || !aimed_.empty())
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

// Saved at step 5, the patch is modified after an undo (top 4) and unmodified again after the redo
// (top 5).
bool UndoHistory::modified() const { return saved_lost_ || top_id() != saved_id_; }

void UndoHistory::mark_saved()
{
    saved_id_ = top_id();
    saved_lost_ = false;
}

size_t UndoHistory::held_bytes() const
{
    // Counts names and state bytes only; wires, labels and the containers' own overhead are left
    // out.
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
