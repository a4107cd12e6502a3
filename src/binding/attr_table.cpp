// Registration of the attribute table: one block per attribute, in the
// order the inspector lists them, grouped by sticky category. Runs once per
// box class while ext_main sets the classes up.
#include "binding/attr_table.h"

#include <stddef.h>

#include "binding/attr_setters.h"
#include "channels/channels.h"

t_symbol *envel_candycane_names[7];

// Version text of the host that first offered the marked item.
#define ENVEL_INTRODUCED_IN "1.0.0"

// Host routines are registered through the generic method type; the host
// calls them back with their real signature.
#define AS_METHOD(fn) ((method)(void (*)(void))(fn))

#define FIELD(name) ((long)offsetof(envel_box, name))

// ---- registration helpers ---------------------------------------------

static void attr_add(t_class *c, const char *name, const char *kind, long offset)
{
    t_object *attr = attr_offset_new(name, gensym(kind), 0, NULL, NULL, offset);
    if (attr)
        class_addattr(c, attr);
}

static void attr_add_array(t_class *c, const char *name, const char *kind, long size, long offset)
{
    t_object *attr = attr_offset_array_new(name, gensym(kind), size, 0, NULL, NULL, 0, offset);
    if (attr)
        class_addattr(c, attr);
}

static void attr_label(t_class *c, const char *name, const char *label)
{
    class_attr_addattr_format(c, name, "label", gensym("symbol"), 0, "s", gensym_tr(label));
}

// "style", "preview" and other symbol-valued properties.
static void attr_symbol(t_class *c, const char *name, const char *prop, const char *text)
{
    class_attr_addattr_parse(c, name, prop, gensym("symbol"), 0, text);
}

// "save", "paint", "basic", "order", "invisible", "obsolete".
static void attr_flag(t_class *c, const char *name, const char *prop, const char *text)
{
    class_attr_addattr_parse(c, name, prop, gensym("long"), 0, text);
}

// "default", "legacydefault" and "defaultname" are parsed in the
// attribute's own kind, as the attribute object reports it.
static void attr_value(t_class *c, const char *name, const char *prop, const char *text)
{
    t_object *attr = class_attr_get(c, gensym(name));
    if (!attr)
        return;
    t_symbol *kind = (t_symbol *)object_method_imp(attr, gensym("gettype"), NULL, NULL, NULL, NULL);
    class_attr_addattr_parse(c, name, prop, kind ? kind : gensym("atom"), 0, text);
}

static void attr_items(t_class *c, const char *name, long count, const char *const *items)
{
    t_atom atoms[8];
    if (count > 8)
        count = 8;
    for (long i = 0; i < count; i++)
        atom_setsym(atoms + i, gensym_tr(items[i]));
    class_attr_addattr_atoms(c, name, "enumvals", gensym("atom"), 0, count, atoms);
}

static void attr_clip(t_class *c, const char *name, double low, double high, long uselow,
                      long usehigh)
{
    t_object *attr = class_attr_get(c, gensym(name));
    if (attr)
        attr_addfilter_clip(attr, low, high, uselow, usehigh);
}

// getter NULL keeps the host's own getter.
static void attr_accessors(t_class *c, const char *name, void *getter, void *setter)
{
    t_object *attr = class_attr_get(c, gensym(name));
    if (!attr)
        return;
    object_method_imp(attr, gensym("setmethod"), gensym("get"), getter, NULL, NULL);
    object_method_imp(attr, gensym("setmethod"), gensym("set"), setter, NULL, NULL);
}

static void set_accessor(t_class *c, const char *name, void *setter)
{
    attr_accessors(c, name, NULL, setter);
}

static void category_begin(t_class *c, const char *category)
{
    t_object *attr = attribute_new_format("category", gensym("symbol"), 0, "s",
                                          gensym_tr(category));
    if (attr)
        class_sticky(c, gensym("sticky_attr"), gensym("category"), attr);
}

static void category_end(t_class *c)
{
    class_sticky_clear(c, gensym("sticky_attr"), gensym("category"));
}

// A common colour: float64 x 4, "rgba", the host's colour setter, saved,
// repainting, part of the box style.
static void colour_add(t_class *c, const char *name, const char *label, long offset)
{
    attr_add_array(c, name, "float64", 4, offset);
    attr_symbol(c, name, "style", "rgba");
    attr_label(c, name, label);
    set_accessor(c, name, (void *)jgraphics_attr_setrgba);
    attr_flag(c, name, "paint", "1");
    attr_flag(c, name, "save", "1");
    class_attr_setstyle(c, name);
}

