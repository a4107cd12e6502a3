// The records of the objects family: class records (behind t_class),
// outlets, the per-object host data behind t_object::o_host and the per-box
// data behind t_jbox::b_host. Only host/api/ files include this. Class
// records are written while classes are set up (main thread) and read-only
// after that.
#pragma once

#include <hostra/hostra.h>

#include "api/hostra_host.h"
#include "api/flat_index.h"
#include "api/internal.h"

#include <atomic>
#include <map>
#include <utility>
#include <vector>

namespace hostra {

struct MethodRecord {
    t_symbol *name = nullptr;
    method fn = nullptr;
    std::vector<short> types;        // argument kinds, without the ending 0
    t_object *object = nullptr;      // method object (carries marks such as "undocumented")
    short kinds_terminated[9] = {0}; // types with the ending 0 (object_getmethodtypes)
};

struct AttrRecord; // attr_record.h

struct ClassRecord {
    t_symbol *name = nullptr;
    t_symbol *name_space = nullptr; // set by class_register
    method newm = nullptr;
    method freem = nullptr;
    long size = 0;
    long flags = 0;
    std::vector<MethodRecord> methods;         // registration order
    // Name -> index in methods, in one array, so that dispatch by name
    // reads one or two neighbouring entries.
    FlatIndex<std::pair<t_symbol *, size_t>> method_index;
    std::map<t_symbol *, t_object *> extras;   // class_extra_store; "methods" is a hashtab
    std::vector<t_object *> attrs;             // attribute objects, registration order
    std::map<t_symbol *, t_object *> attr_by_name;
    std::map<t_symbol *, t_object *> sticky; // property name -> sticky attribute object
    std::vector<t_symbol *> style_attrs;
    t_rect default_rect{0, 0, 100, 22}; // from patching_rect's default
    bool box = false;                   // set by jbox_initclass: instances are t_jbox
    // Objects the class keeps alive until it goes: sticky attributes that
    // were cleared or replaced (the module may still hold them).
    std::vector<t_object *> kept;
    // Host-native answers to object_method_imp, installed by the host file
    // that gives a class that behaviour (attributes for attribute objects).
    // Consulted before the class's routines: sets *handled when it answered
    // s (its result is then returned) and leaves it false otherwise.
    void *(*native_imp)(void *x, t_symbol *s, void *a1, void *a2, void *a3, void *a4,
                        bool *handled) = nullptr;
    // object_clone of a host-internal class whose record a byte copy would
    // share (containers); used when the class has no "object_clone" routine.
    t_object *(*native_clone)(t_object *x) = nullptr;
};

// Behind t_class*: the public type is opaque, so t_class is this record.
} // namespace hostra
struct t_class : hostra::ClassRecord {};
namespace hostra {

struct Connection {
    t_object *to = nullptr;
};

} // namespace hostra
struct t_outlet {
    t_object *owner = nullptr;
    t_symbol *type = nullptr; // NULL: any message
    std::vector<hostra::Connection> connections;
};
namespace hostra {

struct BoxRecord;

// A few values of an object by name (an object stores a handful at most):
// a list searched in order, smaller than a tree and one allocation.
template <class Value> using KeyedList = std::vector<std::pair<t_symbol *, Value>>;

template <class Value> Value *keyed_find(KeyedList<Value> &list, t_symbol *key)
{
    for (auto &entry : list)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}
// Sets key's value, adding the entry when there is none. May throw
// std::bad_alloc; then the list is unchanged.
template <class Value> void keyed_set(KeyedList<Value> &list, t_symbol *key, Value value)
{
    if (Value *v = keyed_find(list, key))
        *v = std::move(value);
    else
        list.emplace_back(key, std::move(value));
}

// Behind t_object::o_host.
struct ObjectRecord {
    std::vector<t_outlet *> outlets;        // index 0 = leftmost
    std::vector<t_object *> subscribers;    // object_attach_byptr clients
    KeyedList<t_object *> obex;             // object_obex_store
    std::vector<t_symbol *> disabled_attrs; // object_attr_setdisabled
    KeyedList<std::vector<t_atom>> props;   // object_addattr_parse on this object
    std::vector<t_outlet *> incoming;       // outlets of others connected to this object
    std::vector<t_object *> servers;        // objects this one is attached to
};

ObjectRecord *object_record(void *x); // creates it on first use; NULL for NULL

struct ViewRecord; // graphics side

// Behind t_jbox::b_host.
struct BoxRecord {
    t_rect rect{0, 0, 100, 22};
    bool ready = false;
    bool dragdelta = false;
    std::vector<t_object *> views; // views showing this box (they own their layers)
    // Values of the host's box attributes (fontname, fontsize, ...), each
    // from its attribute's box_slot on, kept in the record itself: every
    // box has them, and the record is one allocation. Bit n of attr_written
    // is set once the value at slot n was given its kind's zero.
    static constexpr long attr_atom_count = 10;
    t_atom attr_atoms[attr_atom_count];
    uint32_t attr_written = 0;
    // Redraw requests so far (coalesces an attribute set's redraws); any
    // thread may request a redraw.
    std::atomic<long> redraws{0};
};

BoxRecord *box_record(void *box); // NULL when not a box (or not set up by jbox_new); box_life.cpp

// A process-wide class for host-internal objects (containers, method
// objects, the symbol through object): made on first use, registered in no
// host, lives as long as the process. Thread-safe. NULL when it cannot be made.
t_class *internal_class(const char *name, long size, method freem);

// The method record of x's class for s, or NULL.
const MethodRecord *object_method_record(void *x, t_symbol *s);

// Parts of object_free kept by the files that own the data: detach x from
// its subscribers and servers (notify.cpp); disconnect x's outlets and the
// connections to x, and free its outlets (outlets.cpp).
void subscribers_release(t_object *x);
void outlets_release(t_object *x);

} // namespace hostra
