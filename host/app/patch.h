// The patch: the boxes a script or patch file created, by name, with their
// wiring and one headless view each. It owns the boxes and views and frees
// them in clear() or its destructor. Main thread only; the host record the
// boxes belong to must be current.
#pragma once

#include <hostra/hostra.h>

#include "api/flat_index.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace hostra::app {

using hostra::FlatIndex;

struct PatchBox {
    std::string name;
    t_symbol *class_name = nullptr;
    t_object *object = nullptr;
    t_object *view = nullptr; // the headless view used for paint and mouse
    t_pt last_mouse{0, 0};    // last position delivered to the box
    // Where the box's wires are in the patch's connection list, in
    // connection order (kept by Patch; some may name removed wires).
    std::vector<size_t> wires;
};

struct PatchConnection {
    PatchBox *from = nullptr;
    long outlet = 0;
    PatchBox *to = nullptr;
};

// What a box is created from: typed old-style arguments, and the entries of
// the box dictionary (each key with its atoms, in order).
struct BoxSetup {
    std::vector<t_atom> args;
    std::vector<std::pair<t_symbol *, std::vector<t_atom>>> entries;
};

// The routine registered under `name` in class c (internal ones too), or NULL.
method class_routine(t_class *c, const char *name);

// Casts a registered routine to its real signature (through the generic
// function pointer type, which the compiler accepts without a warning).
template <class Routine> Routine routine_cast(method m)
{
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(m));
}

// bad_name: the name is empty, not UTF-8 or holds a NUL (a patch file
// could not store it).
enum class CreateResult { ok, unknown_class, refused, bad_name };

// True when a box may have this name: UTF-8 text, not empty, with no NUL.
bool valid_box_name(const std::string &name);

class Patch {
public:
    Patch() = default;
    Patch(const Patch &) = delete;
    Patch &operator=(const Patch &) = delete;
    ~Patch() { clear(); }

    // Creates a box named `name` of class `class_name` (namespace "box").
    // The box dictionary holds the "stdargs" conversion of setup.args (when
    // the class has that routine and there are args), then setup.entries;
    // the constructor gets the args followed by the dictionary. On success
    // *out is the new box; otherwise nothing changed. A name that is not
    // valid_box_name is refused first.
    CreateResult create(const std::string &name, t_symbol *class_name, const BoxSetup &setup,
                        PatchBox **out);
    // Creates a box of class `class_name` from a whole box dictionary (as a
    // patch file gives it); the dictionary stays the caller's.
    CreateResult create_from_dictionary(const std::string &name, t_symbol *class_name,
                                        t_dictionary *d, PatchBox **out);

    // Wires outlet `outlet` of from to the inlet of to. False when the host
    // refuses (bad outlet index).
    bool connect(PatchBox *from, long outlet, PatchBox *to);
    // Removes that wire (the first such, when it was made twice); false when
    // there is none. The other wires keep their order.
    bool disconnect(PatchBox *from, long outlet, PatchBox *to);

    // Replaces the box's object by a new one of its class made from the box
    // dictionary d (which stays the caller's). The record, its name, place
    // and wiring stay; only `object` and `view` change. On failure nothing
    // changed and the result is not ok.
    CreateResult rebuild(PatchBox *box, t_dictionary *d);
    // Moves the box to position `index` of the creation order (clamped to
    // the end); the order is the drawing and saving order.
    void place(PatchBox *box, size_t index);
    // The box's position in the creation order; boxes().size() when absent.
    size_t index_of(const PatchBox *box) const;
    // True when outlet `outlet` of from already feeds to (the host makes a
    // connection once).
    bool connected(const PatchBox *from, long outlet, const PatchBox *to) const;

    // Gives the box another name; false when the name is empty or another
    // box has it (nothing changed then). Wiring and order stay.
    bool rename(PatchBox *box, const std::string &name);
    // Disconnects the box both ways, frees its view and the box itself.
    void free_box(PatchBox *box);
    // Frees every box, last created first.
    void clear();

    // Exchanges the whole content with other (patch files build a new patch
    // aside and swap it in when it is complete).
    void swap(Patch &other) noexcept
    {
        boxes_.swap(other.boxes_);
        connections_.swap(other.connections_);
        by_name_.swap(other.by_name_);
        by_object_.swap(other.by_object_);
        places_.swap(other.places_);
        std::swap(freed_boxes_, other.freed_boxes_);
        std::swap(removed_wires_, other.removed_wires_);
    }

    PatchBox *find(const std::string &name) const;
    PatchBox *find_object(const void *object) const;
    // Both lists as they are now; a free_box or disconnect changes them (as
    // an erase would), so take them again after one.
    const std::vector<std::unique_ptr<PatchBox>> &boxes() const
    {
        compact();
        return boxes_;
    }
    const std::vector<PatchConnection> &connections() const
    {
        compact();
        return connections_;
    }

private:
    // Drops every wire in the host and makes them again in connections_
    // order, so each outlet sends in the order the wires were made.
    void rewire();
    // A freed box leaves an empty place in boxes_ and a removed wire a
    // cleared entry (from NULL) in connections_, so that freeing one box or
    // wire costs what it touches; the lists close up when next read (the
    // wires also once half of them are gaps).
    void compact() const;
    void compact_when_sparse() const;
    void remove_wire(size_t index);
    t_object *new_object(t_symbol *class_name, long argc, t_atom *argv);
    CreateResult create_with_atoms(const std::string &name, t_symbol *class_name, long argc,
                                   t_atom *argv, PatchBox **out);

    // Each box's index in boxes_: the place of box, or NULL when it is not
    // the patch's (it may have been freed; only its address is compared).
    size_t *place_of(const PatchBox *box) const;
    void set_place(const PatchBox *box, size_t index) const;

    mutable std::vector<std::unique_ptr<PatchBox>> boxes_; // creation order
    mutable std::vector<PatchConnection> connections_;     // connection order
    mutable FlatIndex<std::pair<const PatchBox *, size_t>> places_;
    mutable size_t freed_boxes_ = 0;   // empty places in boxes_
    mutable size_t removed_wires_ = 0; // cleared connections_
    // Lookups by name (the first box of a name) and by object, so a patch
    // of many boxes finds each in constant time.
    FlatIndex<PatchBox *> by_name_;
    FlatIndex<std::pair<const void *, PatchBox *>> by_object_;
};

} // namespace hostra::app
