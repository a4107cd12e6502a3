// Attributes of a class: adding them (with the class's sticky properties),
// looking them up, their properties (parse, format, atoms), marks on other
// host objects, sticky properties, style attributes and style aliases.
// Main thread, while the class is set up.
#include "api/attributes/attr_record.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <set>

namespace hostra {
namespace {

// Parks an object the class no longer uses so that class_attrs_release still frees it. The search
// stops it being listed twice.
void keep(t_class *c, t_object *o)
{
    if (o && std::find(c->kept.begin(), c->kept.end(), o) == c->kept.end())
        c->kept.push_back(o);
}

// Whether the record's field (and count field) lie inside the instance.
bool fits_instance(const t_class *c, const AttrRecord *a)
{
    // A negative offset or a box slot means the value isn't stored at an offset in the instance,
    // so there is nothing to bound.
    if (a->offset < 0 || a->box_slot >= 0)
        return true;
    // With 8-byte elements, two values at offset 56 end at 72, which a 64-byte instance refuses.
    // Without this check a later store would write past the instance.
    long end = a->offset + a->size * kind_element_size(a->kind);
    if (end > c->size)
        return false;
    return a->countoffset <= 0 || a->countoffset + 4 <= c->size;
}

// patching_rect's "default" is the class's default box rectangle.
void update_default_rect(t_class *c, const AttrRecord *a)
{
    // Called after every property change and registration, so attributes of other names leave
    // here.
    if (a->name != gensym("patching_rect"))
        return;
    const Atoms *v = attr_property(a, gensym("default"));
    if (!v || v->size() < 4)
        return;
    // A value that is not finite becomes 0, and width and height are then raised to at least 1:
    // 10, 20, 0.5, NaN gives the rectangle 10, 20, 1, 1.
    double r[4];
    for (int i = 0; i < 4; ++i) {
        double d = atom_getfloat(&(*v)[i]);
        r[i] = std::isfinite(d) ? d : 0.0;
    }
    c->default_rect = t_rect{r[0], r[1], r[2] < 1 ? 1 : r[2], r[3] < 1 ? 1 : r[3]};
}

// The shared end of the parse, format and atoms entry points. The attribute must already be
// registered under attrname, otherwise the values are dropped with ERR_GENERIC.
t_err set_class_property(t_class *c, const char *attrname, const char *propname, Atoms atoms)
{
    if (!c || !attrname || !propname)
        return ERR_INVALID_PTR;
    AttrRecord *a = attr_record(class_attr_object(c, gensym(attrname)));
    if (!a)
        return ERR_GENERIC;
    attr_property_set(a, gensym(propname), std::move(atoms));
    update_default_rect(c, a);
    return ERR_NONE;
}

// Property kinds that follow the attribute's own value kind.
bool takes_attr_kind(const char *propname)
{
    // Symbols are interned, so comparing pointers compares the names.
    t_symbol *p = gensym(propname);
    return p == gensym("default") || p == gensym("legacydefault") || p == gensym("defaultname");
}

} // namespace

t_object *class_attr_object(t_class *c, t_symbol *name)
{
    if (!c || !name)
        return nullptr;
    auto it = c->attr_by_name.find(name);
    return it == c->attr_by_name.end() ? nullptr : it->second;
}

t_object *object_attr_object(void *x, t_symbol *name)
{
    t_object *o = static_cast<t_object *>(x);
    return o ? class_attr_object(o->o_class, name) : nullptr;
}

// Frees every object the class owns, whether it is registered, sticky or parked by keep. One
// object can be in several of those lists, so they are merged into a set first and each is freed
// once.
void class_attrs_release(t_class *c)
{
    if (!c)
        return;
    std::set<t_object *> all(c->attrs.begin(), c->attrs.end());
    for (auto &s : c->sticky)
        all.insert(s.second);
    all.insert(c->kept.begin(), c->kept.end());
    // The lists are emptied before the first object_free, so the class holds no pointer to a freed
    // object while the loop runs.
    c->attrs.clear();
    c->attr_by_name.clear();
    c->sticky.clear();
    c->kept.clear();
    for (t_object *o : all)
        object_free(o);
}

} // namespace hostra

