// The attribute table: one row per attribute, in the order the inspector
// lists them, grouped by sticky category, and the one routine that
// registers a row. Runs once per box class while ext_main sets the classes
// up.
#include "binding/attr_table.h"

#include <stddef.h>
#include <string.h>

#include "binding/attr_setters.h"
#include "channels/channels.h"

// Builds the attributes of a box class from static rows, and later sets registered defaults on a
// single box. Registration walks a table in order: each row becomes a host attribute object at a
// byte offset in the record, then receives its properties, clip filter, accessors and colour
// extras by name. Category changes are made between rows. The default pass uses the same tables
// but reads the values back from the class, so registration must have run first. The array here is
// filled during registration and read by the candycane setter.
t_symbol *envel_candycane_names[ENVEL_CANDYCANE_MAX - 1];

// Byte offset counted from the start of the box, not from its attr member, because the host adds
// it to the box pointer. Fields outside attr, such as envelope.chans, need offsetof written out.
#define FIELD(name) ((long)offsetof(envel_box, attr.name))

#define SAVE        ENVEL_ATTR_SAVE
#define PAINT       ENVEL_ATTR_PAINT
#define BASIC       ENVEL_ATTR_BASIC

// Both ends are in use: clip(0, 3) limits a menu index to 0..3. A row that leaves out .clip has
// zeros in all four members, and row_register then adds no filter.
static constexpr envel_attr_clip clip(double low, double high) { return {low, high, 1, 1}; }
// The 0 given as the high end is only a filler; the last member switches that end off, so large
// values pass.
static constexpr envel_attr_clip clip_low(double low) { return {low, 0, 1, 0}; }

// The position in the array is the value stored in the field: "Double-Click" is item 2, which is
// what the clicksustain default "2" selects. Reordering items would change the meaning of saved
// patches. The closing NULL is required, since attr_items counts up to it.
static const char *const sustain_items[] = {"Off", "Cmd/Ctrl Click", "Double-Click", NULL};
static const char *const autosustain_items[] = {"Off", "Next-to-Last Point", "Any Single Point",
                                                NULL};
// Shared by snap2grid and grid, whose clip(0, 3) matches the four items. Adding an item means
// raising the clip in both rows.
static const char *const axis_items[] = {"Off", "Horizontal", "Vertical", "Horizontal and Vertical",
                                         NULL};
static const char *const mousemode_items[] = {"Free", "Shift", NULL};
static const char *const clickinactive_items[] = {"Off", "Select", "Edit", NULL};

