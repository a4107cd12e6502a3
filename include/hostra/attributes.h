/* Attributes: named, typed properties of a class's instances, stored in a
 * field of the instance record or passed to a setter routine, with
 * properties (label, category, style, default, save, paint, ...) that the
 * inspector and the patch file read. Registered on the main thread while a
 * class is set up. */
#ifndef HOSTRA_ATTRIBUTES_H
#define HOSTRA_ATTRIBUTES_H

#include "containers.h"

HOSTRA_BEGIN_C

/* Accessor signatures. A setter is called instead of storing the value
 * whenever the attribute is set (message, inspector, patch, default); it
 * returns ERR_NONE. A getter fills *argc atoms at *argv, allocating them
 * (atom_alloc / atom_alloc_array) when *argc is 0 or *argv NULL; the caller
 * frees what was allocated with sysmem_freeptr. */
typedef t_err (*attr_setter)(void *x, t_object *attr, long argc, t_atom *argv);
typedef t_err (*attr_getter)(void *x, t_object *attr, long *argc, t_atom **argv);

/* Value kinds, as symbols: "char" (8-bit), "long" (32-bit signed),
 * "float32", "float64", "symbol", "atom" (one atom, any kind). */

/* A new attribute stored at byte offset `offset` of the instance record.
 * getter and setter may be NULL (the host's own). flags are unused (0).
 * NULL on failure. */
HOSTRA_API t_object *attr_offset_new(const char *name, t_symbol *kind, long flags, method getter,
                                     method setter, long offset);
/* The same for `size` consecutive elements. countoffset, when not 0, is the
 * offset of a long that holds the used count; 0 means always `size`. */
HOSTRA_API t_object *attr_offset_array_new(const char *name, t_symbol *kind, long size, long flags,
                                           method getter, method setter, long countoffset,
                                           long offset);
/* A free-standing attribute object whose value is given by fmt ("s": one
 * symbol, "l": one long, "f": one double) and the arguments after it. Used
 * for sticky properties. */
HOSTRA_API t_object *attribute_new_format(const char *name, t_symbol *kind, long flags,
                                          const char *fmt, ...);
/* Adds an attribute to the class; the class owns it from then on. While a
 * sticky property is set (class_sticky), it is applied to the attribute. */
HOSTRA_API t_err class_addattr(t_class *c, t_object *attr);
/* The class's attribute of that name, or NULL. */
HOSTRA_API t_object *class_attr_get(t_class *c, t_symbol *name);
/* The attributes of the class in registration order: a new array that the
 * caller releases with sysmem_freeptr. */
HOSTRA_API t_err class_attr_getnames(t_class *c, long *count, t_symbol ***names);

/* Properties. Known names: "label", "category", "style" ("onoff",
 * "enumindex", "rgba", "text"), "enumvals", "default", "defaultname",
 * "legacydefault", "save", "paint", "basic", "preview", "order",
 * "invisible", "obsolete", "introduced", "undocumented". parse reads text
 * into atoms of the given kind ("long", "symbol", "atom", or the attribute's
 * own kind); format takes fmt as attribute_new_format does; atoms copies. */
HOSTRA_API t_err class_attr_addattr_parse(t_class *c, const char *attrname, const char *propname,
                                          t_symbol *kind, long flags, const char *text);
HOSTRA_API t_err class_attr_addattr_format(t_class *c, const char *attrname, const char *propname,
                                           t_symbol *kind, long flags, const char *fmt, ...);
HOSTRA_API t_err class_attr_addattr_atoms(t_class *c, const char *attrname, const char *propname,
                                          t_symbol *kind, long flags, long argc, t_atom *argv);
/* A property of an attribute object: its atoms stay the attribute's.
 * ERR_GENERIC when absent. */
HOSTRA_API t_err attr_getproperty(t_object *attr, t_symbol *propname, long *argc, t_atom **argv);
/* A property on a method object or any other host object (the "undocumented"
 * and "introduced" marks of a message). */
HOSTRA_API t_err object_addattr_parse(t_object *o, const char *propname, t_symbol *kind, long flags,
                                      const char *text);

/* Sticky properties: until cleared, every attribute added to the class gets
 * the property `propname` with the value of attr (category groups). */
HOSTRA_API t_err class_sticky(t_class *c, t_symbol *stickyname, t_symbol *propname, t_object *attr);
HOSTRA_API t_err class_sticky_clear(t_class *c, t_symbol *stickyname, t_symbol *propname);

/* Marks the attribute as part of the box style (shown by the style system). */
HOSTRA_API t_err class_attr_setstyle(t_class *c, const char *name);
/* Registers alias as a second name of the style attribute name. mode 0. */
HOSTRA_API t_err class_attr_style_alias(t_class *c, const char *name, const char *alias, long mode);

/* A clip filter: every value set through the attribute is limited to
 * min..max (each bound only when its use flag is set). NaN becomes min when
 * there is a low bound, else 0. */
HOSTRA_API t_err attr_addfilter_clip(t_object *attr, double min, double max, long usemin,
                                     long usemax);

/* The name of an attribute object. */
HOSTRA_API t_symbol *attr_getname(t_object *attr);

/* ---- instances --------------------------------------------------------*/
/* Sets an attribute as a message would: clip filter, then setter or store,
 * then the attribute-changed notice to x (its "notify" routine gets
 * s_attr_modified with the attribute object as sender) and, for "paint"
 * attributes, a redraw. ERR_GENERIC when x has no such attribute. */
HOSTRA_API t_err object_attr_setvalueof(void *x, t_symbol *name, long argc, t_atom *argv);
/* Gets an attribute's value: *argc and *argv as for a getter; when *argc is
 * 0 the host allocates and the caller frees with sysmem_freeptr. */
HOSTRA_API t_err object_attr_getvalueof(void *x, t_symbol *name, long *argc, t_atom **argv);
HOSTRA_API t_object *object_attr_get(void *x, t_symbol *name);
HOSTRA_API t_err object_attr_getjrgba(void *x, t_symbol *name, t_jrgba *c);
HOSTRA_API t_err object_attr_setjrgba(void *x, t_symbol *name, const t_jrgba *c);
HOSTRA_API t_atom_long object_attr_getlong(void *x, t_symbol *name);
HOSTRA_API double object_attr_getfloat(void *x, t_symbol *name);
/* Greys the attribute out in this instance's inspector (way 1) or not (0). */
HOSTRA_API t_err object_attr_setdisabled(void *x, t_symbol *name, long way);
HOSTRA_API long object_attr_getdisabled(void *x, t_symbol *name);
/* Tells observers that the attribute's value changed without setting it. */
HOSTRA_API t_err object_attr_touch(void *x, t_symbol *name);

/* Accessors for attributes kept only so that old patches load: the getter
 * reports nothing, the setter drops the value. */
HOSTRA_API t_err object_attr_obsolete_getter(void *x, t_object *attr, long *argc, t_atom **argv);
HOSTRA_API t_err object_attr_obsolete_setter(void *x, t_object *attr, long argc, t_atom *argv);

/* Applies a box dictionary to x: first every attribute's "default" (or
 * "defaultname") where the dictionary has no value for it, then each
 * dictionary value of an attribute of x's class, in the class's
 * registration order. Keys that name no attribute are skipped. */
HOSTRA_API t_err attr_dictionary_process(void *x, t_dictionary *d);

HOSTRA_END_C

#endif
