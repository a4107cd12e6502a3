// The life of a box's host data: jbox_new (rectangle from the box
// dictionary or the class default), jbox_ready, jbox_free, the default
// notification handling and the legacy defaults. Main thread, in the
// box's constructor and destructor.
#include "api/attributes/attr_record.h"
#include "api/objects/box_geometry.h"
#include "api/graphics/view_registry.h"

#include <new>
#include <set>

using namespace hostra;

namespace hostra {

// Ties a BoxRecord to a box for the time between jbox_new and jbox_free, and lets the other box
// functions reach it through box_record. jbox_new must come first, since until b_host is set the
// box counts as having no record; jbox_ready then lets redraw requests be reported. Attribute
// changes arriving at jbox_notify turn into such requests.
BoxRecord *box_record(void *box)
{
    t_object *o = static_cast<t_object *>(box);
    if (!o || !o->o_class || !o->o_class->box)
        return nullptr;
    return static_cast<BoxRecord *>(reinterpret_cast<t_jbox *>(o)->b_host);
}

} // namespace hostra

t_err jbox_new(t_jbox *b, long, long argc, t_atom *argv)
{
    if (!b || !b->b_ob.o_class)
        return ERR_INVALID_PTR;
    if (b->b_host)
        return ERR_NONE; // set up already
    BoxRecord *rec = new (std::nothrow) BoxRecord;
    if (!rec)
        return ERR_OUT_OF_MEM;
    t_rect r = b->b_ob.o_class->default_rect;
    t_dictionary *d = argc > 0 && argv ? object_dictionaryarg(argc, argv) : nullptr;
    long n = 0;
    t_atom *v = nullptr;
    // A list of fewer than four atoms is ignored as a whole, leaving the class default in place.
    if (d && dictionary_getatoms(d, gensym("patching_rect"), &n, &v) == ERR_NONE && n >= 4 && v)
        r = t_rect{atom_getfloat(v), atom_getfloat(v + 1), atom_getfloat(v + 2),
                   atom_getfloat(v + 3)};
    r = rect_sane(r, b->b_ob.o_class->default_rect);
    rec->rect = r;
    b->b_patching_rect = r;
    // Attached last, once the rectangle is sound and stored in both places.
    b->b_host = rec;
    return ERR_NONE;
}

void jbox_ready(t_jbox *b)
{
    if (BoxRecord *rec = box_record(b))
        rec->ready = true;
}

void jbox_free(t_jbox *b)
{
    BoxRecord *rec = box_record(b);
    if (!rec)
        return;
    // The views go first, while box_record can still find the record.
    views_forget_box(&b->b_ob);
    // Cleared before the delete, so box_record gives NULL from here on and a second jbox_free
    // returns early.
    b->b_host = nullptr;
    delete rec;
}

t_err jbox_notify(t_jbox *b, t_symbol *, t_symbol *msg, void *sender, void *)
{
    if (!b || msg != common_symbols_gettable()->s_attr_modified)
        return ERR_NONE;
    AttrRecord *a = attr_record(sender);
    if (a && attr_property_number(a, "paint", 0) != 0 && !attr_set_redrew(&b->b_ob))
        jbox_redraw(b);
    return ERR_NONE;
}

t_err jbox_processlegacydefaults(t_jbox *b, t_dictionary *d, long)
{
    if (!b || !b->b_ob.o_class)
        return ERR_INVALID_PTR;
    t_class *c = b->b_ob.o_class;
    auto *table = reinterpret_cast<t_hashtab *>(class_extra_lookup(c, gensym("legacydefaults")));
    if (!table)
        return ERR_NONE;
    long count = 0;
    t_symbol **keys = nullptr;
    if (hashtab_getkeys(table, &count, &keys) != ERR_NONE)
        return ERR_GENERIC;
    std::set<t_symbol *> named(keys, keys + (keys ? count : 0));
    // The set holds its own copy of the key pointers, so the array can go now.
    sysmem_freeptr(keys);
    // In the class's registration order, so the result does not depend on
    // the table's.
    std::vector<t_object *> attrs = c->attrs;
    for (t_object *attr : attrs) {
        AttrRecord *a = attr_record(attr);
        // A value saved in the box's dictionary wins over the legacy default.
        if (!a || !named.count(a->name) || (d && dictionary_hasentry(d, a->name)))
            continue;
        const Atoms *v = attr_property(a, gensym("legacydefault"));
        if (v && !v->empty()) {
            // The setter takes a writable array, so it gets a copy and the class's shared property
            // stays untouched.
            Atoms copy = *v;
            object_attr_setvalueof(b, a->name, static_cast<long>(copy.size()), copy.data());
        }
    }
    return ERR_NONE;
}
