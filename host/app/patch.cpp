// Box creation, wiring and deletion for the patch.
#include "patch.h"

#include "utf8_text.h"
#include "api/hostra_host.h"

#include <algorithm>

namespace hostra::app {

using stdargs_routine = t_err (*)(t_dictionary *d, t_symbol *s, long argc, t_atom *argv);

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
    places_[box.get()] = boxes_.size();
    by_name_.try_emplace(name, box.get()); // the first box of a name is found, as before
    by_object_[object] = box.get();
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
    connections_.push_back({from, outlet, to});
    from->wires.push_back(connections_.size() - 1);
    if (to != from)
        to->wires.push_back(connections_.size() - 1);
    return true;
}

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
    if (freed_boxes_ > 0) {
        std::erase_if(boxes_, [](const auto &b) { return !b; });
        for (size_t i = 0; i < boxes_.size(); i++)
            places_[boxes_[i].get()] = i;
        freed_boxes_ = 0;
    }
    if (removed_wires_ > 0) {
        std::erase_if(connections_, [](const PatchConnection &c) { return !c.from; });
        for (const auto &b : boxes_)
            b->wires.clear();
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
            compact_when_sparse();
            return true;
        }
    }
    return false;
}

void Patch::rewire()
{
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
    if (!places_.count(box))
        return CreateResult::refused;
    if (!class_findbyname(CLASS_BOX, box->class_name))
        return CreateResult::unknown_class;
    t_atom dict_atom;
    atom_setobj(&dict_atom, d);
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
    by_object_.erase(old);
    by_object_[object] = box;
    box->object = object;
    box->view = hostra::view_new(object);
    box->last_mouse = t_pt{0, 0};
    object_free(old);
    if (!retargeted) {
        rewire();
        return CreateResult::ok;
    }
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
    index = std::min(index, boxes_.size());
    boxes_.insert(boxes_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    for (size_t i = std::min(from, index); i < boxes_.size(); i++)
        places_[boxes_[i].get()] = i;
}

size_t Patch::index_of(const PatchBox *box) const
{
    compact();
    auto it = places_.find(box);
    return it == places_.end() ? boxes_.size() : it->second;
}

bool Patch::connected(const PatchBox *from, long outlet, const PatchBox *to) const
{
    if (!places_.count(from))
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
    auto place = places_.find(box);
    if (place == places_.end())
        return;
    size_t at = place->second;
    for (size_t index : box->wires)
        remove_wire(index);
    box->wires.clear();
    if (auto named = by_name_.find(box->name); named != by_name_.end() && named->second == box)
        by_name_.erase(named);
    by_object_.erase(box->object);
    hostra::outlet_disconnect_all(box->object);
    if (box->view)
        hostra::view_free(box->view);
    t_object *object = box->object;
    // Forget the name before the destructor runs, so that anything the box
    // reports while it goes is not printed under a dangling record.
    std::unique_ptr<PatchBox> owned = std::move(boxes_[at]);
    places_.erase(place);
    freed_boxes_++;
    object_free(object);
}

void Patch::clear()
{
    connections_.clear(); // the host side goes with each box
    removed_wires_ = 0;
    for (const auto &b : boxes_)
        if (b)
            b->wires.clear();
    while (!boxes_.empty()) {
        if (!boxes_.back()) {
            boxes_.pop_back();
            freed_boxes_--;
            continue;
        }
        free_box(boxes_.back().get());
    }
}

bool Patch::rename(PatchBox *box, const std::string &name)
{
    if (name.empty() || find(name))
        return false;
    if (auto named = by_name_.find(box->name); named != by_name_.end() && named->second == box)
        by_name_.erase(named);
    box->name = name;
    by_name_.try_emplace(name, box);
    return true;
}

PatchBox *Patch::find(const std::string &name) const
{
    auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
}

PatchBox *Patch::find_object(const void *object) const
{
    auto it = by_object_.find(object);
    return it == by_object_.end() ? nullptr : it->second;
}

} // namespace hostra::app