// The most items a menu offers: attr_items hands them to the host from a
// buffer of this size. Each menu above is checked against it here, so no
// menu can lose items.
#define MENU_ITEMS_MAX 8
// The count leaves out the closing NULL: axis_items has 5 pointers, so 4 items are compared with
// the limit. It works on the array itself; a pointer would give the wrong size. A new menu needs
// its own MENU_FITS line.
#define MENU_FITS(items)                                                                           \
    static_assert(sizeof(items) / sizeof(items[0]) - 1 <= MENU_ITEMS_MAX,                          \
                  #items " has more items than MENU_ITEMS_MAX")
MENU_FITS(sustain_items);
MENU_FITS(autosustain_items);
MENU_FITS(axis_items);
MENU_FITS(mousemode_items);
MENU_FITS(clickinactive_items);

// ---- the table -----------------------------------------------------------

// clang-format off
static const envel_attr_row attr_rows[] = {
    {.name = "clickadd", .kind = "char", .offset = FIELD(clickadd),
     .category = "Behavior", .label = "Allow Adding Points by Clicking", .style = "onoff",
     .default_text = "1", .marks = SAVE, .clip = clip(0, 1)},
    {.name = "clickmove", .kind = "char", .offset = FIELD(clickmove),
     .category = "Behavior", .label = "Allow Moving Points by Clicking/Dragging",
     .style = "onoff", .default_text = "1", .marks = SAVE, .clip = clip(0, 1)},
    {.name = "clicksustain", .kind = "char", .offset = FIELD(clicksustain),
     .category = "Behavior", .label = "Allow Changing Sustain by Clicking",
     .style = "enumindex", .items = sustain_items, .default_text = "2", .marks = SAVE},
    {.name = "autosustain", .kind = "char", .offset = FIELD(autosustain),
     .category = "Behavior", .label = "Auto Sustain", .style = "enumindex",
     .items = autosustain_items, .default_text = "0", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(envel_autosustain_set)},
    {.name = "outputmode", .kind = "char", .offset = FIELD(outputmode),
     .category = "Behavior", .label = "Output Origin Point", .style = "onoff",
     .default_text = "0", .marks = SAVE, .clip = clip(0, 1)},
    {.name = "range", .kind = "float32", .count = 2, .offset = FIELD(range),
     .category = "Behavior", .label = "Lo and Hi Display Range (Y-Axis)",
     .default_text = "0. 1.", .marks = SAVE | PAINT | BASIC,
     .setter = HOSTRA_METHOD(envel_range_set)},
    {.name = "domain", .kind = "float32", .offset = FIELD(domain),
     .category = "Behavior", .label = "Hi Domain Display Value (X-Axis)",
     .default_text = "1000.", .marks = SAVE | PAINT | BASIC,
     .clip = clip_low(ENVEL_DOMAIN_LEAST),
     .setter = HOSTRA_METHOD(envel_domain_set)},
    {.name = "mousereport", .kind = "char", .offset = FIELD(mousereport),
     .category = "Behavior", .label = "Output Mouse Information", .style = "onoff",
     .default_text = "0", .marks = SAVE},
    {.name = "snap2grid", .kind = "char", .offset = FIELD(snap2grid),
     .category = "Behavior", .label = "Snap Mouse to Grid", .style = "enumindex",
     .items = axis_items, .default_text = "0", .marks = SAVE, .clip = clip(0, 3)},
    {.name = "gridstep_x", .kind = "float64", .offset = FIELD(gridstep_x),
     .category = "Behavior", .label = "Horizontal Grid Step", .default_text = "100.",
     .marks = SAVE | PAINT, .clip = clip_low(0), .setter = HOSTRA_METHOD(envel_gridstep_x_set)},
    {.name = "gridstep_y", .kind = "float64", .offset = FIELD(gridstep_y),
     .category = "Behavior", .label = "Vertical Grid Step", .default_text = "0.1",
     .marks = SAVE | PAINT, .clip = clip_low(0), .setter = HOSTRA_METHOD(envel_gridstep_y_set)},
    // Shown as a menu. Its style is set to a check box first and then
    // replaced by the menu: a load's host calls keep one fixed sequence
    // (class_setup.cpp), and the style the host keeps is the menu's.
    {.name = "mousemode", .kind = "char", .offset = FIELD(mousemode),
     .category = "Behavior", .label = "Mouse Mode", .first_style = "onoff",
     .style = "enumindex", .items = mousemode_items, .default_text = "0", .marks = SAVE},
    // No default: the constructor decides it when the patch does not.
    {.name = "classic_curve", .kind = "char", .offset = FIELD(classic_curve),
     .category = "Behavior", .label = "Classic Curve", .style = "onoff",
     .marks = SAVE | PAINT},
    {.name = "constrainpointchanges", .kind = "char",
     .offset = FIELD(constrainpointchanges), .category = "Behavior",
     .label = "Constrain Point Changes", .style = "onoff", .default_text = "0", .marks = SAVE,
     .clip = clip(0, 1)},

    {.name = "shadowalpha", .kind = "float64", .offset = FIELD(shadowalpha),
     .category = "Shadow", .label = "Shadow Alpha", .default_text = "0", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(envel_shadowalpha_set)},
    {.name = "shadowblend", .kind = "float64", .offset = FIELD(shadowblend),
     .category = "Shadow", .label = "Shadow Blend", .default_text = "0.1",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(envel_shadowblend_set)},
    {.name = "shadowactive", .kind = "char", .offset = FIELD(shadowactive),
     .nx_only = 1, .category = "Shadow", .label = "Draw Shadow Alpha for Active Channel Only",
     .style = "onoff", .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(envel_shadowactive_set)},
    {.name = "shadowreflectionpoint", .kind = "float64",
     .offset = FIELD(shadowreflectionpoint), .category = "Shadow",
     .label = "Shadow Reflection Point", .default_text = "0.", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(envel_shadowreflectionpoint_set), .enabled_by = "shadowsigned"},
    {.name = "shadowsigned", .kind = "char", .offset = FIELD(shadowsigned),
     .category = "Shadow", .label = "Display Shadow as Signed Display", .style = "onoff",
     .default_text = "0", .marks = SAVE | PAINT, .clip = clip(0, 1),
     .setter = HOSTRA_METHOD(envel_shadowsigned_set)},
    {.name = "shadowproportion", .kind = "float64",
     .offset = FIELD(shadowproportion), .category = "Shadow", .label = "Shadow Proportion",
     .default_text = "0", .marks = SAVE | PAINT, .clip = clip(0, 1),
     .setter = HOSTRA_METHOD(envel_shadowproportion_set)},

    {.name = "legend", .kind = "char", .offset = FIELD(legend),
     .category = "Appearance", .label = "Display Legend at Top of Object", .style = "onoff",
     .default_text = "1", .marks = SAVE | PAINT | BASIC, .clip = clip(0, 1)},
    // The zoom window belongs to the view: not saved with the patch.
    {.name = "zoom_x", .kind = "float64", .count = 2, .offset = FIELD(zoom_x),
     .category = "Appearance", .label = "Horizontal Zoom Factors", .default_text = "0. 1.",
     .marks = PAINT, .setter = HOSTRA_METHOD(envel_zoom_x_set)},
    {.name = "zoom_y", .kind = "float64", .count = 2, .offset = FIELD(zoom_y),
     .category = "Appearance", .label = "Vertical Zoom Factors", .default_text = "0. 1.",
     .marks = PAINT, .setter = HOSTRA_METHOD(envel_zoom_y_set)},
    {.name = "grid", .kind = "char", .offset = FIELD(grid),
     .category = "Appearance", .label = "Display Grid", .style = "enumindex",
     .items = axis_items, .default_text = "0", .marks = SAVE | PAINT, .clip = clip(0, 3)},
    {.name = "mode", .kind = "char", .offset = FIELD(mode),
     .category = "Appearance", .label = "Mode", .style = "enumindex",
     .enumvals = "Linear Curve", .default_text = "0", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(envel_mode_set)},
    {.name = "cursor", .kind = "float64", .offset = FIELD(cursor),
     .category = "Appearance", .label = "Cursor Position", .default_text = "-1",
     .marks = PAINT, .setter = HOSTRA_METHOD(envel_cursor_set)},
    {.name = "linethickness", .kind = "float64", .offset = FIELD(linethickness),
     .category = "Appearance", .label = "Line Width", .default_text = "1.0",
     .marks = SAVE | PAINT, .clip = clip(0, 10), .setter = HOSTRA_METHOD(envel_linethickness_set)},
    {.name = "pointsize", .kind = "float64", .offset = FIELD(pointsize),
     .category = "Appearance", .label = "Point Radius", .default_text = "2.5",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(envel_pointsize_set)},
    {.name = "pointalign", .kind = "float64", .offset = FIELD(pointalign),
     .category = "Appearance", .label = "Point Alignment Radius", .default_text = "0",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(envel_pointalign_set)},

    {.name = "bgcolor", .kind = "float64", .count = 4, .offset = FIELD(bgcolor),
     .category = "Color", .label = "Background Color", .style = "rgba",
     .marks = SAVE | PAINT | BASIC, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba), .style_attr = 1,
     .legacydefault = "0.8 0.8 0.8 1.", .preview = "rect_fill", .alias = "brgb",
     .order = "1"},
    {.name = "linecolor", .kind = "float64", .count = 4, .offset = FIELD(linecolor),
     .category = "Color", .label = "Color", .style = "rgba", .marks = SAVE | PAINT | BASIC,
     .setter = HOSTRA_METHOD(jgraphics_attr_setrgba), .style_attr = 1,
     .legacydefault = "0.33 0.33 0.33 1.", .preview = "wave", .stylemap = "color",
     .order = "2"},
    {.name = "gridcolor", .kind = "float64", .count = 4, .offset = FIELD(gridcolor),
     .category = "Color", .label = "Grid Color", .style = "rgba", .marks = SAVE | PAINT | BASIC,
     .setter = HOSTRA_METHOD(jgraphics_attr_setrgba), .style_attr = 1,
     .legacydefault = "0.5 0.5 0.5 0.5", .preview = "gridlines", .stylemap = "elementcolor",
     .order = "3"},
    {.name = "textcolor", .kind = "float64", .count = 4, .offset = FIELD(textcolor),
     .category = "Color", .label = "Text Color", .style = "rgba", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(jgraphics_attr_setrgba), .style_attr = 1,
     .stylemap = "textcolor_inverse", .alias = "rgb4", .order = "4"},
    {.name = "candycane", .kind = "long", .offset = FIELD(candycane), .nx_only = 1,
     .category = "Color", .label = "Number of Candycane Colors", .default_text = "1",
     .marks = SAVE, .setter = HOSTRA_METHOD(envel_candycane_set), .order = "5"},
    // The candycane colours are not style attributes; their defaults are
    // registered by name.
    {.name = "candycane2", .kind = "float64", .count = 4, .offset = FIELD(candycane2),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 1", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.557 0.737 0.996 1.000", .order = "6", .enabled_by = "candycane"},
    {.name = "candycane3", .kind = "float64", .count = 4, .offset = FIELD(candycane3),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 2", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.6901 0.8980 0.3059 1.", .order = "7", .enabled_by = "candycane"},
    {.name = "candycane4", .kind = "float64", .count = 4, .offset = FIELD(candycane4),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 3", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.8784 0.6549 0.8980 1.", .order = "8", .enabled_by = "candycane"},
    {.name = "candycane5", .kind = "float64", .count = 4, .offset = FIELD(candycane5),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 4", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.976 0.851 0.459 1.000", .order = "9", .enabled_by = "candycane"},
    {.name = "candycane6", .kind = "float64", .count = 4, .offset = FIELD(candycane6),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 5", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.73480 0.03601 0.78958 1.", .order = "10", .enabled_by = "candycane"},
    {.name = "candycane7", .kind = "float64", .count = 4, .offset = FIELD(candycane7),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 6", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.88176 0.24321 0.14749 1.", .order = "11", .enabled_by = "candycane"},
    {.name = "candycane8", .kind = "float64", .count = 4, .offset = FIELD(candycane8),
     .nx_only = 1, .category = "Color", .label = "Candycane Color 7", .style = "rgba",
     .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(jgraphics_attr_setrgba),
     .defaultname = "0.0431 0.7412 0.8353 1.", .order = "12", .enabled_by = "candycane"},
};

