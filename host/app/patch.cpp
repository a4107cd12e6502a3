// Box creation, wiring and deletion for the patch.
#include "patch.h"

#include "utf8_text.h"
#include "api/hostra_host.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace hostra::app {

namespace {

using hostra::pointer_hash;

size_t name_hash(std::string_view name) { return std::hash<std::string_view>{}(name); }

} // namespace

using stdargs_routine = t_err (*)(t_dictionary *d, t_symbol *s, long argc, t_atom *argv);

// Symbols are unique per text, so the loop can compare pointers instead of strings.
method class_routine(t_class *c, const char *name)
{
    t_symbol *s = gensym(name);
    for (const hostra::MethodInfo &m : hostra::class_methods(c))
        if (m.name == s)
            return m.fn;
    return nullptr;
}

bool valid_box_name(const std::string &name)
{
    return !name.empty() && name.find('\0') == std::string::npos && is_utf8(name);
}

t_object *Patch::new_object(t_symbol *class_name, long argc, t_atom *argv)
{
    return static_cast<t_object *>(object_new_typed(CLASS_BOX, class_name, argc, argv));
}

CreateResult Patch::create_with_atoms(const std::string &name, t_symbol *class_name, long argc,
                                      t_atom *argv, PatchBox **out)
{
    t_object *object = new_object(class_name, argc, argv);
    if (!object)
        return CreateResult::refused;
    auto box = std::make_unique<PatchBox>();
    box->name = name;
    box->class_name = class_name;
    box->object = object;
    box->view = hostra::view_new(object);
    *out = box.get();
    // The box's index is the size before the push_back below. Gaps count too: with places [A,
    // empty, C] the new box gets 3, and compact() later makes it 2.
    places_.insert(pointer_hash(box.get()), {box.get(), boxes_.size()});
    // Asked before the insert, since afterwards find() would meet this box itself.
    if (!find(name)) // the first box of a name is found, as before
        by_name_.insert(name_hash(name), box.get());
    by_object_.insert(pointer_hash(object), {object, box.get()});
    boxes_.push_back(std::move(box));
    return CreateResult::ok;
}

CreateResult Patch::create(const std::string &name, t_symbol *class_name, const BoxSetup &setup,
                           PatchBox **out)
{
    if (!valid_box_name(name))
        return CreateResult::bad_name;
    t_class *c = class_findbyname(CLASS_BOX, class_name);
    if (!c)
        return CreateResult::unknown_class;
    t_dictionary *d = dictionary_new();
    if (!d)
        return CreateResult::refused;
    std::vector<t_atom> args = setup.args;
    if (!args.empty()) {
        // The class routine that turns old typed arguments into dictionary
        // entries; it runs without an instance, on the dictionary.
        if (auto stdargs = routine_cast<stdargs_routine>(class_routine(c, "stdargs")))
            stdargs(d, class_name, static_cast<long>(args.size()), args.data());
    }
    for (const auto &[key, atoms] : setup.entries) {
        std::vector<t_atom> copy = atoms;
        dictionary_appendatoms(d, key, static_cast<long>(copy.size()), copy.data());
    }
    // The dictionary goes last: for args 1 and 2 the stdargs routine sees argc 2, while the
    // constructor gets argc 3.
    t_atom dict_atom;
    atom_setobj(&dict_atom, d);
    args.push_back(dict_atom);
    CreateResult result =
        create_with_atoms(name, class_name, static_cast<long>(args.size()), args.data(), out);
    object_free(d);
    return result;
}

CreateResult Patch::create_from_dictionary(const std::string &name, t_symbol *class_name,
                                           t_dictionary *d, PatchBox **out)
{
    if (!valid_box_name(name))
        return CreateResult::bad_name;
    if (!class_findbyname(CLASS_BOX, class_name))
        return CreateResult::unknown_class;
    // The dictionary is the only argument here and is not freed: build_boxes in the loader does
    // that after the call.
    t_atom dict_atom;
    atom_setobj(&dict_atom, d);
    return create_with_atoms(name, class_name, 1, &dict_atom, out);
}

bool Patch::connect(PatchBox *from, long outlet, PatchBox *to)
{
    if (outlet < 0 || outlet >= hostra::object_outlet_count(from->object))
        return false;
    if (hostra::outlet_connect(from->object, outlet, to->object) != ERR_NONE)
        return false;
    // Both ends note the index of the new entry, which holds until compact() renumbers. A box
    // wired to itself notes it once, so rebuild() remakes that wire once.
    connections_.push_back({from, outlet, to});
    from->wires.push_back(connections_.size() - 1);
    if (to != from)
        to->wires.push_back(connections_.size() - 1);
    return true;
}