// Enters name in the class's "legacydefaults" table, which
// jbox_processlegacydefaults walks; the table holds symbols, never frees.
static void colour_legacy_default(t_class *c, const char *name, const char *text)
{
    attr_value(c, name, "legacydefault", text);
    t_symbol *key = gensym("legacydefaults");
    t_hashtab *table = (t_hashtab *)class_extra_lookup(c, key);
    if (!table) {
        table = hashtab_new(0);
        if (!table)
            return;
        hashtab_flags(table, HASHTAB_NOFREE);
        class_extra_store(c, key, (t_object *)table);
    }
    hashtab_store(table, gensym(name), (t_object *)gensym(name));
}

// A second name of a style colour, kept so that old patches load.
static void colour_alias(t_class *c, const char *name, const char *alias)
{
    class_attr_style_alias(c, name, alias, 0);
    attr_flag(c, alias, "invisible", "1");
    attr_flag(c, alias, "paint", "1");
    set_accessor(c, alias, (void *)jgraphics_attr_setrgb_alias);
}

// One candycane colour of nx.envel: not a style attribute; its default is
// registered by name.
static void candycane_colour_add(t_class *c, const char *name, const char *label, long offset,
                                 const char *defaultname, const char *order)
{
    attr_add_array(c, name, "float64", 4, offset);
    attr_symbol(c, name, "style", "rgba");
    attr_label(c, name, label);
    set_accessor(c, name, (void *)jgraphics_attr_setrgba);
    attr_value(c, name, "defaultname", defaultname);
    attr_flag(c, name, "save", "1");
    attr_flag(c, name, "paint", "1");
    attr_flag(c, name, "order", order);
}

static void method_mark(t_class *c, const char *message, const char *prop, t_symbol *kind,
                        const char *text)
{
    t_hashtab *methods = (t_hashtab *)class_extra_lookup(c, gensym("methods"));
    t_object *m = NULL;
    if (methods && hashtab_lookup(methods, gensym(message), &m) == ERR_NONE && m)
        object_addattr_parse(m, prop, kind, 0, text);
}

// ---- the table -----------------------------------------------------------

static const char *const sustain_items[] = {"Off", "Cmd/Ctrl Click", "Double-Click"};
static const char *const autosustain_items[] = {"Off", "Next-to-Last Point", "Any Single Point"};
static const char *const axis_items[] = {"Off", "Horizontal", "Vertical",
                                         "Horizontal and Vertical"};
static const char *const mousemode_items[] = {"Free", "Shift"};
static const char *const clickinactive_items[] = {"Off", "Select", "Edit"};