// nx.envel only, registered after the host attributes and without a
// category.
static const envel_attr_row nx_attr_rows[] = {
    {.name = "chans", .kind = "long", .offset = (long)offsetof(envel_box, envelope.chans), .label = "Channels",
     .default_text = "1", .marks = SAVE | PAINT, .setter = HOSTRA_METHOD(envel_chans_set)},
    // Stored 0-based, shown 1-based: the getter and setter convert.
    {.name = "displaychan", .kind = "long", .offset = (long)offsetof(envel_box, envelope.displaychan),
     .label = "Display Channel", .default_text = "1", .marks = SAVE | PAINT,
     .setter = HOSTRA_METHOD(envel_displaychan_set), .getter = HOSTRA_METHOD(envel_displaychan_get)},
    {.name = "clickinactive", .kind = "char", .offset = FIELD(clickinactive),
     .label = "Click On Inactive Envel", .style = "enumindex", .items = clickinactive_items,
     .default_text = "0", .marks = SAVE | PAINT},
};

// clang-format on

// Attributes that old patches may still set: accepted and dropped.
static const char *const obsolete_names[] = {"bordercolor", "cursorcolor", "pointcolor",
                                             "sustaincolor"};

// ---- registration ----------------------------------------------------------

static void attr_symbol(t_class *c, const char *name, const char *prop, const char *text)
{
    // A NULL text means the row does not have this property. The test sits here so that
    // row_register can pass optional fields straight through.
    if (text)
        class_attr_addattr_parse(c, name, prop, gensym("symbol"), 0, text);
}