using namespace hostra;

// On success the class owns attr. ERR_GENERIC means attr was already freed here and the caller
// must not touch it; ERR_INVALID_PTR leaves it alone.
t_err class_addattr(t_class *c, t_object *attr)
{
    AttrRecord *a = attr_record(attr);
    if (!c || !a)
        return ERR_INVALID_PTR;
    if (!fits_instance(c, a)) {
        object_free(attr); // the class took it; nothing else holds it
        return ERR_GENERIC;
    }
    // Each sticky attribute's value becomes a property of the new one. This copies what is sticky
    // at this moment, so later class_sticky calls don't reach attributes already added.
    for (auto &s : c->sticky) {
        AttrRecord *sticky = attr_record(s.second);
        if (sticky)
            attr_property_set(a, s.first, sticky->value);
    }
    auto it = c->attr_by_name.find(a->name);
    // Replacing in place keeps the registration order, which attr_dictionary_process follows when
    // it sets values.
    if (it != c->attr_by_name.end()) {
        // A second registration replaces the first in its place; the old
        // object stays alive with the class in case someone holds it.
        std::replace(c->attrs.begin(), c->attrs.end(), it->second, attr);
        keep(c, it->second);
        it->second = attr;
    } else {
        c->attrs.push_back(attr);
        c->attr_by_name[a->name] = attr;
    }
    // A sticky property may just have supplied the "default" of patching_rect.
    update_default_rect(c, a);
    return ERR_NONE;
}

t_object *class_attr_get(t_class *c, t_symbol *name) { return class_attr_object(c, name); }

// The caller gets a sysmem_newptr array to free, holding names in registration order. A class
// without attributes gives ERR_NONE with count 0 and a null array.
t_err class_attr_getnames(t_class *c, long *count, t_symbol ***names)
{
    if (!c || !count || !names)
        return ERR_INVALID_PTR;
    *count = 0;
    *names = nullptr;
    if (c->attrs.empty())
        return ERR_NONE;
    auto **out = static_cast<t_symbol **>(sysmem_newptr(sizeof(t_symbol *) * c->attrs.size()));
    if (!out)
        return ERR_OUT_OF_MEM;
    for (size_t i = 0; i < c->attrs.size(); ++i)
        out[i] = attr_getname(c->attrs[i]);
    *count = static_cast<long>(c->attrs.size());
    *names = out;
    return ERR_NONE;
}

t_err class_attr_addattr_parse(t_class *c, const char *attrname, const char *propname,
                               t_symbol *kind, long, const char *text)
{
    // A default has to match the attribute, so its kind overrides the one passed: the text 1 for a
    // symbol attribute is parsed as a symbol even if the caller said long.
    if (c && attrname && propname && takes_attr_kind(propname)) {
        AttrRecord *a = attr_record(class_attr_object(c, gensym(attrname)));
        if (a)
            kind = a->kind;
    }
    return set_class_property(c, attrname, propname, parse_text(text, kind));
}

// The kind argument is ignored here; the atoms come from fmt and its arguments alone.
t_err class_attr_addattr_format(t_class *c, const char *attrname, const char *propname, t_symbol *,
                                long, const char *fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    Atoms atoms = format_atoms(fmt, args);
    va_end(args);
    return set_class_property(c, attrname, propname, std::move(atoms));
}

t_err class_attr_addattr_atoms(t_class *c, const char *attrname, const char *propname, t_symbol *,
                               long, long argc, t_atom *argv)
{
    if (argc < 0 || (argc > 0 && !argv))
        return ERR_INVALID_PTR;
    return set_class_property(c, attrname, propname, Atoms(argv, argv + argc));
}

