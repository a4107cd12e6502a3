// Applying a box dictionary to a new instance: defaults (the attribute's
// "default", else "defaultname", else the host's style colour default) for
// attributes the dictionary leaves out, then the dictionary's own values,
// both in the class's registration order. Main thread, in a constructor.
#include "api/attributes/attr_record.h"

namespace hostra {
namespace {

// The host's colour for a style attribute of style "rgba" (or four
// float64s) that registered no default of its own.
bool style_colour_default(t_class *c, const AttrRecord *a, Atoms &out)
{
    bool style = false;
    for (t_symbol *s : c->style_attrs)
        style = style || s == a->name;
    if (!style || a->alias_of)
        return false;
    const Atoms *st = attr_property(a, gensym("style"));
    bool rgba = (st && !st->empty() && atom_getsym(&st->front()) == gensym("rgba")) ||
                (a->kind == gensym("float64") && a->size == 4);
    if (!rgba)
        return false;
    double grey = a->name == gensym("bgcolor") ? 0.8 : 0.0;
    out.assign(4, t_atom{});
    for (int i = 0; i < 3; ++i)
        atom_setfloat(&out[i], grey);
    atom_setfloat(&out[3], 1.0);
    return true;
}

// What a new box gets for an attribute its dictionary does not set; false
// when nothing. A "legacydefault" alone is jbox_processlegacydefaults' and
// keeps the style default away.
bool default_value(t_class *c, const AttrRecord *a, Atoms &out)
{
    const Atoms *v = attr_property(a, gensym("default"));
    if (!v)
        v = attr_property(a, gensym("defaultname"));
    if (v) {
        out = *v;
        return true;
    }
    if (attr_property(a, gensym("legacydefault")))
        return false;
    return style_colour_default(c, a, out);
}

} // namespace
} // namespace hostra

using namespace hostra;

t_err attr_dictionary_process(void *x, t_dictionary *d)
{
    t_object *ob = static_cast<t_object *>(x);
    if (!ob || !ob->o_class)
        return ERR_INVALID_PTR;
    t_class *c = ob->o_class;
    // Copy the list: a setter may not change the class, but stay safe.
    std::vector<t_object *> attrs = c->attrs;
    for (t_object *attr : attrs) {
        AttrRecord *a = attr_record(attr);
        if (!a || (d && dictionary_hasentry(d, a->name)))
            continue;
        Atoms v;
        if (default_value(c, a, v) && !v.empty())
            object_attr_setvalueof(ob, a->name, static_cast<long>(v.size()), v.data());
    }
    if (!d)
        return ERR_NONE;
    for (t_object *attr : attrs) {
        AttrRecord *a = attr_record(attr);
        long argc = 0;
        t_atom *argv = nullptr;
        if (!a || dictionary_getatoms(d, a->name, &argc, &argv) != ERR_NONE)
            continue;
        // The dictionary's storage may change under a setter: set a copy.
        Atoms v(argv, argv + (argv && argc > 0 ? argc : 0));
        if (!v.empty())
            object_attr_setvalueof(ob, a->name, static_cast<long>(v.size()), v.data());
    }
    return ERR_NONE;
}