// Serves whole numbers as well as on/off marks: the text is parsed as a long, so an order of "10"
// arrives as the number 10.
static void attr_flag(t_class *c, const char *name, const char *prop, const char *text)
{
    if (text)
        class_attr_addattr_parse(c, name, prop, gensym("long"), 0, text);
}

// "default", "legacydefault" and "defaultname" are parsed in the
// attribute's own kind, as the attribute object reports it.
static void attr_value(t_class *c, const char *name, const char *prop, const char *text)
{
    // The lookup by name means the attribute must already belong to the class. With no text, or
    // with no such attribute, nothing is added and nothing is reported.
    t_object *attr = text ? class_attr_get(c, gensym(name)) : NULL;
    if (!attr)
        return;
    // Asking the attribute for its type lets one routine serve all rows: "0. 1." for range is
    // parsed as float32 values, and the "1" of clickadd as a char. If no type comes back, the text
    // is parsed as plain atoms.
    t_symbol *kind = (t_symbol *)object_method_imp(attr, gensym("gettype"), NULL, NULL, NULL, NULL);
    class_attr_addattr_parse(c, name, prop, kind ? kind : gensym("atom"), 0, text);
}

// Menu items are passed as ready-made atoms because they contain spaces: parsing "Cmd/Ctrl Click"
// as text would split it into two entries.
static void attr_items(t_class *c, const char *name, const char *const *items)
{
    t_atom atoms[MENU_ITEMS_MAX];
    long count = 0;
    // With the full 8 items, count reaches 8 and items[8] is still inside the array, since it is
    // the closing NULL that MENU_FITS leaves out of its count.
    for (; items[count] && count < MENU_ITEMS_MAX; count++)
        atom_setsym(atoms + count, gensym_tr(items[count]));
    class_attr_addattr_atoms(c, name, "enumvals", gensym("atom"), 0, count, atoms);
}