// Clears the record only; the host's wire is the caller's matter. The entry stays as a gap so that
// the indices in the wires lists keep their meaning. After one end is freed the other still lists
// the index, so an entry already cleared must not be counted again.
void Patch::remove_wire(size_t index)
{
    PatchConnection &c = connections_[index];
    if (!c.from)
        return;
    c = PatchConnection{};
    removed_wires_++;
}

void Patch::compact() const
{
    // Boxes close up before wires, because the loop over boxes_ below reads through each pointer
    // and must meet no empty place. [A, empty, C] becomes [A, C], and C's index goes from 2 to 1.
    if (freed_boxes_ > 0) {
        std::erase_if(boxes_, [](const auto &b) { return !b; });
        for (size_t i = 0; i < boxes_.size(); i++)
            set_place(boxes_[i].get(), i);
        freed_boxes_ = 0;
    }
    if (removed_wires_ > 0) {
        std::erase_if(connections_, [](const PatchConnection &c) { return !c.from; });
        for (const auto &b : boxes_)
            b->wires.clear();
        // Wire indices may have shifted, so the lists are refilled from scratch; walking from the
        // front restores connection order in each.
        for (size_t i = 0; i < connections_.size(); i++) {
            connections_[i].from->wires.push_back(i);
            if (connections_[i].to != connections_[i].from)
                connections_[i].to->wires.push_back(i);
        }
        removed_wires_ = 0;
    }
}

void Patch::compact_when_sparse() const
{
    // The floor of 64 spares small patches, and the half rule spreads the cost of closing up over
    // many removals: 65 gaps among 129 entries trigger it (130 > 129), among 130 they do not.
    if ((freed_boxes_ > 64 && freed_boxes_ * 2 > boxes_.size()) ||
        (removed_wires_ > 64 && removed_wires_ * 2 > connections_.size()))
        compact();
}

bool Patch::disconnect(PatchBox *from, long outlet, PatchBox *to)
{
    for (size_t index : from->wires) {
        const PatchConnection &c = connections_[index];
        if (c.from == from && c.outlet == outlet && c.to == to) {
            hostra::outlet_disconnect(from->object, outlet, to->object);
            remove_wire(index);
            // This may clear and refill from->wires, the list being looped over, and move the
            // entry c refers to, so the return has to follow at once.
            compact_when_sparse();
            return true;
        }
    }
    return false;
}

void Patch::rewire()
{
    // After this no box pointer and no c.from below is null. remove_wire leaves gaps without
    // shifting entries, so i stays right when a wire is refused.
    compact();
    for (const auto &b : boxes_)
        hostra::outlet_disconnect_all(b->object);
    // Each wire was accepted once; a refusal now (out of memory) loses it.
    for (size_t i = 0; i < connections_.size(); i++) {
        const PatchConnection &c = connections_[i];
        if (hostra::outlet_connect(c.from->object, c.outlet, c.to->object) != ERR_NONE)
            remove_wire(i);
    }
}

CreateResult Patch::rebuild(PatchBox *box, t_dictionary *d)
{
    if (!place_of(box))
        return CreateResult::refused;
    if (!class_findbyname(CLASS_BOX, box->class_name))
        return CreateResult::unknown_class;
    t_atom dict_atom;
    atom_setobj(&dict_atom, d);
    // The new object is made while the old one is untouched, which lets a refusal return with
    // nothing changed.
    t_object *object = new_object(box->class_name, 1, &dict_atom);
    if (!object)
        return CreateResult::refused;
    // The wires into the box move to the new object in their places; the
    // box's own wires are made again from it, in connection order.
    bool retargeted = hostra::outlet_retarget(box->object, object) == ERR_NONE;
    hostra::outlet_disconnect_all(box->object);
    if (box->view)
        hostra::view_free(box->view);
    t_object *old = box->object;
    by_object_.erase(pointer_hash(old), [old](const auto &e) { return e.first == old; });
    by_object_.insert(pointer_hash(object), {object, box});
    box->object = object;
    box->view = hostra::view_new(object);
    box->last_mouse = t_pt{0, 0};
    object_free(old);
    if (!retargeted) {
        rewire();
        return CreateResult::ok;
    }
    // Cleared entries have a null from and are passed over. box->object is already the new object,
    // so a wire from the box to itself gets it at both ends.
    for (size_t index : box->wires) {
        const PatchConnection &c = connections_[index];
        // A refusal (the new object has fewer outlets, or no memory) loses it.
        if (c.from == box && hostra::outlet_connect(object, c.outlet, c.to->object) != ERR_NONE)
            remove_wire(index);
    }
    return CreateResult::ok;
}

