// Patch snapshots, their differences and applying them.
#include "patch_snapshot.h"

#include "box_state_bytes.h"
#include "patch_file.h"
#include "presets.h"

#include "api/hostra_host.h"

#include <algorithm>
#include <map>

namespace hostra::app {

PatchSnapshot snapshot_take(const Patch &patch)
{
    PatchSnapshot s;
    for (const auto &box : patch.boxes())
        s.boxes.push_back({box->name, box->class_name, box_state_bytes(*box)});
    for (const PatchConnection &c : patch.connections())
        s.wires.push_back({c.from->name, c.outlet, c.to->name});
    return s;
}

PatchDifference snapshot_difference(const PatchSnapshot &before, const PatchSnapshot &after)
{
    PatchDifference d;
    std::map<std::string, size_t> after_index;
    for (size_t i = 0; i < after.boxes.size(); i++)
        after_index[after.boxes[i].name] = i;
    std::map<std::string, size_t> before_index;
    for (size_t i = 0; i < before.boxes.size(); i++) {
        const BoxSnapshot &b = before.boxes[i];
        before_index[b.name] = i;
        auto it = after_index.find(b.name);
        if (it == after_index.end()) {
            d.boxes.push_back({b.name, b, std::nullopt, i, 0});
        } else if (!(after.boxes[it->second] == b) || it->second != i) {
            d.boxes.push_back({b.name, b, after.boxes[it->second], i, it->second});
        }
    }
    for (size_t i = 0; i < after.boxes.size(); i++)
        if (!before_index.count(after.boxes[i].name))
            d.boxes.push_back({after.boxes[i].name, std::nullopt, after.boxes[i], 0, i});
    if (before.wires != after.wires) {
        d.wiring_changed = true;
        d.wires_before = before.wires;
        d.wires_after = after.wires;
    }
    return d;
}

namespace {

// The atoms of each entry of a box dictionary, by key, in order.
using Entries = std::vector<std::pair<t_symbol *, std::vector<t_atom>>>;

Entries entries_of(t_dictionary *d)
{
    Entries out;
    long count = 0;
    t_symbol **keys = nullptr;
    if (!d || dictionary_getkeys(d, &count, &keys) != ERR_NONE)
        return out;
    for (long i = 0; i < count; i++) {
        long argc = 0;
        t_atom *argv = nullptr;
        dictionary_getatoms(d, keys[i], &argc, &argv);
        out.emplace_back(keys[i], std::vector<t_atom>(argv, argv + (argv ? argc : 0)));
    }
    sysmem_freeptr(keys);
    return out;
}

bool same_atoms(const std::vector<t_atom> &a, const std::vector<t_atom> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); i++) {
        if (a[i].a_type != b[i].a_type)
            return false;
        bool same = a[i].a_type == A_FLOAT  ? a[i].a_w.w_float == b[i].a_w.w_float
                    : a[i].a_type == A_LONG ? a[i].a_w.w_long == b[i].a_w.w_long
                                            : a[i].a_w.w_obj == b[i].a_w.w_obj;
        if (!same)
            return false;
    }
    return true;
}

// Sets the attributes that differ between the box's state and `target`,
// when nothing but attributes differ; true when the box saves as target
// afterwards.
bool set_attributes(PatchBox *box, t_dictionary *target)
{
    t_dictionary *now = box_dictionary(*box);
    if (!now)
        return false;
    Entries have = entries_of(now), want = entries_of(target);
    std::vector<size_t> changed;
    bool only_attributes = have.size() == want.size();
    for (size_t i = 0; only_attributes && i < want.size(); i++) {
        if (have[i].first != want[i].first) {
            only_attributes = false;
        } else if (!same_atoms(have[i].second, want[i].second)) {
            // Sub-dictionaries compare by identity and are not attributes.
            only_attributes = object_attr_get(box->object, want[i].first) != nullptr;
            changed.push_back(i);
        }
    }
    if (only_attributes)
        for (size_t i : changed) {
            std::vector<t_atom> atoms = want[i].second;
            object_attr_setvalueof(box->object, want[i].first, static_cast<long>(atoms.size()),
                                   atoms.data());
        }
    object_free(now);
    return only_attributes;
}

// The values of the box's attributes that a patch file does not keep
// (zoom, cursor, ...): what the user sees of the box beyond its saved state.
using AttributeValues = std::vector<std::pair<t_symbol *, std::vector<t_atom>>>;

AttributeValues unsaved_attributes(t_object *x)
{
    AttributeValues values;
    for (const hostra::AttrInfo &a : hostra::class_attributes(object_class(x))) {
        if (a.alias_of || a.property_number("save") != 0)
            continue;
        std::vector<t_atom> v = hostra::attr_value(x, a.name);
        if (!v.empty())
            values.emplace_back(a.name, std::move(v));
    }
    return values;
}