// getter NULL keeps the host's own getter.
static void attr_accessors(t_class *c, const char *name, method getter, method setter)
{
    // The accessors are set on the attribute object, so the attribute must have been added to the
    // class first; if it is not found, both are skipped.
    t_object *attr = class_attr_get(c, gensym(name));
    if (!attr)
        return;
    object_method_imp(attr, gensym("setmethod"), gensym("get"), (void *)getter, NULL, NULL);
    object_method_imp(attr, gensym("setmethod"), gensym("set"), (void *)setter, NULL, NULL);
}

// Enters name in the class's "legacydefaults" table, which
// jbox_processlegacydefaults walks; the table holds symbols, never frees.
static void legacy_default_add(t_class *c, const char *name, const char *text)
{
    // The property is set before the table is touched, so it stays in place even if the table
    // cannot be created below.
    attr_value(c, name, "legacydefault", text);
    t_symbol *key = gensym("legacydefaults");
    // There is one table per class, created by the first colour that needs it and found again by
    // the later ones. In attr_rows these are bgcolor, linecolor and gridcolor.
    t_hashtab *table = (t_hashtab *)class_extra_lookup(c, key);
    if (!table) {
        table = hashtab_new(0);
        if (!table)
            return;
        // The stored values are symbols cast to objects. Without this flag, the table could try to
        // free symbols it does not own when it is cleared or freed.
        hashtab_flags(table, HASHTAB_NOFREE);
        // From here the class holds the table, which is how the next call finds it. The cast is
        // needed because the extra store takes an object pointer.
        class_extra_store(c, key, (t_object *)table);
    }
    // The name is both key and value, so the table acts as a set of attribute names; the default
    // text itself lives in the attribute's "legacydefault" property.
    hashtab_store(table, gensym(name), (t_object *)gensym(name));
}