void Patch::place(PatchBox *box, size_t index)
{
    size_t from = index_of(box);
    if (from == boxes_.size())
        return;
    std::unique_ptr<PatchBox> owned = std::move(boxes_[from]);
    boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(from));
    // Clamped after the removal, so index counts places among the other boxes: moving A to 2 in
    // [A, B, C, D] gives [B, C, A, D], and anything above 3 means the end.
    index = std::min(index, boxes_.size());
    boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    for (size_t i = std::min(from, index); i < boxes_.size(); i++)
        set_place(boxes_[i].get(), i);
}

// The pointer leads into the index entry itself, so set_place can write through it; read it before
// places_ changes, as free_box does.
size_t *Patch::place_of(const PatchBox *box) const
{
    auto *entry = places_.find(pointer_hash(box), [box](const auto &e) { return e.first == box; });
    return entry ? &entry->second : nullptr;
}

void Patch::set_place(const PatchBox *box, size_t index) const
{
    if (size_t *place = place_of(box))
        *place = index;
}

size_t Patch::index_of(const PatchBox *box) const
{
    // Gaps would make the stored place too high, so they close first.
    compact();
    size_t *place = place_of(box);
    return place ? *place : boxes_.size();
}

bool Patch::connected(const PatchBox *from, long outlet, const PatchBox *to) const
{
    // from may be a freed box, so it is looked up by address before its wires are read; to is only
    // compared.
    if (!place_of(from))
        return false;
    for (size_t index : from->wires) {
        const PatchConnection &c = connections_[index];
        if (c.from == from && c.outlet == outlet && c.to == to)
            return true;
    }
    return false;
}

void Patch::free_box(PatchBox *box)
{
    size_t *place = place_of(box);
    if (!place)
        return;
    size_t at = *place;
    // What the free reads next, loaded at once rather than one miss after
    // another in a patch past the caches.
    by_name_.prefetch(name_hash(box->name));
    by_object_.prefetch(pointer_hash(box->object));
    __builtin_prefetch(box->object);
    __builtin_prefetch(box->view);
    for (size_t index : box->wires)
        remove_wire(index);
    box->wires.clear();
    by_name_.erase(name_hash(box->name), [box](const PatchBox *b) { return b == box; });
    t_object *gone = box->object;
    by_object_.erase(pointer_hash(gone), [gone](const auto &e) { return e.first == gone; });
    hostra::outlet_disconnect_all(box->object);
    if (box->view)
        hostra::view_free(box->view);
    t_object *object = box->object;
    // Forget the name before the destructor runs, so that anything the box
    // reports while it goes is not printed under a dangling record.
    std::unique_ptr<PatchBox> owned = std::move(boxes_[at]);
    places_.erase(pointer_hash(box), [box](const auto &e) { return e.first == box; });
    freed_boxes_++;
    // The record in owned lives until the function returns, so it outlasts the object's
    // destructor.
    object_free(object);
}

void Patch::clear()
{
    connections_.clear(); // the host side goes with each box
    removed_wires_ = 0;
    // With connections_ empty, an index left in a wires list would be out of range, so the lists
    // are emptied before free_box walks them.
    for (const auto &b : boxes_)
        if (b)
            b->wires.clear();
    // free_box leaves an empty place at the back, which the next turn pops, taking back the one it
    // added to freed_boxes_. The count therefore ends at 0 without a compact().
    while (!boxes_.empty()) {
        if (!boxes_.back()) {
            boxes_.pop_back();
            freed_boxes_--;
            continue;
        }
        free_box(boxes_.back().get());
    }
    // Empty by now; this gives their arrays back.
    places_.clear();
    by_name_.clear();
    by_object_.clear();
}

bool Patch::rename(PatchBox *box, const std::string &name)
{
    if (name.empty() || find(name))
        return false;
    // The old entry is found by the old name's hash, so it must go before box->name changes.
    by_name_.erase(name_hash(box->name), [box](const PatchBox *b) { return b == box; });
    box->name = name;
    by_name_.insert(name_hash(name), box);
    return true;
}

PatchBox *Patch::find(const std::string &name) const
{
    PatchBox *const *entry =
        by_name_.find(name_hash(name), [&name](const PatchBox *b) { return b->name == name; });
    return entry ? *entry : nullptr;
}

PatchBox *Patch::find_object(const void *object) const
{
    // The object is compared by address and not read, so a pointer to something already freed may
    // be asked about.
    auto *entry = by_object_.find(pointer_hash(object),
                                  [object](const auto &e) { return e.first == object; });
    return entry ? entry->second : nullptr;
}

} // namespace hostra::app