static void register_behavior(t_class *c)
{
    category_begin(c, "Behavior");

    attr_add(c, "clickadd", "char", FIELD(clickadd));
    attr_label(c, "clickadd", "Allow Adding Points by Clicking");
    attr_symbol(c, "clickadd", "style", "onoff");
    attr_value(c, "clickadd", "default", "1");
    attr_flag(c, "clickadd", "save", "1");
    attr_clip(c, "clickadd", 0, 1, 1, 1);

    attr_add(c, "clickmove", "char", FIELD(clickmove));
    attr_label(c, "clickmove", "Allow Moving Points by Clicking/Dragging");
    attr_symbol(c, "clickmove", "style", "onoff");
    attr_value(c, "clickmove", "default", "1");
    attr_flag(c, "clickmove", "save", "1");
    attr_clip(c, "clickmove", 0, 1, 1, 1);

    attr_add(c, "clicksustain", "char", FIELD(clicksustain));
    attr_label(c, "clicksustain", "Allow Changing Sustain by Clicking");
    attr_symbol(c, "clicksustain", "style", "enumindex");
    attr_items(c, "clicksustain", 3, sustain_items);
    attr_value(c, "clicksustain", "default", "2");
    attr_flag(c, "clicksustain", "save", "1");

    attr_add(c, "autosustain", "char", FIELD(autosustain));
    attr_label(c, "autosustain", "Auto Sustain");
    attr_symbol(c, "autosustain", "style", "enumindex");
    attr_items(c, "autosustain", 3, autosustain_items);
    attr_value(c, "autosustain", "default", "0");
    attr_flag(c, "autosustain", "save", "1");
    attr_flag(c, "autosustain", "paint", "1");
    set_accessor(c, "autosustain", (void *)envel_autosustain_set);

    attr_add(c, "outputmode", "char", FIELD(outputmode));
    attr_label(c, "outputmode", "Output Origin Point");
    attr_symbol(c, "outputmode", "style", "onoff");
    attr_value(c, "outputmode", "default", "0");
    attr_flag(c, "outputmode", "save", "1");
    attr_clip(c, "outputmode", 0, 1, 1, 1);

    attr_add_array(c, "range", "float32", 2, FIELD(range));
    attr_label(c, "range", "Lo and Hi Display Range (Y-Axis)");
    attr_value(c, "range", "default", "0. 1.");
    attr_flag(c, "range", "save", "1");
    attr_flag(c, "range", "paint", "1");
    attr_flag(c, "range", "basic", "1");
    set_accessor(c, "range", (void *)envel_range_set);

    attr_add(c, "domain", "float32", FIELD(domain));
    attr_label(c, "domain", "Hi Domain Display Value (X-Axis)");
    attr_value(c, "domain", "default", "1000.");
    attr_flag(c, "domain", "save", "1");
    attr_flag(c, "domain", "paint", "1");
    attr_flag(c, "domain", "basic", "1");
    attr_clip(c, "domain", 0.01, 0, 1, 0);
    set_accessor(c, "domain", (void *)envel_domain_set);

    attr_add(c, "mousereport", "char", FIELD(mousereport));
    attr_label(c, "mousereport", "Output Mouse Information");
    attr_symbol(c, "mousereport", "style", "onoff");
    attr_value(c, "mousereport", "default", "0");
    attr_flag(c, "mousereport", "save", "1");

    attr_add(c, "snap2grid", "char", FIELD(snap2grid));
    attr_label(c, "snap2grid", "Snap Mouse to Grid");
    attr_symbol(c, "snap2grid", "style", "enumindex");
    attr_items(c, "snap2grid", 4, axis_items);
    attr_value(c, "snap2grid", "default", "0");
    attr_flag(c, "snap2grid", "save", "1");
    attr_clip(c, "snap2grid", 0, 3, 1, 1);

    attr_add(c, "gridstep_x", "float64", FIELD(gridstep_x));
    attr_label(c, "gridstep_x", "Horizontal Grid Step");
    attr_value(c, "gridstep_x", "default", "100.");
    attr_flag(c, "gridstep_x", "save", "1");
    attr_flag(c, "gridstep_x", "paint", "1");
    attr_clip(c, "gridstep_x", 0, 0, 1, 0);
    set_accessor(c, "gridstep_x", (void *)envel_gridstep_x_set);

    attr_add(c, "gridstep_y", "float64", FIELD(gridstep_y));
    attr_label(c, "gridstep_y", "Vertical Grid Step");
    attr_value(c, "gridstep_y", "default", "0.1");
    attr_flag(c, "gridstep_y", "save", "1");
    attr_flag(c, "gridstep_y", "paint", "1");
    attr_clip(c, "gridstep_y", 0, 0, 1, 0);
    set_accessor(c, "gridstep_y", (void *)envel_gridstep_y_set);

    attr_add(c, "mousemode", "char", FIELD(mousemode));
    attr_label(c, "mousemode", "Mouse Mode");
    attr_symbol(c, "mousemode", "style", "onoff");
    attr_value(c, "mousemode", "default", "0");
    attr_flag(c, "mousemode", "save", "1");
    attr_symbol(c, "mousemode", "style", "enumindex");
    attr_items(c, "mousemode", 2, mousemode_items);

    // No default: the constructor decides it when the patch does not.
    attr_add(c, "classic_curve", "char", FIELD(classic_curve));
    attr_label(c, "classic_curve", "Classic Curve");
    attr_symbol(c, "classic_curve", "style", "onoff");
    attr_flag(c, "classic_curve", "save", "1");
    attr_flag(c, "classic_curve", "paint", "1");

    attr_add(c, "constrainpointchanges", "char", FIELD(constrainpointchanges));
    attr_label(c, "constrainpointchanges", "Constrain Point Changes");
    attr_symbol(c, "constrainpointchanges", "style", "onoff");
    attr_value(c, "constrainpointchanges", "default", "0");
    attr_flag(c, "constrainpointchanges", "save", "1");
    attr_clip(c, "constrainpointchanges", 0, 1, 1, 1);

    category_end(c);
}

