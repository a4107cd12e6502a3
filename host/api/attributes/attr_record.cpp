// Attribute objects: the host-internal class behind them, their creation
// (attr_offset_new, attr_offset_array_new, attribute_new_format), their own
// messages ("setmethod", "getname", "gettype") and release. Main thread,
// while classes are set up.
#include "api/attributes/attr_record.h"

#include <cstring>
#include <new>

namespace hostra {
namespace {

// Attribute objects are built in two stages: new_record checks the arguments and starts an
// AttrRecord, then attr_object_new wraps it in an object of one shared internal class. The object
// owns the record from then on, and freeing it deletes the record. Code that holds only an object
// pointer gets back to the record through attr_record, which checks the class first. The getter
// and setter are given at construction or replaced later by the "setmethod" message.
void attr_object_free(AttrObject *x)
{
    delete x->rec;
    x->rec = nullptr;
}

// The attribute object's own messages (object_method_imp):
//   "setmethod": a1 = "get" or "set", a2 = the routine (NULL: the host's own);
//   "getname":   the attribute's name;  "gettype": its kind symbol.
void *attr_native_imp(void *o, t_symbol *s, void *a1, void *a2, void *, void *, bool *handled)
{
    AttrRecord *rec = static_cast<AttrObject *>(o)->rec;
    *handled = true;
    if (s == gensym("setmethod")) {
        // The selector is compared as an interned pointer. A selector other than "get" or "set"
        // changes nothing, yet the message still counts as handled.
        t_symbol *which = static_cast<t_symbol *>(a1);
        method routine = routine_cast<method>(a2);
        if (rec && which == gensym("get"))
            rec->getter = routine;
        else if (rec && which == gensym("set"))
            rec->setter = routine;
        return nullptr;
    }
    if (s == gensym("getname"))
        return rec ? rec->name : nullptr;
    if (s == gensym("gettype"))
        return rec ? rec->kind : nullptr;
    *handled = false;
    // With handled false, the NULL means an unknown message; with handled true, NULL is itself the
    // answer.
    return nullptr;
}

// The class is made once per process, registered in no host (no patch can
// create an attribute by name) and lives as long as the process.
t_class *attr_class()
{
    // The initialiser runs once, so a NULL from a failed creation is kept too, and attr_object_new
    // then fails on each later call.
    static t_class *c = [] {
        t_class *k =
            internal_class("attribute", sizeof(AttrObject), routine_cast<method>(attr_object_free));
        if (k)
            k->native_imp = attr_native_imp;
        return k;
    }();
    return c;
}

AttrRecord *new_record(const char *name, t_symbol *kind, long size)
{
    // Every record built here has a known kind and at least one element, so its element size is
    // above zero and field arithmetic can rely on it. A NULL kind is refused by kind_known.
    if (!name || !*name || !kind_known(kind) || size < 1)
        return nullptr;
    AttrRecord *a = new (std::nothrow) AttrRecord;
    if (!a)
        return nullptr;
    a->name = gensym(name);
    a->kind = kind;
    a->size = size;
    return a;
}

} // namespace

t_object *attr_object_new(AttrRecord *rec)
{
    t_class *c = attr_class();
    AttrObject *x = c ? static_cast<AttrObject *>(object_alloc(c)) : nullptr;
    // The record is consumed on failure as well, so callers must not touch or delete rec after
    // this call.
    if (!x) {
        delete rec;
        return nullptr;
    }
    x->rec = rec;
    return &x->ob;
}

AttrRecord *attr_record(void *o)
{
    t_object *ob = static_cast<t_object *>(o);
    if (!ob || ob->o_class != attr_class())
        return nullptr;
    // The cast relies on ob being the first member of AttrObject.
    return reinterpret_cast<AttrObject *>(ob)->rec;
}

const KindSymbols &kinds()
{
    static const KindSymbols k{gensym("char"),    gensym("long"),   gensym("float32"),
                               gensym("float64"), gensym("symbol"), gensym("atom")};
    return k;
}

bool kind_known(t_symbol *kind) { return kind_element_size(kind) > 0; }

long kind_element_size(t_symbol *kind)
{
    if (!kind)
        return 0;
    if (kind == kinds().char8)
        return 1;
    // A "long" field takes four bytes, whatever the size of a C long. Element 2 of a "long" array
    // at offset 40 therefore lies at 40 + 2 * 4 = 48.
    if (kind == kinds().long32 || kind == kinds().float32)
        return 4;
    if (kind == kinds().float64)
        return 8;
    if (kind == kinds().symbol)
        return sizeof(t_symbol *);
    if (kind == kinds().atom)
        return sizeof(t_atom);
    return 0;
}

} // namespace hostra

using namespace hostra;

t_object *attr_offset_new(const char *name, t_symbol *kind, long, method getter, method setter,
                          long offset)
{
    // A single value is an array of one; count offset 0 means there is no count field, so one
    // element is always in use.
    return attr_offset_array_new(name, kind, 1, 0, getter, setter, 0, offset);
}

t_object *attr_offset_array_new(const char *name, t_symbol *kind, long size, long, method getter,
                                method setter, long countoffset, long offset)
{
    // A negative offset is refused because -1 in a record means that it has no field.
    if (offset < 0 || countoffset < 0)
        return nullptr;
    AttrRecord *a = new_record(name, kind, size);
    if (!a)
        return nullptr;
    a->offset = offset;
    a->countoffset = countoffset;
    a->getter = getter;
    a->setter = setter;
    return attr_object_new(a);
}

t_object *attribute_new_format(const char *name, t_symbol *kind, long, const char *fmt, ...)
{
    AttrRecord *a = new_record(name, kind, 1);
    if (!a)
        return nullptr;
    va_list args;
    va_start(args, fmt);
    a->value = format_atoms(fmt, args);
    va_end(args);
    // The size follows the atoms read: "lf" gives 2. An empty or NULL format still gives 1, which
    // keeps the size at least one. The offset stays -1, so attr_read returns these stored atoms.
    a->size = a->value.empty() ? 1 : static_cast<long>(a->value.size());
    return attr_object_new(a);
}

t_symbol *attr_getname(t_object *attr)
{
    AttrRecord *a = attr_record(attr);
    return a ? a->name : nullptr;
}

t_err attr_addfilter_clip(t_object *attr, double min, double max, long usemin, long usemax)
{
    AttrRecord *a = attr_record(attr);
    if (!a)
        return ERR_INVALID_PTR;
    // Bounds are swapped only when both are in use: 10 and 2 become 2..10. An unused bound may
    // hold any value without disturbing the other.
    if (usemin && usemax && min > max) {
        double t = min;
        min = max;
        max = t;
    }
    // Calling again with both flags zero turns an earlier filter off.
    a->clip = usemin || usemax;
    a->clip_min = min;
    a->clip_max = max;
    a->use_min = usemin != 0;
    a->use_max = usemax != 0;
    return ERR_NONE;
}
