// Boxes for the test programs: made from a box dictionary as a patch makes
// them, messages sent by name through the host's typed dispatch, attributes
// set and read as the inspector does, and a box's own routines looked up by
// name. Main thread only.
#pragma once

#include <gtest/gtest.h>

#include <hostra/hostra.h>

#include "binding/envel_box.h"
#include "binding/target_handler.h"
#include "support/atoms.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace support {

// Box dictionary entries: attribute (or key) name, then its atoms.
using Entries = std::vector<std::pair<const char *, Atoms>>;

// A dictionary holding the entries; the caller frees it.
inline t_dictionary *dictionary_of(const Entries &entries)
{
    t_dictionary *d = dictionary_new();
    for (const auto &entry : entries) {
        std::vector<t_atom> atoms = raw(entry.second);
        dictionary_appendatoms(d, gensym(entry.first), (long)atoms.size(), atoms.data());
    }
    return d;
}

// A box of class cls ("envel" or "nx.envel") made from d, which stays the
// caller's; NULL when the host refuses.
inline t_object *box_from(const char *cls, t_dictionary *d)
{
    t_atom arg;
    atom_setobj(&arg, d);
    return (t_object *)object_new_typed(CLASS_BOX, gensym(cls), 1, &arg);
}

inline t_object *box_new(const char *cls, const Entries &entries = {})
{
    t_dictionary *d = dictionary_of(entries);
    t_object *box = box_from(cls, d);
    object_free(d);
    return box;
}

inline envel_box *rec(t_object *box) { return (envel_box *)box; }

// Frees the box when a test leaves early on a failed assertion.
struct BoxFree {
    void operator()(t_object *box) const { object_free(box); }
};
using OwnedBox = std::unique_ptr<t_object, BoxFree>;

// A message by name, as a patch sends it. Returns what the host returned
// (ERR_NONE when a routine ran).
inline t_err send_atoms(void *box, const char *selector, std::vector<t_atom> atoms)
{
    return object_method_typed(box, gensym(selector), (long)atoms.size(),
                               atoms.empty() ? nullptr : atoms.data(), nullptr);
}

inline t_err send(t_object *box, const char *selector, const Atoms &atoms = {})
{
    return send_atoms(box, selector, raw(atoms));
}

inline t_err send(envel_box *x, const char *selector, const Atoms &atoms = {})
{
    return send_atoms(x, selector, raw(atoms));
}

// A message whose every value is a float atom, whole numbers too.
inline t_err send_floats(void *box, const char *selector, const std::vector<double> &values)
{
    return send_atoms(box, selector, float_atoms(values));
}

// Sets an attribute as the inspector would.
inline t_err attr_set_atoms(void *box, const char *name, std::vector<t_atom> atoms)
{
    return object_attr_setvalueof(box, gensym(name), (long)atoms.size(), atoms.data());
}

inline t_err attr_set(t_object *box, const char *name, const Atoms &atoms)
{
    return attr_set_atoms(box, name, raw(atoms));
}

// The attribute's value as numbers (symbols read as 0); empty when absent.
inline std::vector<double> attr_numbers(t_object *box, const char *name)
{
    long argc = 0;
    t_atom *argv = nullptr;
    std::vector<double> out;
    if (object_attr_getvalueof(box, gensym(name), &argc, &argv) != ERR_NONE)
        return out;
    for (long i = 0; i < argc; i++)
        out.push_back(atom_getfloat(argv + i));
    sysmem_freeptr(argv);
    return out;
}

// Property atoms of the box's attribute: empty when absent.
inline std::vector<t_atom> attr_prop(t_object *box, const char *name, const char *prop)
{
    t_object *attr = object_attr_get(box, gensym(name));
    long argc = 0;
    t_atom *argv = nullptr;
    if (!attr || attr_getproperty(attr, gensym(prop), &argc, &argv) != ERR_NONE)
        return {};
    return std::vector<t_atom>(argv, argv + argc);
}

// The box's routine registered under name, cast to its real type; NULL
// when the class has none.
template <class Routine> Routine routine(void *box, const char *name)
{
    method m = object_getmethod(box, gensym(name));
    return reinterpret_cast<Routine>(reinterpret_cast<void (*)()>(m));
}

// An internal target_ handler (registered under selector) on channel ch,
// called the way the module's own dispatch calls it.
inline void send_target(void *box, const char *selector, t_atom_long ch,
                        std::vector<t_atom> atoms = {})
{
    auto fn = routine<envel_target_fn>(box, selector);
    ASSERT_NE(fn, nullptr) << selector;
    fn((envel_box *)box, ch, (long)atoms.size(), atoms.data());
}

// The box's own getvalueof / setvalueof / jsave routines, called as the
// host calls them (ERR_GENERIC when the class has none).
inline t_err getvalueof(t_object *box, long *argc, t_atom **argv)
{
    using get_fn = t_err (*)(t_object *, long *, t_atom **);
    auto fn = routine<get_fn>(box, "getvalueof");
    return fn ? fn(box, argc, argv) : (t_err)ERR_GENERIC;
}

// The whole value, or an empty list when getvalueof fails.
inline std::vector<t_atom> value_of(t_object *box)
{
    long argc = 0;
    t_atom *argv = nullptr;
    std::vector<t_atom> out;
    if (getvalueof(box, &argc, &argv) == ERR_NONE && argv)
        out.assign(argv, argv + argc);
    sysmem_freeptr(argv);
    return out;
}

inline t_err setvalueof(t_object *box, const Atoms &atoms)
{
    using set_fn = t_err (*)(t_object *, long, t_atom *);
    auto fn = routine<set_fn>(box, "setvalueof");
    std::vector<t_atom> argv = raw(atoms);
    return fn ? fn(box, (long)argv.size(), argv.empty() ? nullptr : argv.data())
              : (t_err)ERR_GENERIC;
}

// jsave into a new dictionary that already holds entries (the caller frees
// it).
inline t_dictionary *saved(t_object *box, const Entries &entries = {})
{
    using jsave_fn = void (*)(t_object *, t_dictionary *);
    t_dictionary *d = dictionary_of(entries);
    auto fn = routine<jsave_fn>(box, "jsave");
    EXPECT_NE(fn, nullptr);
    if (fn)
        fn(box, d);
    return d;
}

// The atoms stored under key in d (empty when absent).
inline std::vector<t_atom> entry(t_dictionary *d, const char *key)
{
    long argc = 0;
    t_atom *argv = nullptr;
    if (dictionary_getatoms(d, gensym(key), &argc, &argv) != ERR_NONE)
        return {};
    return std::vector<t_atom>(argv, argv + argc);
}

} // namespace support
