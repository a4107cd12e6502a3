// The attribute record behind every attribute object, and the helpers the
// attribute and box sources share: value kinds, field storage, clip filter,
// property text parsing. Only host/api/ attribute and box sources include
// this. Records are written while a class is set up (main thread) and only
// read after that; instance values are the caller's to serialise.
#pragma once

#include "api/objects/object_records.h"

#include <cstdarg>
#include <utility>
#include <vector>

namespace hostra {

// Releases the class's attribute objects (attrs, sticky, kept); call when a
// class record is destroyed. attr_class.cpp.
void class_attrs_release(t_class *c);

// Attribute messages: when x's class has an attribute named s, sets it to
// the atoms (nothing when argc is 0) and returns true; false when there is
// no such attribute. object_method_typed calls this when the class has no
// routine named s, before falling back to "anything". attr_message.cpp.
bool attr_message(void *x, t_symbol *s, long argc, t_atom *argv);

// Casts between routine types through void(*)(): the host calls a routine
// with the signature its registration implies.
template <class To, class From> To routine_cast(From f)
{
    return reinterpret_cast<To>(reinterpret_cast<void (*)()>(f));
}

using Atoms = std::vector<t_atom>;
using PropertyList = std::vector<std::pair<t_symbol *, Atoms>>; // registration order

struct AttrRecord {
    t_symbol *name = nullptr;
    t_symbol *kind = nullptr; // "char", "long", "float32", "float64", "symbol", "atom"
    long size = 1;            // element count
    long offset = -1;         // byte offset in the instance record; -1: no field
    long countoffset = 0;     // offset of the int32 used count; 0: always size
    method getter = nullptr;  // NULL: the host's own
    method setter = nullptr;  // NULL: the host's own
    bool clip = false;
    double clip_min = 0, clip_max = 0;
    bool use_min = false, use_max = false;
    PropertyList props;
    Atoms value;                  // free-standing attributes (attribute_new_format)
    t_symbol *alias_of = nullptr; // style alias: the attribute this one sets
    // Host box attributes: where the value is kept in the box's BoxRecord
    // (the first of its atoms in attr_atoms); -1 for every other attribute.
    long box_slot = -1;
    // Called after the host's own store wrote the value (patching_rect keeps
    // the box geometry in step).
    void (*after_store)(t_object *x, AttrRecord *a) = nullptr;
};

// The instance record of attribute objects: the header, then the record,
// which the class's free routine deletes.
struct AttrObject {
    t_object ob;
    AttrRecord *rec;
};

// Makes a new attribute object owning rec (deleted on failure). NULL when
// memory runs out.
t_object *attr_object_new(AttrRecord *rec);
// The record of an attribute object; NULL for anything else (NULL included).
AttrRecord *attr_record(void *o);

// Value kinds, interned once.
struct KindSymbols {
    t_symbol *char8, *long32, *float32, *float64, *symbol, *atom;
};
const KindSymbols &kinds();
bool kind_known(t_symbol *kind);
long kind_element_size(t_symbol *kind); // bytes of one element; 0 for unknown

// The class's attribute object of that name, or NULL.
t_object *class_attr_object(t_class *c, t_symbol *name);
// The attribute object of x's class of that name, or NULL.
t_object *object_attr_object(void *x, t_symbol *name);

// Properties of a record: NULL when absent. Setting replaces in place (the
// first registration keeps its position).
const Atoms *attr_property(const AttrRecord *a, t_symbol *prop);
void attr_property_set(AttrRecord *a, t_symbol *prop, Atoms atoms);
// A property's first atom as a number; fallback when absent or not a number.
double attr_property_number(const AttrRecord *a, const char *prop, double fallback);

// Reads property text into atoms: words split at spaces, a double-quoted word
// is one symbol. "long" gives longs, "float32"/"float64" floats, "char"
// longs, "symbol" symbols, "atom" (and anything else) by literal kind. A word
// that is no number stays a symbol.
Atoms parse_text(const char *text, t_symbol *kind);
// Reads fmt ("s" symbol, "l" C long, "f" double) from args.
Atoms format_atoms(const char *fmt, va_list args);

// Limits every number in atoms by the record's clip filter; NaN becomes the
// low bound when there is one, else 0.
void attr_apply_clip(const AttrRecord *a, Atoms &atoms);

// The host's own store and read of x's value (field, box storage or alias
// target). store ignores atoms of the wrong kind (the element keeps its
// value), extra atoms, and missing ones (the rest keep theirs).
void attr_store(t_object *x, t_object *attr, long argc, const t_atom *argv);
// Fills out with the value (the used count for arrays with a count field).
void attr_read(t_object *x, t_object *attr, Atoms &out);

// Number of elements currently held (size, or the count field clamped to
// 0..size).
long attr_used_count(t_object *x, const AttrRecord *a);

} // namespace hostra

namespace hostra {

// Redraw coalescing: while an attribute of a box is being set, the host's
// own redraw for a "paint" attribute is skipped when the box already asked
// for one since the set began (its setter, or jbox_notify).
bool attr_set_redrew(t_object *box);

} // namespace hostra
