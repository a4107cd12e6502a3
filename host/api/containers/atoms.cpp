// Atom setters, getters with number conversion, and atom buffer allocation.
#include "api/internal.h"

#include <cmath>
#include <cstdint>
#include <limits>

// Setters write the type tag together with the matching union member, and getters test the tag
// before reading, so a value is not read through the wrong member. Longs and floats convert into
// each other; other types read as zero, the empty symbol or NULL. The allocation functions either
// accept the caller's buffer or make a new one, and report which through alloc.
t_err atom_setlong(t_atom *a, t_atom_long v)
{
    if (!a)
        return ERR_INVALID_PTR;
    a->a_type = A_LONG;
    a->a_w.w_long = v;
    return ERR_NONE;
}

t_err atom_setfloat(t_atom *a, double v)
{
    if (!a)
        return ERR_INVALID_PTR;
    a->a_type = A_FLOAT;
    a->a_w.w_float = v;
    return ERR_NONE;
}

t_err atom_setsym(t_atom *a, t_symbol *s)
{
    if (!a)
        return ERR_INVALID_PTR;
    a->a_type = A_SYM;
    a->a_w.w_sym = s ? s : gensym("");
    return ERR_NONE;
}

t_err atom_setobj(t_atom *a, void *o)
{
    if (!a)
        return ERR_INVALID_PTR;
    a->a_type = A_OBJ;
    a->a_w.w_obj = static_cast<t_object *>(o);
    return ERR_NONE;
}

long atom_gettype(const t_atom *a) { return a ? long(a->a_type) : long(A_NOTHING); }

t_atom_long atom_getlong(const t_atom *a)
{
    if (!a)
        return 0;
    if (a->a_type == A_LONG)
        return a->a_w.w_long;
    if (a->a_type != A_FLOAT)
        return 0;
    double v = a->a_w.w_float;
    if (std::isnan(v))
        return 0;
    // 2^63 is exactly representable; every double below it and at or above
    // -2^63 converts without overflow.
    if (v >= 9223372036854775808.0)
        return INT64_MAX;
    if (v < -9223372036854775808.0)
        return INT64_MIN;
    // The cast drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. NaN and out-of-range
    // values must be gone by now, since casting them is undefined.
    return static_cast<t_atom_long>(v);
}

t_atom_float atom_getfloat(const t_atom *a)
{
    if (!a)
        return 0;
    if (a->a_type == A_FLOAT)
        return a->a_w.w_float;
    // Longs beyond 2^53 may round: 9007199254740993 reads as 9007199254740992.
    if (a->a_type == A_LONG)
        return static_cast<double>(a->a_w.w_long);
    return 0;
}

t_symbol *atom_getsym(const t_atom *a)
{
    if (a && a->a_type == A_SYM && a->a_w.w_sym)
        return a->a_w.w_sym;
    return gensym("");
}

void *atom_getobj(const t_atom *a) { return a && a->a_type == A_OBJ ? a->a_w.w_obj : nullptr; }

t_err atom_alloc(long *ac, t_atom **av, char *alloc) { return atom_alloc_array(1, ac, av, alloc); }

t_err atom_alloc_array(long count, long *ac, t_atom **av, char *alloc)
{
    if (!ac || !av || count < 1)
        return ERR_INVALID_PTR;
    // Both variables are inputs too, so callers wanting a new buffer must clear at least one
    // first. An accepted buffer keeps its count: with *ac at 8 and count 3, *ac stays 8.
    if (*ac > 0 && *av) {
        // The caller's buffer: it must already be large enough.
        if (*ac < count)
            return ERR_GENERIC;
        if (alloc)
            *alloc = 0;
        return ERR_NONE;
    }
    // A count whose byte size does not fit size_t would wrap to a small block.
    if (static_cast<unsigned long>(count) > std::numeric_limits<size_t>::max() / sizeof(t_atom))
        return ERR_OUT_OF_MEM;
    auto *atoms = static_cast<t_atom *>(sysmem_newptrclear(sizeof(t_atom) * size_t(count)));
    // The caller's count and pointer are still untouched here, so a failure leaves them as they
    // were.
    if (!atoms)
        return ERR_OUT_OF_MEM;
    *av = atoms;
    *ac = count;
    if (alloc)
        *alloc = 1;
    return ERR_NONE;
}
