// The host's box attributes, added to a box class by jbox_initclass:
// patching_rect (the header's rectangle), the font, style, value popup and
// colour. Their values live in the box's BoxRecord, patching_rect in
// t_jbox::b_patching_rect. Main thread, while the class is set up.
#include "api/attributes/attr_record.h"
#include "api/objects/box_geometry.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string_view>

namespace hostra {
namespace {

// Keeps the geometry sound and in step after patching_rect was stored; a
// ready box's "oksize" has its say, as for a resize.
void patching_rect_stored(t_object *x, AttrRecord *)
{
    t_jbox *b = reinterpret_cast<t_jbox *>(x);
    BoxRecord *rec = box_record(x);
    box_set_rect(x, b->b_patching_rect, rec && rec->ready);
}

struct BoxAttr {
    const char *name;
    const char *kind;
    long size;
    const char *label;
    const char *style;    // NULL: none
    const char *fallback; // "default" text, NULL: none
    bool paint;
};

// In the order an inspector lists them.
constexpr BoxAttr box_attrs[] = {
    {"patching_rect", "float64", 4, "Patching Rectangle", nullptr, "0. 0. 100. 22.", false},
    {"fontname", "symbol", 1, "Font Name", "font", "Sans", true},
    {"fontsize", "float64", 1, "Font Size", nullptr, "10.", true},
    {"fontface", "long", 1, "Font Style", "enumindex", "0", true},
    {"style", "symbol", 1, "Style", nullptr, nullptr, false},
    {"valuepopup", "char", 1, "Show Value Popup", "onoff", "0", false},
    {"valuepopuplabel", "long", 1, "Value Popup Label", nullptr, "0", false},
    {"color", "float64", 4, "Color", "rgba", "0. 0. 0. 1.", true},
};

// The atoms the values kept in a BoxRecord take (all but patching_rect's).
constexpr long record_atoms()
{
    long n = 0;
    for (const BoxAttr &d : box_attrs)
        if (std::string_view(d.name) != "patching_rect")
            n += d.size;
    return n;
}
static_assert(record_atoms() == BoxRecord::attr_atom_count && record_atoms() <= 32,
              "BoxRecord::attr_atoms holds the box attributes' values");

t_err add_box_attr(t_class *c, const BoxAttr &d, long slot)
{
    AttrRecord *a = new (std::nothrow) AttrRecord;
    if (!a)
        return ERR_OUT_OF_MEM;
    a->name = gensym(d.name);
    a->kind = gensym(d.kind);
    a->size = d.size;
    if (a->name == gensym("patching_rect")) {
        a->offset = offsetof(t_jbox, b_patching_rect);
        a->after_store = patching_rect_stored;
    } else {
        a->box_slot = slot;
    }
    if (a->name == gensym("color"))
        a->setter = routine_cast<method>(jgraphics_attr_setrgba);
    t_object *attr = attr_object_new(a);
    if (!attr)
        return ERR_OUT_OF_MEM;
    t_err err = class_addattr(c, attr);
    if (err != ERR_NONE)
        return err;
    class_attr_addattr_format(c, d.name, "label", gensym("symbol"), 0, "s", gensym_tr(d.label));
    if (d.style)
        class_attr_addattr_parse(c, d.name, "style", gensym("symbol"), 0, d.style);
    if (a->name == gensym("fontface"))
        class_attr_addattr_parse(c, d.name, "enumvals", gensym("atom"), 0,
                                 "regular bold italic \"bold italic\"");
    if (d.fallback)
        class_attr_addattr_parse(c, d.name, "default", a->kind, 0, d.fallback);
    class_attr_addattr_parse(c, d.name, "save", gensym("long"), 0, "1");
    if (d.paint)
        class_attr_addattr_parse(c, d.name, "paint", gensym("long"), 0, "1");
    return ERR_NONE;
}

} // namespace
} // namespace hostra

using namespace hostra;

t_err jbox_initclass(t_class *c, long)
{
    if (!c)
        return ERR_INVALID_PTR;
    if (c->size < static_cast<long>(sizeof(t_jbox)))
        return ERR_GENERIC; // the instance record must begin with t_jbox
    c->box = true;
    long slot = 0; // the values of all but patching_rect, one after the other
    for (const BoxAttr &d : box_attrs) {
        bool in_header = std::strcmp(d.name, "patching_rect") == 0;
        t_err err = add_box_attr(c, d, in_header ? -1 : slot);
        if (err != ERR_NONE)
            return err;
        if (!in_header)
            slot += d.size;
    }
    return ERR_NONE;
}
