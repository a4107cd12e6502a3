/* Objects, classes, message tables and notifications. Classes are built
 * and registered on the main thread while a module's ext_main runs; after
 * that their tables are read-only and objects may be messaged from any
 * thread. */
#ifndef HOSTRA_OBJECTS_H
#define HOSTRA_OBJECTS_H

#include "atoms.h"

HOSTRA_BEGIN_C

typedef struct t_class t_class;

/* The header every host object begins with. o_host is the host's own data
 * for the object (outlets, attribute state, subscribers); never touch it. */
struct t_object {
    t_class *o_class;
    void *o_host;
};

/* Class flag: the constructor receives the box dictionary (as the last
 * argument, an object atom; see object_dictionaryarg). */
#define CLASS_FLAG_NEWDICTIONARY 4

/* Creates a class. newm is the constructor, called as
 *   void *newm(t_symbol *name, long argc, t_atom *argv)   (type A_GIMME)
 * and returning the new object or NULL; freem, which may be NULL, is called
 * as void freem(void *x) before the object's memory is released. size is
 * the instance record's size (at least sizeof(t_object)). menu is unused and
 * may be NULL. Give A_GIMME then 0 as the argument kinds.
 * Returns NULL when the class cannot be made. */
HOSTRA_API t_class *class_new(const char *name, method newm, method freem, long size, method menu,
                              short type, ...);

/* Adds a message to the class's table, in registration order. After the
 * name come the argument kinds, ended by 0 (A_NOTHING). The host calls m as:
 *   no kinds:            void m(void *x)
 *   A_LONG / A_DEFLONG:  t_atom_long          A_FLOAT / A_DEFFLOAT: double
 *   A_SYM / A_DEFSYM:    t_symbol *           (up to four such, in order)
 *   A_GIMME:             void m(void *x, t_symbol *msg, long argc, t_atom *argv)
 *   A_CANT:              internal; the host calls it with the signature that
 *                        the host's own documentation gives for that name
 *                        (see box.h), never from a patch.
 * A second registration under the same name replaces the first. */
HOSTRA_API t_err class_addmethod(t_class *c, method m, const char *name, ...);

/* Registers the class under a namespace (CLASS_BOX or CLASS_NOBOX) so that
 * the host can create its objects by name. */
HOSTRA_API t_err class_register(t_symbol *name_space, t_class *c);
#define CLASS_BOX   gensym("box")
#define CLASS_NOBOX gensym("nobox")

HOSTRA_API t_symbol *class_nameget(t_class *c);
HOSTRA_API long class_getflags(t_class *c);
HOSTRA_API void class_setflags(t_class *c, long flags);
/* Looks up a class by namespace and name; NULL when none. */
HOSTRA_API t_class *class_findbyname(t_symbol *name_space, t_symbol *name);

/* Per-class tables kept by name. "methods" is a hashtab (containers.h) of
 * the class's method objects keyed by message name; others are stored by
 * whoever needs them (the class owns what is stored). NULL when absent. */
HOSTRA_API t_object *class_extra_lookup(t_class *c, t_symbol *name);
HOSTRA_API t_err class_extra_store(t_class *c, t_symbol *name, t_object *o);

/* Allocates a zeroed instance of the class and fills its header. NULL when
 * memory runs out. The caller then initialises the rest. */
HOSTRA_API void *object_alloc(t_class *c);
/* Creates an object of a registered class through its constructor. */
HOSTRA_API void *object_new_typed(t_symbol *name_space, t_symbol *classname, long argc,
                                  t_atom *argv);
/* Calls the class's free routine, detaches every subscriber and releases the
 * memory. NULL is ignored. */
HOSTRA_API t_err object_free(void *x);
HOSTRA_API t_class *object_class(void *x);
HOSTRA_API t_symbol *object_classname(void *x);

/* The routine registered under name s in x's class, or NULL. The caller
 * casts it to the routine's real signature. */
HOSTRA_API method object_getmethod(void *x, t_symbol *s);
/* The argument kinds of that routine (0-terminated, at most 8), or NULL. */
HOSTRA_API const short *object_getmethodtypes(void *x, t_symbol *s);

