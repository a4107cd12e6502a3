// The inspector's rows of a box.
#include "inspector_rows.h"

#include "atom_text.h"

namespace hostra::app {
namespace {

// A property of an attribute as one text ("" when absent).
std::string property_text(t_object *attr, const char *property)
{
    long argc = 0;
    t_atom *argv = nullptr;
    if (!attr || attr_getproperty(attr, gensym(property), &argc, &argv) != ERR_NONE)
        return "";
    std::string text;
    for (long i = 0; i < argc; i++) {
        if (i)
            text += ' ';
        // Symbols go in by their bare name and other atoms through format_atom, so the symbols
        // Font and Size give "Font Size".
        text +=
            argv[i].a_type == A_SYM ? std::string(argv[i].a_w.w_sym->s_name) : format_atom(argv[i]);
    }
    return text;
}

// False also when the property is absent or has no atoms. Unlike property_text it does not check
// attr for null, so the caller must.
bool property_on(t_object *attr, const char *property)
{
    long argc = 0;
    t_atom *argv = nullptr;
    if (attr_getproperty(attr, gensym(property), &argc, &argv) != ERR_NONE || argc < 1)
        return false;
    return atom_getlong(argv) != 0;
}

} // namespace

std::vector<InspectorRow> inspector_rows(t_object *box)
{
    std::vector<InspectorRow> rows;
    t_class *c = object_class(box);
    long count = 0;
    t_symbol **names = nullptr;
    if (!c || class_attr_getnames(c, &count, &names) != ERR_NONE)
        return rows;
    for (long i = 0; i < count; i++) {
        t_object *attr = class_attr_get(c, names[i]);
        // The null test has to come first, since property_on passes attr straight on.
        if (!attr || property_on(attr, "invisible"))
            continue;
        InspectorRow row;
        row.attr = names[i];
        row.name = names[i]->s_name;
        row.category = property_text(attr, "category");
        row.label = property_text(attr, "label");
        row.style = property_text(attr, "style");
        row.default_value = property_text(attr, "default");
        row.saved = property_on(attr, "save");
        long item_count = 0;
        t_atom *items = nullptr;
        // Each atom stays an entry of its own, so an item name with a space in it is still one
        // item; without the property the list stays empty.
        if (attr_getproperty(attr, gensym("enumvals"), &item_count, &items) == ERR_NONE)
            for (long k = 0; k < item_count; k++)
                row.items.push_back(items[k].a_type == A_SYM ? items[k].a_w.w_sym->s_name
                                                             : format_atom(items[k]));
        long argc = 0;
        t_atom *argv = nullptr;
        // A failed read or an empty value leaves row.value "", and the row is still listed.
        if (object_attr_getvalueof(box, names[i], &argc, &argv) == ERR_NONE && argc > 0)
            row.value = format_attribute_atoms(box, names[i], argc, argv);
        sysmem_freeptr(argv);
        // Asked of the box, not of attr: the properties above come from the class, while this can
        // differ between two boxes of one class.
        row.disabled = object_attr_getdisabled(box, names[i]) != 0;
        rows.push_back(std::move(row));
    }
    sysmem_freeptr(names);
    return rows;
}

} // namespace hostra::app