// A second name of a style colour, kept so that old patches load.
static void colour_alias_add(t_class *c, const char *name, const char *alias)
{
    // The alias must exist before the next three calls, which reach it by its own name. It is
    // hidden from the inspector but still repaints the box when set, and it uses a setter of its
    // own while keeping the host's getter.
    class_attr_style_alias(c, name, alias, 0);
    attr_flag(c, alias, "invisible", "1");
    attr_flag(c, alias, "paint", "1");
    attr_accessors(c, alias, NULL, HOSTRA_METHOD(jgraphics_attr_setrgb_alias));
}

// Moves the sticky category from one group to the next. In attr_rows the first row goes from NULL
// to "Behavior" with nothing to clear; shadowalpha clears "Behavior" and installs "Shadow"; the
// call after the last row clears "Color".
static void category_change(t_class *c, const char *from, const char *to)
{
    // Compares addresses, not text. If two equal literals had different addresses, the same
    // category would be cleared and installed again, with the same result. For rows without a
    // category, both sides are NULL and nothing happens.
    if (from == to)
        return;
    // The old value is removed before the new one is installed, and also when there is no new one,
    // so that a finished group does not pass its category on.
    if (from)
        class_sticky_clear(c, gensym("sticky_attr"), gensym("category"));
    t_object *attr =
        to ? attribute_new_format("category", gensym("symbol"), 0, "s", gensym_tr(to)) : NULL;
    // If the category attribute could not be created, the rows that follow are registered without
    // a category instead of under the previous one.
    if (attr)
        class_sticky(c, gensym("sticky_attr"), gensym("category"), attr);
}

