/* Host containers: linklist (indexed list of objects), hashtab
 * (symbol-keyed table), dictionary (ordered symbol-keyed atoms) and binbuf
 * (lines of atoms). None of them locks: the caller serialises access.
 * All are host objects and are released with object_free. */
#ifndef HOSTRA_CONTAINERS_H
#define HOSTRA_CONTAINERS_H

#include "objects.h"

HOSTRA_BEGIN_C

/* ---- linklist ---------------------------------------------------------
 * The list owns its elements (host objects): delete and clear free them
 * with object_free, unless linklist_flags(ll, LINKLIST_NOFREE) was set.
 * Indexes count from 0. A failing call returns -1 and changes nothing. */
typedef struct t_linklist t_linklist;

#define LINKLIST_NOFREE 1

HOSTRA_API t_linklist *linklist_new(void);
HOSTRA_API void linklist_flags(t_linklist *ll, long flags);
HOSTRA_API t_atom_long linklist_getsize(t_linklist *ll);
/* The element at index, or NULL beyond the end (or for a negative index). */
HOSTRA_API void *linklist_getindex(t_linklist *ll, t_atom_long index);
/* Appends; returns the new index. */
HOSTRA_API t_atom_long linklist_append(t_linklist *ll, void *o);
/* Inserts at index (0 .. size); returns it. */
HOSTRA_API t_atom_long linklist_insertindex(t_linklist *ll, void *o, t_atom_long index);
/* Inserts o before the first element e for which cmp(o, e) is non-zero, or
 * at the end when there is none; so with a strict less-than cmp an element
 * equal to others goes after them. Returns the new index. */
HOSTRA_API t_atom_long linklist_insert_sorted(t_linklist *ll, void *o, long (*cmp)(void *, void *));
/* Index of the first element e with fn(e, arg) non-zero, also stored in
 * *found (NULL when there is none, then -1 is returned). */
HOSTRA_API t_atom_long linklist_findfirst(t_linklist *ll, void **found, long (*fn)(void *, void *),
                                          void *arg);
/* Index of element p, or -1. */
HOSTRA_API t_atom_long linklist_objptr2index(t_linklist *ll, void *p);
/* Removes the element at index and frees it; returns the index or -1. */
HOSTRA_API t_atom_long linklist_deleteindex(t_linklist *ll, t_atom_long index);
/* Removes the element at index without freeing it; returns it, or NULL. */
HOSTRA_API void *linklist_chuckindex(t_linklist *ll, t_atom_long index);
/* Removes and frees every element. */
HOSTRA_API void linklist_clear(t_linklist *ll);
/* Calls fn(element, arg) for each element in order. fn must not change the
 * list. */
HOSTRA_API void linklist_funall(t_linklist *ll, void (*fn)(void *, void *), void *arg);
/* A new list holding object_clone of every element; NULL on failure (then
 * nothing is left allocated). */
HOSTRA_API t_linklist *linklist_clone(t_linklist *ll);

/* ---- hashtab ----------------------------------------------------------
 * Symbol keys, object values. By default the table frees its values with
 * object_free when it is freed or an entry is replaced or deleted;
 * HASHTAB_NOFREE (2) keeps them the caller's. */
typedef struct t_hashtab t_hashtab;

#define HASHTAB_NOFREE 2

HOSTRA_API t_hashtab *hashtab_new(long slotcount);
HOSTRA_API void hashtab_flags(t_hashtab *h, long flags);
HOSTRA_API t_err hashtab_store(t_hashtab *h, t_symbol *key, t_object *val);
/* ERR_GENERIC and *val = NULL when the key is absent. */
HOSTRA_API t_err hashtab_lookup(t_hashtab *h, t_symbol *key, t_object **val);
HOSTRA_API t_err hashtab_delete(t_hashtab *h, t_symbol *key);
HOSTRA_API t_atom_long hashtab_getsize(t_hashtab *h);
/* The keys in insertion order: *keys is a new array of *count symbols that
 * the caller releases with sysmem_freeptr. */
HOSTRA_API t_err hashtab_getkeys(t_hashtab *h, long *count, t_symbol ***keys);

/* ---- dictionary -------------------------------------------------------
 * Ordered entries, each a symbol key with one or more atoms. Appending under
 * an existing key replaces its value in place (the order is kept). The
 * dictionary copies the atoms it is given; object atoms that hold a
 * dictionary become the dictionary's and are freed with it. Getters hand
 * out the dictionary's own storage, valid until the entry changes. */
typedef struct t_dictionary t_dictionary;

HOSTRA_API t_dictionary *dictionary_new(void);
HOSTRA_API t_err dictionary_appendlong(t_dictionary *d, t_symbol *key, t_atom_long v);
HOSTRA_API t_err dictionary_appendfloat(t_dictionary *d, t_symbol *key, double v);
HOSTRA_API t_err dictionary_appendsym(t_dictionary *d, t_symbol *key, t_symbol *v);
HOSTRA_API t_err dictionary_appendatoms(t_dictionary *d, t_symbol *key, long argc, t_atom *argv);
/* The dictionary takes ownership of sub. */
HOSTRA_API t_err dictionary_appenddictionary(t_dictionary *d, t_symbol *key, t_dictionary *sub);
/* ERR_GENERIC (and *argc 0, *argv NULL) when the key is absent. */
HOSTRA_API t_err dictionary_getatoms(t_dictionary *d, t_symbol *key, long *argc, t_atom **argv);
HOSTRA_API t_err dictionary_getlong(t_dictionary *d, t_symbol *key, t_atom_long *v);
HOSTRA_API t_err dictionary_getfloat(t_dictionary *d, t_symbol *key, double *v);
HOSTRA_API t_err dictionary_getsym(t_dictionary *d, t_symbol *key, t_symbol **v);
HOSTRA_API t_err dictionary_getdictionary(t_dictionary *d, t_symbol *key, t_dictionary **v);
HOSTRA_API long dictionary_hasentry(t_dictionary *d, t_symbol *key);
HOSTRA_API t_atom_long dictionary_getentrycount(t_dictionary *d);
/* The keys in order: a new array that the caller frees with sysmem_freeptr. */
HOSTRA_API t_err dictionary_getkeys(t_dictionary *d, long *count, t_symbol ***keys);
HOSTRA_API t_err dictionary_deleteentry(t_dictionary *d, t_symbol *key);
/* A deep copy; NULL on failure. */
HOSTRA_API t_dictionary *dictionary_clone(t_dictionary *d);
/* Non-zero when o is a dictionary. */
HOSTRA_API long object_isdictionary(void *o);

/* ---- binbuf -----------------------------------------------------------
 * A sequence of lines, each a list of atoms. */
typedef struct t_binbuf t_binbuf;

HOSTRA_API t_binbuf *binbuf_new(void);
/* Appends one line: the atoms are copied; s, when not NULL, is put first as
 * a symbol atom. */
HOSTRA_API t_err binbuf_insert(t_binbuf *b, t_symbol *s, long argc, t_atom *argv);
HOSTRA_API t_atom_long binbuf_getlinecount(t_binbuf *b);
/* Line i: its atoms stay the binbuf's. ERR_GENERIC when there is none. */
HOSTRA_API t_err binbuf_getline(t_binbuf *b, t_atom_long i, long *argc, t_atom **argv);
HOSTRA_API void binbuf_clear(t_binbuf *b);
HOSTRA_API long object_isbinbuf(void *o);

HOSTRA_END_C

#endif