void set_changed_attributes(t_object *x, const AttributeValues &values)
{
    for (const auto &[name, atoms] : values) {
        if (same_atoms(hostra::attr_value(x, name), atoms))
            continue;
        std::vector<t_atom> copy = atoms;
        object_attr_setvalueof(x, name, static_cast<long>(copy.size()), copy.data());
    }
}

// The entries of d that are attributes of the box.
AttributeValues saved_attributes(t_object *x, t_dictionary *d)
{
    AttributeValues values;
    for (auto &[key, atoms] : entries_of(d))
        if (object_attr_get(x, key))
            values.emplace_back(key, std::move(atoms));
    return values;
}

// Puts the box into the saved state d without making it again, through
// what a preset recall does: a box made from d (outside the patch) writes
// its preset lines and they are played back to the box, between its saved
// attributes; the attributes a file does not keep are put back as they
// were. What the box keeps beyond its saved state (a playback position, a
// view) stays. False when the box has no preset lines.
bool restore_in_place(PatchBox *box, t_dictionary *d)
{
    if (!object_getmethod(box->object, gensym("preset")))
        return false;
    t_atom dict_atom;
    atom_setobj(&dict_atom, d);
    t_object *model =
        static_cast<t_object *>(object_new_typed(CLASS_BOX, box->class_name, 1, &dict_atom));
    if (!model)
        return false;
    std::vector<PresetLine> lines = preset_lines_of(model);
    object_free(model);
    if (lines.empty())
        return false;
    AttributeValues kept = unsaved_attributes(box->object);
    AttributeValues saved = saved_attributes(box->object, d);
    set_changed_attributes(box->object, saved);
    preset_play(box->object, lines);
    set_changed_attributes(box->object, saved); // a recall may move the displayed channel
    set_changed_attributes(box->object, kept);
    return true;
}

bool apply_state(Patch &patch, PatchBox *box, const BoxSnapshot &target, std::string *error)
{
    if (box_state_bytes(*box) == target.state)
        return true;
    t_dictionary *d = state_bytes_dictionary(target.state, error);
    if (!d)
        return false;
    bool done = set_attributes(box, d) && box_state_bytes(*box) == target.state;
    if (!done)
        done = restore_in_place(box, d) && box_state_bytes(*box) == target.state;
    if (!done) {
        // Made again from its saved state, the box keeps what the user saw
        // of it that a file does not store.
        AttributeValues kept = unsaved_attributes(box->object);
        if (patch.rebuild(box, d) != CreateResult::ok) {
            *error = "box " + box->name + " could not be made again";
            object_free(d);
            return false;
        }
        set_changed_attributes(box->object, kept);
    }
    object_free(d);
    return true;
}

bool create_box(Patch &patch, const BoxSnapshot &target, std::string *error)
{
    t_dictionary *d = state_bytes_dictionary(target.state, error);
    if (!d)
        return false;
    PatchBox *box = nullptr;
    CreateResult made = patch.create_from_dictionary(target.name, target.class_name, d, &box);
    object_free(d);
    if (made != CreateResult::ok) {
        *error = "box " + target.name + " could not be made again";
        return false;
    }
    return true;
}

} // namespace

bool difference_apply(Patch &patch, const PatchDifference &d, bool to_before, std::string *error)
{
    bool ok = true;
    auto side = [to_before](const BoxDifference &b) -> const std::optional<BoxSnapshot> & {
        return to_before ? b.before : b.after;
    };
    auto index = [to_before](const BoxDifference &b) {
        return to_before ? b.index_before : b.index_after;
    };
    // Boxes that go, then boxes that change or come, then their places in
    // ascending order, so each lands where it was.
    for (const BoxDifference &b : d.boxes)
        if (!side(b))
            if (PatchBox *box = patch.find(b.name))
                patch.free_box(box);
    std::vector<const BoxDifference *> placed;
    for (const BoxDifference &b : d.boxes) {
        if (!side(b))
            continue;
        PatchBox *box = patch.find(b.name);
        if (box ? !apply_state(patch, box, *side(b), error) : !create_box(patch, *side(b), error))
            ok = false;
        placed.push_back(&b);
    }
    std::sort(placed.begin(), placed.end(), [&](const BoxDifference *a, const BoxDifference *b) {
        return index(*a) < index(*b);
    });
    for (const BoxDifference *b : placed)
        if (PatchBox *box = patch.find(b->name))
            patch.place(box, index(*b));
    if (d.wiring_changed) {
        const std::vector<WireSnapshot> &wires = to_before ? d.wires_before : d.wires_after;
        while (!patch.connections().empty()) {
            const PatchConnection c = patch.connections().back();
            patch.disconnect(c.from, c.outlet, c.to);
        }
        for (const WireSnapshot &w : wires) {
            PatchBox *from = patch.find(w.from), *to = patch.find(w.to);
            if (!from || !to || !patch.connect(from, w.outlet, to)) {
                *error = "cannot connect " + w.from + " " + std::to_string(w.outlet) + " to " +
                         w.to + " again";
                ok = false;
            }
        }
    }
    return ok;
}

} // namespace hostra::app