// Carries out one row in a fixed order: create and add the attribute, set its properties, then its
// filter, accessors and colour extras. Nearly every step after the first finds the attribute by
// name, so none may move ahead of class_addattr.
static void row_register(t_class *c, const envel_attr_row *r)
{
    const char *n = r->name;
    // Rows for single values leave count out, so it is 0 and takes the second branch. Only rows
    // with 2 or 4 elements become arrays. The kind must match the type of the field at offset,
    // because the host reads and writes the record through it.
    t_object *attr = r->count > 1 ? attr_offset_array_new(n, gensym(r->kind), r->count, 0, NULL,
                                                          NULL, 0, r->offset)
                                  : attr_offset_new(n, gensym(r->kind), 0, NULL, NULL, r->offset);
    // Adding comes before the properties because attr_value, attr_accessors and the others look
    // the name up in the class.
    if (attr)
        class_addattr(c, attr);
    class_attr_addattr_format(c, n, "label", gensym("symbol"), 0, "s", gensym_tr(r->label));
    // Both calls set the same property, so the second one wins. Rows without first_style make only
    // the second call.
    attr_symbol(c, n, "style", r->first_style);
    attr_symbol(c, n, "style", r->style);
    if (r->items)
        attr_items(c, n, r->items);
    // For menus whose entries are single words: "Linear Curve" is parsed into two entries. A row
    // should give either items or enumvals, since both set the same property and this one comes
    // later.
    if (r->enumvals)
        class_attr_addattr_parse(c, n, "enumvals", gensym("atom"), 0, r->enumvals);
    attr_value(c, n, "default", r->default_text);
    // A mark that is not set leaves its property out altogether; it is not written as "0".
    attr_flag(c, n, "save", (r->marks & ENVEL_ATTR_SAVE) ? "1" : NULL);
    attr_flag(c, n, "paint", (r->marks & ENVEL_ATTR_PAINT) ? "1" : NULL);
    attr_flag(c, n, "basic", (r->marks & ENVEL_ATTR_BASIC) ? "1" : NULL);
    // The filter needs the attribute object itself, not its name, hence the test of attr. With
    // clip(0, 3), a value of 5 given to grid is stored as 3. Rows without a clip rely on their
    // setter, if they have one, to limit the value.
    if ((r->clip.use_low || r->clip.use_high) && attr)
        attr_addfilter_clip(attr, r->clip.low, r->clip.high, r->clip.use_low, r->clip.use_high);
    // The getter is looked at only when the row also has a setter, so a row giving a getter alone
    // would keep the host's. displaychan gives both; the other rows with a setter pass NULL as
    // getter.
    if (r->setter)
        attr_accessors(c, n, r->getter, r->setter);
    if (r->style_attr)
        class_attr_setstyle(c, n);
    if (r->legacydefault)
        legacy_default_add(c, n, r->legacydefault);
    // Used where "default" is absent, as with the candycane colours; default_apply reads it as its
    // second choice.
    attr_value(c, n, "defaultname", r->defaultname);
    attr_symbol(c, n, "preview", r->preview);
    attr_symbol(c, n, "stylemap", r->stylemap);
    if (r->alias)
        colour_alias_add(c, n, r->alias);
    attr_flag(c, n, "order", r->order);
}

// Registers the rows that apply to this class. The category in force is kept in a local, so each
// call must start and end with no sticky category set; the closing category_change sees to the
// end.
static void rows_register(t_class *c, const envel_attr_row *rows, long count, int multichannel)
{
    const char *category = NULL;
    // Next free slot in envel_candycane_names. It starts at 0 in each call, so candycane2 goes to
    // slot 0 and candycane8 to slot 6, which is the k - 1 index the setter uses. The rows must
    // therefore stay in ascending order. A class that is not multichannel skips these rows and
    // leaves the array as it was.
    long candycane = 0;
    for (long i = 0; i < count; i++) {
        const envel_attr_row *r = rows + i;
        // Skipped before the category is touched, so a row left out of this class has no effect on
        // the grouping of the rows around it.
        if (r->nx_only && !multichannel)
            continue;
        // The category has to be in force before the attribute is added, because a sticky
        // attribute applies to what is added while it is set.
        category_change(c, category, r->category);
        category = r->category;
        row_register(c, r);
        // The candycane setter walks the colours it enables, in table order.
        if (r->enabled_by && !strcmp(r->enabled_by, "candycane") &&
            candycane < ENVEL_CANDYCANE_MAX - 1)
            envel_candycane_names[candycane++] = gensym(r->name);
    }
    // Ends the last group, so that attributes added to the class afterwards do not fall into
    // "Color".
    category_change(c, category, NULL);
}

static void obsolete_add(t_class *c, const char *name)
{
    // A placeholder is made only if the class does not already have an attribute of that name; an
    // existing one is kept and just marked.
    if (!class_attr_get(c, gensym(name))) {
        // The offset is 0 because the placeholder has no field in the record: the two obsolete
        // accessors take the place of reading and writing one.
        t_object *attr =
            attr_offset_new(name, gensym("atom"), 0, HOSTRA_METHOD(object_attr_obsolete_getter),
                            HOSTRA_METHOD(object_attr_obsolete_setter), 0);
        if (attr)
            class_addattr(c, attr);
    }
    attr_flag(c, name, "obsolete", "1");
    attr_flag(c, name, "invisible", "1");
}

