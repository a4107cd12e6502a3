/* Symbols and atoms: interned texts compared by identity, and the tagged
 * values that messages carry. gensym may be called from any thread; the
 * returned symbol lives as long as the process. */
#ifndef HOSTRA_ATOMS_H
#define HOSTRA_ATOMS_H

#include "common.h"

HOSTRA_BEGIN_C

typedef struct t_object t_object;

/* One interned text. s_thing is the symbol's value slot: the object bound to
 * the name (a named receiver, the preset buffer under "_preset"), or NULL. */
typedef struct t_symbol {
    const char *s_name;
    t_object *s_thing;
} t_symbol;

/* Atom and argument kinds. A_LONG..A_OBJ tag atoms; the rest describe the
 * arguments of a registered message (objects.h). */
enum e_atomtype {
    A_NOTHING = 0, /* ends an argument-kind list; an atom with no value */
    A_LONG = 1,
    A_FLOAT = 2,
    A_SYM = 3,
    A_OBJ = 4,
    A_DEFLONG = 5,  /* optional long, 0 when absent */
    A_DEFFLOAT = 6, /* optional float, 0 when absent */
    A_DEFSYM = 7,   /* optional symbol, the empty symbol when absent */
    A_GIMME = 8,    /* any list: (x, t_symbol *msg, long argc, t_atom *argv) */
    A_CANT = 9      /* internal: called by the host with a fixed signature */
};

typedef union word {
    t_atom_long w_long;
    t_atom_float w_float;
    t_symbol *w_sym;
    t_object *w_obj;
} word;

typedef struct t_atom {
    short a_type;
    word a_w;
} t_atom;

/* The interned symbol for a text; the same pointer for equal texts.
 * Never returns NULL (a NULL text gives the empty symbol). Thread-safe. */
HOSTRA_API t_symbol *gensym(const char *text);
/* As gensym, for a text that the host may translate (this host does not). */
HOSTRA_API t_symbol *gensym_tr(const char *text);
/* The translation of a text (this host returns the text itself). */
HOSTRA_API const char *str_tr(const char *text);

HOSTRA_API t_err atom_setlong(t_atom *a, t_atom_long v);
HOSTRA_API t_err atom_setfloat(t_atom *a, double v);
HOSTRA_API t_err atom_setsym(t_atom *a, t_symbol *s);
HOSTRA_API t_err atom_setobj(t_atom *a, void *o);
/* Kind of an atom; A_NOTHING for NULL. */
HOSTRA_API long atom_gettype(const t_atom *a);
/* Numeric getters convert: a float is truncated toward zero for
 * atom_getlong (saturating at the limits; NaN gives 0), a long widened for
 * atom_getfloat. Anything else, or NULL, gives 0. */
HOSTRA_API t_atom_long atom_getlong(const t_atom *a);
HOSTRA_API t_atom_float atom_getfloat(const t_atom *a);
/* The symbol of a symbol atom, else the empty symbol. */
HOSTRA_API t_symbol *atom_getsym(const t_atom *a);
/* The object of an object atom, else NULL. */
HOSTRA_API void *atom_getobj(const t_atom *a);

/* Makes sure *av holds room for at least one atom. When *ac is 0 or *av is
 * NULL, allocates one atom (sysmem_newptr), sets *ac to 1 and *alloc to 1;
 * otherwise leaves both and sets *alloc to 0. ERR_OUT_OF_MEM, nothing
 * changed, when the allocation fails. */
HOSTRA_API t_err atom_alloc(long *ac, t_atom **av, char *alloc);
/* As atom_alloc, for room for at least count atoms. */
HOSTRA_API t_err atom_alloc_array(long count, long *ac, t_atom **av, char *alloc);

HOSTRA_END_C

#endif