static void register_shadow(t_class *c, int multichannel)
{
    category_begin(c, "Shadow");

    attr_add(c, "shadowalpha", "float64", FIELD(shadowalpha));
    attr_label(c, "shadowalpha", "Shadow Alpha");
    attr_value(c, "shadowalpha", "default", "0");
    attr_flag(c, "shadowalpha", "save", "1");
    attr_flag(c, "shadowalpha", "paint", "1");
    set_accessor(c, "shadowalpha", (void *)envel_shadowalpha_set);

    attr_add(c, "shadowblend", "float64", FIELD(shadowblend));
    attr_label(c, "shadowblend", "Shadow Blend");
    attr_value(c, "shadowblend", "default", "0.1");
    attr_flag(c, "shadowblend", "save", "1");
    attr_flag(c, "shadowblend", "paint", "1");
    set_accessor(c, "shadowblend", (void *)envel_shadowblend_set);

    if (multichannel) {
        attr_add(c, "shadowactive", "char", FIELD(shadowactive));
        attr_label(c, "shadowactive", "Draw Shadow Alpha for Active Channel Only");
        attr_symbol(c, "shadowactive", "style", "onoff");
        attr_flag(c, "shadowactive", "save", "1");
        set_accessor(c, "shadowactive", (void *)envel_shadowactive_set);
    }

    attr_add(c, "shadowreflectionpoint", "float64", FIELD(shadowreflectionpoint));
    attr_label(c, "shadowreflectionpoint", "Shadow Reflection Point");
    attr_value(c, "shadowreflectionpoint", "default", "0.");
    attr_flag(c, "shadowreflectionpoint", "save", "1");
    attr_flag(c, "shadowreflectionpoint", "paint", "1");
    set_accessor(c, "shadowreflectionpoint", (void *)envel_shadowreflectionpoint_set);

    attr_add(c, "shadowsigned", "char", FIELD(shadowsigned));
    attr_label(c, "shadowsigned", "Display Shadow as Signed Display");
    attr_symbol(c, "shadowsigned", "style", "onoff");
    attr_value(c, "shadowsigned", "default", "0");
    attr_flag(c, "shadowsigned", "save", "1");
    attr_flag(c, "shadowsigned", "paint", "1");
    attr_clip(c, "shadowsigned", 0, 1, 1, 1);
    set_accessor(c, "shadowsigned", (void *)envel_shadowsigned_set);

    attr_add(c, "shadowproportion", "float64", FIELD(shadowproportion));
    attr_label(c, "shadowproportion", "Shadow Proportion");
    attr_value(c, "shadowproportion", "default", "0");
    attr_flag(c, "shadowproportion", "save", "1");
    attr_flag(c, "shadowproportion", "paint", "1");
    attr_clip(c, "shadowproportion", 0, 1, 1, 1);
    set_accessor(c, "shadowproportion", (void *)envel_shadowproportion_set);

    category_end(c);
}