// Changes attributes that have no row in the tables. Those set through attr_value must already be
// in the class, or the call does nothing.
static void adjust_host_attributes(t_class *c, int multichannel)
{
    // A multichannel box starts 18 units taller, 118 against 100, at the same width of 200.
    attr_value(c, "patching_rect", "default", multichannel ? "0. 0. 200. 118." : "0. 0. 200. 100.");

    attr_flag(c, "valuepopup", "invisible", "1");
    attr_flag(c, "valuepopuplabel", "invisible", "1");

    for (const char *name : obsolete_names)
        obsolete_add(c, name);

    attr_symbol(c, "style", "introduced", ENVEL_INTRODUCED_IN);

    // The same call that style_attr makes for the colour rows, here for the three font attributes.
    class_attr_setstyle(c, "fontname");
    class_attr_setstyle(c, "fontface");
    class_attr_setstyle(c, "fontsize");
}

// Expands to two arguments, the table and its row count, so a row added to a table is counted
// without further edits. It must be given the array itself, not a pointer to it.
#define ROWS(table) table, (long)(sizeof(table) / sizeof(table[0]))

void envel_register_attributes(t_class *c, int multichannel)
{
    rows_register(c, ROWS(attr_rows), multichannel);
    adjust_host_attributes(c, multichannel);
}

// Kept apart from envel_register_attributes so that the caller can add the host's attributes
// between the two. Passing 1 turns the nx_only filter off, as this table serves multichannel
// classes only.
void envel_register_nx_attributes(t_class *c) { rows_register(c, ROWS(nx_attr_rows), 1); }

// ---- defaults of a new box ---------------------------------------------------

// Sets attribute name of x to the default its class registered ("default",
// else "defaultname"), through the attribute as the host would.
static void default_apply(envel_box *x, t_class *c, const char *name)
{
    // Reads from the class, not from the row, so the value is the one parsed at registration in
    // the attribute's own kind.
    t_object *attr = class_attr_get(c, gensym(name));
    long argc = 0;
    t_atom *argv = NULL;
    // "defaultname" is asked for only if "default" is missing, and the function gives up only if
    // both are missing. The candycane colours are found by the second lookup.
    if (!attr || (attr_getproperty(attr, gensym("default"), &argc, &argv) != ERR_NONE &&
                  attr_getproperty(attr, gensym("defaultname"), &argc, &argv) != ERR_NONE))
        return;
    // The property's atoms stay the attribute's: the setter gets a copy.
    t_atom value[4];
    if (argc <= 0 || argc > 4 || !argv)
        return;
    // Four atoms are enough for the widest attribute in the tables, an rgba colour; the test above
    // drops a longer default instead of cutting it short.
    for (long i = 0; i < argc; i++)
        value[i] = argv[i];
    // Going through the attribute runs its setter, so the value is clamped and dependent state
    // follows. Writing the field directly would, for displaychan, store the 1-based "1" where a
    // 0-based index is expected.
    object_attr_setvalueof(x, gensym(name), argc, value);
}

static void rows_default(envel_box *x, t_class *c, t_dictionary *d, const envel_attr_row *rows,
                         long count)
{
    // Defaults are applied in table order, so where both apply, chans is set before displaychan.
    for (long i = 0; i < count; i++) {
        const envel_attr_row *r = rows + i;
        if ((r->nx_only && !x->multichannel) || (!r->default_text && !r->defaultname) ||
            !dictionary_hasentry(d, gensym(r->name)))
            continue;
        default_apply(x, c, r->name);
    }
}

// Reads x->multichannel to choose the rows, so that field must be set before the call. Without a
// class or a dictionary the box is left as it is.
void envel_apply_attr_defaults(envel_box *x, t_dictionary *d)
{
    t_class *c = object_class(x);
    if (!c || !d)
        return;
    rows_default(x, c, d, ROWS(attr_rows));
    // The second table belongs only to multichannel classes; on another box its names would not
    // have been registered by envel_register_nx_attributes.
    if (x->multichannel)
        rows_default(x, c, d, ROWS(nx_attr_rows));
}
