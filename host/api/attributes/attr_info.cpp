// The runner's view of a class's attributes (AttrInfo) and of an
// instance's values. Main thread.
#include "api/attributes/attr_record.h"

#include <algorithm>

namespace hostra {

// Null means the property is absent, while an empty vector means it is there without values. The
// pointer is into props and lasts only as long as they do.
const std::vector<t_atom> *AttrInfo::property(const char *prop) const
{
    t_symbol *p = gensym(prop);
    for (const auto &entry : props)
        if (entry.first == p)
            return &entry.second;
    return nullptr;
}

// Absent, empty and non-symbol properties all give the empty symbol, so callers can compare
// without a null check.
t_symbol *AttrInfo::property_symbol(const char *prop) const
{
    const std::vector<t_atom> *v = property(prop);
    if (!v || v->empty() || v->front().a_type != A_SYM)
        return gensym("");
    return atom_getsym(&v->front());
}

// A result of 0 can also mean absent, empty or not a number; use property() to tell them apart.
double AttrInfo::property_number(const char *prop) const
{
    const std::vector<t_atom> *v = property(prop);
    if (!v || v->empty())
        return 0;
    const t_atom &a = v->front();
    return is_number(a) ? atom_getfloat(&a) : 0;
}

// Properties are copied, so later changes to the class don't show in the result. Aliases are
// listed too, with alias_of set.
std::vector<AttrInfo> class_attributes(t_class *c)
{
    std::vector<AttrInfo> out;
    if (!c)
        return out;
    for (t_object *attr : c->attrs) {
        AttrRecord *a = attr_record(attr);
        if (!a)
            continue;
        AttrInfo info;
        info.name = a->name;
        info.kind = a->kind;
        info.size = a->size;
        info.style_attr = std::find(c->style_attrs.begin(), c->style_attrs.end(), a->name) !=
                          c->style_attrs.end();
        info.alias_of = a->alias_of;
        info.props = a->props;
        out.push_back(std::move(info));
    }
    return out;
}

std::vector<t_atom> attr_value(t_object *x, t_symbol *name)
{
    long argc = 0;
    // Starting from 0 and null makes the host allocate the values, which are copied out and freed
    // below.
    t_atom *argv = nullptr;
    std::vector<t_atom> out;
    if (object_attr_getvalueof(x, name, &argc, &argv) == ERR_NONE && argv && argc > 0)
        out.assign(argv, argv + argc);
    sysmem_freeptr(argv);
    return out;
}

} // namespace hostra