// Hands out the record's own storage, not a copy, so the caller must neither free nor change it. A
// property that exists but is empty gives ERR_NONE with a null argv; a missing one gives
// ERR_GENERIC.
t_err attr_getproperty(t_object *attr, t_symbol *propname, long *argc, t_atom **argv)
{
    if (!argc || !argv)
        return ERR_INVALID_PTR;
    *argc = 0;
    *argv = nullptr;
    const Atoms *v = attr_property(attr_record(attr), propname);
    if (!v)
        return ERR_GENERIC;
    *argc = static_cast<long>(v->size());
    *argv = v->empty() ? nullptr : const_cast<t_atom *>(v->data());
    return ERR_NONE;
}

// An attribute object takes the property in its own record, where attr_getproperty finds it. Any
// other object gets it in the props of its ObjectRecord.
t_err object_addattr_parse(t_object *o, const char *propname, t_symbol *kind, long,
                           const char *text)
{
    if (!o || !propname)
        return ERR_INVALID_PTR;
    if (AttrRecord *a = attr_record(o)) {
        attr_property_set(a, gensym(propname), parse_text(text, kind));
        return ERR_NONE;
    }
    ObjectRecord *r = object_record(o);
    if (!r)
        return ERR_OUT_OF_MEM;
    keyed_set(r->props, gensym(propname), parse_text(text, kind));
    return ERR_NONE;
}

// From now on class_addattr gives new attributes this property, with attr's value. The class takes
// attr over, and one it displaces is parked rather than freed.
t_err class_sticky(t_class *c, t_symbol *, t_symbol *propname, t_object *attr)
{
    if (!c || !propname || !attr_record(attr))
        return ERR_INVALID_PTR;
    auto it = c->sticky.find(propname);
    if (it != c->sticky.end() && it->second != attr)
        keep(c, it->second);
    c->sticky[propname] = attr;
    return ERR_NONE;
}

// A null propname clears all sticky properties. Attributes that already received them keep them,
// and clearing a name that isn't sticky still returns ERR_NONE.
t_err class_sticky_clear(t_class *c, t_symbol *, t_symbol *propname)
{
    if (!c)
        return ERR_INVALID_PTR;
    for (auto it = c->sticky.begin(); it != c->sticky.end();) {
        if (!propname || it->first == propname) {
            keep(c, it->second);
            // erase returns the next entry, so only the other branch advances the iterator.
            it = c->sticky.erase(it);
        } else {
            ++it;
        }
    }
    return ERR_NONE;
}

// The attribute must be registered first. Marking it twice is harmless, as the name is listed
// once.
t_err class_attr_setstyle(t_class *c, const char *name)
{
    if (!c || !name)
        return ERR_INVALID_PTR;
    t_symbol *s = gensym(name);
    if (!class_attr_object(c, s))
        return ERR_GENERIC;
    if (std::find(c->style_attrs.begin(), c->style_attrs.end(), s) == c->style_attrs.end())
        c->style_attrs.push_back(s);
    return ERR_NONE;
}

// Registers a second attribute with the kind and size of the first but no setter or offset set
// here.
t_err class_attr_style_alias(t_class *c, const char *name, const char *alias, long)
{
    if (!c || !name || !alias || !*alias)
        return ERR_INVALID_PTR;
    AttrRecord *orig = attr_record(class_attr_object(c, gensym(name)));
    // An alias equal to the attribute's own name would replace the original and then point to
    // itself.
    if (!orig || gensym(alias) == orig->name)
        return ERR_GENERIC;
    AttrRecord *a = new (std::nothrow) AttrRecord;
    if (!a)
        return ERR_OUT_OF_MEM;
    a->name = gensym(alias);
    a->kind = orig->kind;
    a->size = orig->size;
    // The target is held by name, so registering the original again later doesn't leave the alias
    // with a stale object.
    a->alias_of = orig->name;
    t_object *attr = attr_object_new(a);
    if (!attr)
        return ERR_OUT_OF_MEM;
    return class_addattr(c, attr);
}