/* Sends a message with atoms, converting them to the registered argument
 * kinds (numbers convert between long and float; missing optional ones get
 * their defaults). A message registered as A_CANT is refused. When the class
 * has no routine of that name but has "anything", that one is called.
 * Returns ERR_NONE when a routine ran, ERR_GENERIC when none was found or
 * the atoms did not fit the kinds. rv may be NULL. */
HOSTRA_API t_err object_method_typed(void *x, t_symbol *s, long argc, t_atom *argv, t_atom *rv);

/* Sends an internal message with up to four pointer-sized arguments.
 * Host objects (attribute objects) answer their own messages here:
 *   "setmethod": a1 = "get" or "set" symbol, a2 = the routine (NULL for the
 *                host's own getter); installs the attribute's accessor;
 *   "getname":   returns the attribute's name symbol.
 *   "gettype":   returns the attribute's kind symbol ("char", "long",
 *                "float32", "float64", "symbol", "atom").
 * For a class's A_CANT routine the host calls
 *   void *m(void *x, void *a1, void *a2, void *a3, void *a4).
 * Returns what the routine returned, or NULL when there is none. */
HOSTRA_API void *object_method_imp(void *x, t_symbol *s, void *a1, void *a2, void *a3, void *a4);

/* Clones an object: its class's "object_clone" routine when there is one
 * (called as t_object *m(t_object *x)), else object_clone_generic. */
HOSTRA_API t_object *object_clone(t_object *x);
/* A new object of x's class whose record after the header is a byte copy of
 * x's. The constructor is not called. NULL when memory runs out. */
HOSTRA_API t_object *object_clone_generic(t_object *x);

/* Subscribers: a client attached to a server gets every object_notify of
 * the server through its "notify" routine,
 *   t_err notify(void *client, t_symbol *sendername, t_symbol *msg,
 *                void *sender, void *data). */
HOSTRA_API t_err object_attach_byptr(void *client, void *server);
HOSTRA_API t_err object_detach_byptr(void *client, void *server);
/* Sends msg to every subscriber of x, then to the host's own observers
 * (the patch marks itself changed on the modified notice). */
HOSTRA_API t_err object_notify(void *x, t_symbol *msg, void *data);

/* The box dictionary among constructor arguments: the last object atom that
 * holds a dictionary, or NULL. The dictionary stays the host's. */
HOSTRA_API struct t_dictionary *object_dictionaryarg(long argc, t_atom *argv);

/* Stores an object with x under a name (the dump outlet under "dumpout").
 * object_obex_lookup returns it, or NULL. */
HOSTRA_API t_err object_obex_store(void *x, t_symbol *key, t_object *val);
HOSTRA_API t_object *object_obex_lookup(void *x, t_symbol *key);
/* Sends s with atoms out of the outlet stored under "dumpout". Register as
 * the A_CANT routine "dumpout". */
HOSTRA_API void object_obex_dumpout(void *x, t_symbol *s, long argc, t_atom *argv);

/* The host's table of common symbols, filled before any module loads. */
typedef struct t_common_symbols_table {
    t_symbol *s_nothing;       /* "" */
    t_symbol *s_bang;          /* "bang" */
    t_symbol *s_int;           /* "int" */
    t_symbol *s_float;         /* "float" */
    t_symbol *s_list;          /* "list" */
    t_symbol *s_anything;      /* "anything" */
    t_symbol *s_modified;      /* "modified": the change notice */
    t_symbol *s_attr_modified; /* "attr_modified": an attribute changed */
    t_symbol *s_getname;       /* "getname" */
    t_symbol *s_dumpout;       /* "dumpout": the dump outlet's name */
    t_symbol *s_box;           /* "box" */
    t_symbol *s_nobox;         /* "nobox" */
    t_symbol *s_chan;          /* "chan": channel key of saved multichannel state */
    t_symbol *s_recent;        /* "#B": slot for the box most recently created */
    t_symbol *s_fontname;      /* "fontname" */
    t_symbol *s_patching_rect; /* "patching_rect" */
    t_symbol *s_color;         /* "color": the further attribute boxes repaint on */
} t_common_symbols_table;

HOSTRA_API t_common_symbols_table *common_symbols_gettable(void);

HOSTRA_END_C

#endif