static void register_appearance(t_class *c)
{
    category_begin(c, "Appearance");

    attr_add(c, "legend", "char", FIELD(legend));
    attr_label(c, "legend", "Display Legend at Top of Object");
    attr_symbol(c, "legend", "style", "onoff");
    attr_value(c, "legend", "default", "1");
    attr_flag(c, "legend", "save", "1");
    attr_flag(c, "legend", "paint", "1");
    attr_flag(c, "legend", "basic", "1");
    attr_clip(c, "legend", 0, 1, 1, 1);

    // The zoom window belongs to the view: not saved with the patch.
    attr_add_array(c, "zoom_x", "float64", 2, FIELD(zoom_x));
    attr_label(c, "zoom_x", "Horizontal Zoom Factors");
    attr_value(c, "zoom_x", "default", "0. 1.");
    attr_flag(c, "zoom_x", "paint", "1");
    set_accessor(c, "zoom_x", (void *)envel_zoom_x_set);

    attr_add_array(c, "zoom_y", "float64", 2, FIELD(zoom_y));
    attr_label(c, "zoom_y", "Vertical Zoom Factors");
    attr_value(c, "zoom_y", "default", "0. 1.");
    attr_flag(c, "zoom_y", "paint", "1");
    set_accessor(c, "zoom_y", (void *)envel_zoom_y_set);

    attr_add(c, "grid", "char", FIELD(grid));
    attr_label(c, "grid", "Display Grid");
    attr_symbol(c, "grid", "style", "enumindex");
    attr_items(c, "grid", 4, axis_items);
    attr_value(c, "grid", "default", "0");
    attr_flag(c, "grid", "save", "1");
    attr_flag(c, "grid", "paint", "1");
    attr_clip(c, "grid", 0, 3, 1, 1);

    attr_add(c, "mode", "char", FIELD(mode));
    attr_label(c, "mode", "Mode");
    attr_symbol(c, "mode", "style", "enumindex");
    class_attr_addattr_parse(c, "mode", "enumvals", gensym("atom"), 0, "Linear Curve");
    attr_value(c, "mode", "default", "0");
    attr_flag(c, "mode", "save", "1");
    attr_flag(c, "mode", "paint", "1");
    set_accessor(c, "mode", (void *)envel_mode_set);

    attr_add(c, "cursor", "float64", FIELD(cursor));
    attr_label(c, "cursor", "Cursor Position");
    attr_value(c, "cursor", "default", "-1");
    attr_flag(c, "cursor", "paint", "1");
    set_accessor(c, "cursor", (void *)envel_cursor_set);

    attr_add(c, "linethickness", "float64", FIELD(linethickness));
    attr_label(c, "linethickness", "Line Width");
    attr_value(c, "linethickness", "default", "1.0");
    attr_flag(c, "linethickness", "save", "1");
    attr_flag(c, "linethickness", "paint", "1");
    attr_clip(c, "linethickness", 0, 10, 1, 1);
    set_accessor(c, "linethickness", (void *)envel_linethickness_set);

    attr_add(c, "pointsize", "float64", FIELD(pointsize));
    attr_label(c, "pointsize", "Point Radius");
    attr_value(c, "pointsize", "default", "2.5");
    attr_flag(c, "pointsize", "save", "1");
    attr_flag(c, "pointsize", "paint", "1");
    set_accessor(c, "pointsize", (void *)envel_pointsize_set);

    attr_add(c, "pointalign", "float64", FIELD(pointalign));
    attr_label(c, "pointalign", "Point Alignment Radius");
    attr_value(c, "pointalign", "default", "0");
    attr_flag(c, "pointalign", "save", "1");
    attr_flag(c, "pointalign", "paint", "1");
    set_accessor(c, "pointalign", (void *)envel_pointalign_set);

    category_end(c);
}

static void register_colors(t_class *c, int multichannel)
{
    category_begin(c, "Color");

    colour_add(c, "bgcolor", "Background Color", FIELD(bgcolor));
    colour_legacy_default(c, "bgcolor", "0.8 0.8 0.8 1.");
    attr_symbol(c, "bgcolor", "preview", "rect_fill");
    colour_alias(c, "bgcolor", "brgb");
    attr_flag(c, "bgcolor", "order", "1");
    attr_flag(c, "bgcolor", "basic", "1");

    colour_add(c, "linecolor", "Color", FIELD(linecolor));
    colour_legacy_default(c, "linecolor", "0.33 0.33 0.33 1.");
    attr_symbol(c, "linecolor", "preview", "wave");
    attr_symbol(c, "linecolor", "stylemap", "color");
    attr_flag(c, "linecolor", "order", "2");
    attr_flag(c, "linecolor", "basic", "1");

    colour_add(c, "gridcolor", "Grid Color", FIELD(gridcolor));
    colour_legacy_default(c, "gridcolor", "0.5 0.5 0.5 0.5");
    attr_symbol(c, "gridcolor", "preview", "gridlines");
    attr_symbol(c, "gridcolor", "stylemap", "elementcolor");
    attr_flag(c, "gridcolor", "order", "3");
    attr_flag(c, "gridcolor", "basic", "1");

    colour_add(c, "textcolor", "Text Color", FIELD(textcolor));
    attr_symbol(c, "textcolor", "stylemap", "textcolor_inverse");
    colour_alias(c, "textcolor", "rgb4");
    attr_flag(c, "textcolor", "order", "4");

    // The color message (which sets linecolor from the palette) is newer
    // than the box itself.
    method_mark(c, "color", "introduced", gensym("symbol"), ENVEL_INTRODUCED_IN);

    if (multichannel) {
        attr_add(c, "candycane", "long", FIELD(candycane));
        attr_label(c, "candycane", "Number of Candycane Colors");
        attr_value(c, "candycane", "default", "1");
        attr_flag(c, "candycane", "save", "1");
        attr_flag(c, "candycane", "order", "5");
        set_accessor(c, "candycane", (void *)envel_candycane_set);

        candycane_colour_add(c, "candycane2", "Candycane Color 1", FIELD(candycane2),
                             "0.557 0.737 0.996 1.000", "6");
        candycane_colour_add(c, "candycane3", "Candycane Color 2", FIELD(candycane3),
                             "0.6901 0.8980 0.3059 1.", "7");
        candycane_colour_add(c, "candycane4", "Candycane Color 3", FIELD(candycane4),
                             "0.8784 0.6549 0.8980 1.", "8");
        candycane_colour_add(c, "candycane5", "Candycane Color 4", FIELD(candycane5),
                             "0.976 0.851 0.459 1.000", "9");
        candycane_colour_add(c, "candycane6", "Candycane Color 5", FIELD(candycane6),
                             "0.73480 0.03601 0.78958 1.", "10");
        candycane_colour_add(c, "candycane7", "Candycane Color 6", FIELD(candycane7),
                             "0.88176 0.24321 0.14749 1.", "11");
        candycane_colour_add(c, "candycane8", "Candycane Color 7", FIELD(candycane8),
                             "0.0431 0.7412 0.8353 1.", "12");

        static const char *const names[7] = {"candycane2", "candycane3", "candycane4",
                                             "candycane5", "candycane6", "candycane7",
                                             "candycane8"};
        for (int k = 0; k < 7; k++)
            envel_candycane_names[k] = gensym(names[k]);
    }

    category_end(c);
}

// Attributes that old patches may still set: accepted and dropped.
static void obsolete_add(t_class *c, const char *name)
{
    if (!class_attr_get(c, gensym(name))) {
        t_object *attr = attr_offset_new(name, gensym("atom"), 0,
                                         AS_METHOD(object_attr_obsolete_getter),
                                         AS_METHOD(object_attr_obsolete_setter), 0);
        if (attr)
            class_addattr(c, attr);
    }
    attr_flag(c, name, "obsolete", "1");
    attr_flag(c, name, "invisible", "1");
}

static void adjust_host_attributes(t_class *c, int multichannel)
{
    attr_value(c, "patching_rect", "default",
               multichannel ? "0. 0. 200. 118." : "0. 0. 200. 100.");

    attr_flag(c, "valuepopup", "invisible", "1");
    attr_flag(c, "valuepopuplabel", "invisible", "1");

    obsolete_add(c, "bordercolor");
    obsolete_add(c, "cursorcolor");
    obsolete_add(c, "pointcolor");
    obsolete_add(c, "sustaincolor");

    attr_symbol(c, "style", "introduced", ENVEL_INTRODUCED_IN);

    class_attr_setstyle(c, "fontname");
    class_attr_setstyle(c, "fontface");
    class_attr_setstyle(c, "fontsize");
}

void envel_register_attributes(t_class *c, int multichannel)
{
    register_behavior(c);
    register_shadow(c, multichannel);
    register_appearance(c);
    register_colors(c, multichannel);
    adjust_host_attributes(c, multichannel);
}

void envel_register_nx_attributes(t_class *c)
{
    attr_add(c, "chans", "long", FIELD(chans));
    attr_label(c, "chans", "Channels");
    attr_value(c, "chans", "default", "1");
    attr_flag(c, "chans", "save", "1");
    attr_flag(c, "chans", "paint", "1");
    set_accessor(c, "chans", (void *)envel_chans_set);

    // Stored 0-based, shown 1-based: the getter and setter convert.
    attr_add(c, "displaychan", "long", FIELD(displaychan));
    attr_label(c, "displaychan", "Display Channel");
    attr_value(c, "displaychan", "default", "1");
    attr_flag(c, "displaychan", "save", "1");
    attr_flag(c, "displaychan", "paint", "1");
    attr_accessors(c, "displaychan", (void *)envel_displaychan_get,
                   (void *)envel_displaychan_set);

    attr_add(c, "clickinactive", "char", FIELD(clickinactive));
    attr_label(c, "clickinactive", "Click On Inactive Envel");
    attr_symbol(c, "clickinactive", "style", "enumindex");
    attr_items(c, "clickinactive", 3, clickinactive_items);
    attr_value(c, "clickinactive", "default", "0");
    attr_flag(c, "clickinactive", "save", "1");
    attr_flag(c, "clickinactive", "paint", "1");
}
