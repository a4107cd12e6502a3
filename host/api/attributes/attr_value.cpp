// The host's own store and read of attribute values: instance fields by
// kind and element count, host box attributes kept in the BoxRecord, and
// style aliases that forward to the attribute they alias. Values set here
// are already clipped; the caller serialises access to x.
//
// Field kinds: "char" a signed 8-bit integer (values saturate at -128..127),
// "long" a signed 32-bit integer (saturating), "float32" a float (finite
// values beyond its range saturate), "float64" a double, "symbol" a symbol
// pointer, "atom" a t_atom. The count field of an array is an int32.
#include "api/attributes/attr_record.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace hostra {
namespace {

t_atom_long saturate(t_atom_long v, t_atom_long lo, t_atom_long hi)
{
    return v < lo ? lo : (v > hi ? hi : v);
}

float to_float32(double v)
{
    if (std::isnan(v))
        return NAN;
    if (v > FLT_MAX)
        return std::isinf(v) ? INFINITY : FLT_MAX;
    if (v < -FLT_MAX)
        return std::isinf(v) ? -INFINITY : -FLT_MAX;
    return static_cast<float>(v);
}

// Brings a value to what the kind can hold, as an atom (the box storage and
// the field share these rules). False when the atom does not fit the kind.
bool coerce(t_symbol *kind, const t_atom &in, t_atom &out)
{
    if (kind == kinds().atom) {
        out = in;
        return true;
    }
    if (kind == kinds().symbol) {
        if (in.a_type != A_SYM)
            return false;
        out = in;
        return true;
    }
    if (!is_number(in))
        return false;
    if (kind == kinds().char8)
        atom_setlong(&out, saturate(atom_getlong(&in), INT8_MIN, INT8_MAX));
    else if (kind == kinds().long32)
        atom_setlong(&out, saturate(atom_getlong(&in), INT32_MIN, INT32_MAX));
    else if (kind == kinds().float32)
        atom_setfloat(&out, to_float32(atom_getfloat(&in)));
    else
        atom_setfloat(&out, atom_getfloat(&in));
    return true;
}

t_atom zero_of(t_symbol *kind)
{
    t_atom a;
    if (kind == kinds().symbol)
        atom_setsym(&a, gensym(""));
    else if (kind == kinds().float32 || kind == kinds().float64)
        atom_setfloat(&a, 0);
    else if (kind == kinds().atom) {
        a.a_type = A_NOTHING;
        a.a_w.w_long = 0;
    } else
        atom_setlong(&a, 0);
    return a;
}

void write_element(char *p, t_symbol *kind, const t_atom &v)
{
    if (kind == kinds().char8) {
        int8_t c = static_cast<int8_t>(v.a_w.w_long);
        std::memcpy(p, &c, 1);
    } else if (kind == kinds().long32) {
        int32_t l = static_cast<int32_t>(v.a_w.w_long);
        std::memcpy(p, &l, 4);
    } else if (kind == kinds().float32) {
        float f = static_cast<float>(v.a_w.w_float);
        std::memcpy(p, &f, 4);
    } else if (kind == kinds().float64) {
        std::memcpy(p, &v.a_w.w_float, 8);
    } else if (kind == kinds().symbol) {
        std::memcpy(p, &v.a_w.w_sym, sizeof(t_symbol *));
    } else {
        std::memcpy(p, &v, sizeof(t_atom));
    }
}

t_atom read_element(const char *p, t_symbol *kind)
{
    t_atom a;
    if (kind == kinds().char8) {
        int8_t c;
        std::memcpy(&c, p, 1);
        atom_setlong(&a, c);
    } else if (kind == kinds().long32) {
        int32_t l;
        std::memcpy(&l, p, 4);
        atom_setlong(&a, l);
    } else if (kind == kinds().float32) {
        float f;
        std::memcpy(&f, p, 4);
        atom_setfloat(&a, f);
    } else if (kind == kinds().float64) {
        double d;
        std::memcpy(&d, p, 8);
        atom_setfloat(&a, d);
    } else if (kind == kinds().symbol) {
        t_symbol *s;
        std::memcpy(&s, p, sizeof(t_symbol *));
        atom_setsym(&a, s ? s : gensym(""));
    } else {
        std::memcpy(&a, p, sizeof(t_atom));
    }
    return a;
}

// The a->size atoms of a host box attribute in the box's record (zeros of
// its kind until written); NULL when the slot lies outside.
t_atom *box_values(BoxRecord *b, const AttrRecord *a)
{
    if (a->box_slot < 0 || a->box_slot + a->size > BoxRecord::attr_atom_count)
        return nullptr;
    t_atom *v = b->attr_atoms + a->box_slot;
    uint32_t bit = uint32_t(1) << a->box_slot;
    if (!(b->attr_written & bit)) {
        std::fill(v, v + a->size, zero_of(a->kind));
        b->attr_written |= bit;
    }
    return v;
}

} // namespace

long attr_used_count(t_object *x, const AttrRecord *a)
{
    if (a->countoffset <= 0 || !x)
        return a->size;
    int32_t n;
    std::memcpy(&n, reinterpret_cast<const char *>(x) + a->countoffset, 4);
    return n < 0 ? 0 : (n > a->size ? a->size : n);
}

void attr_store(t_object *x, t_object *attr, long argc, const t_atom *argv)
{
    AttrRecord *a = attr_record(attr);
    if (!a || !x || argc < 0 || (argc > 0 && !argv))
        return;
    if (a->alias_of) {
        object_attr_setvalueof(x, a->alias_of, argc, const_cast<t_atom *>(argv));
        return;
    }
    long n = argc < a->size ? argc : a->size;
    if (a->box_slot >= 0) {
        BoxRecord *b = box_record(x);
        t_atom *v = b ? box_values(b, a) : nullptr;
        if (!v)
            return;
        for (long i = 0; i < n; ++i)
            coerce(a->kind, argv[i], v[i]);
    } else if (a->offset >= 0) {
        long elem = kind_element_size(a->kind);
        char *base = reinterpret_cast<char *>(x) + a->offset;
        for (long i = 0; i < n; ++i) {
            t_atom v;
            if (coerce(a->kind, argv[i], v))
                write_element(base + i * elem, a->kind, v);
        }
        if (a->countoffset > 0) {
            int32_t used = static_cast<int32_t>(n);
            std::memcpy(reinterpret_cast<char *>(x) + a->countoffset, &used, 4);
        }
    }
    if (a->after_store)
        a->after_store(x, a);
}

void attr_read(t_object *x, t_object *attr, Atoms &out)
{
    out.clear();
    AttrRecord *a = attr_record(attr);
    if (!a || !x)
        return;
    if (a->alias_of) {
        long argc = 0;
        t_atom *argv = nullptr;
        if (object_attr_getvalueof(x, a->alias_of, &argc, &argv) == ERR_NONE && argv)
            out.assign(argv, argv + argc);
        sysmem_freeptr(argv);
        return;
    }
    if (a->box_slot >= 0) {
        BoxRecord *b = box_record(x);
        const t_atom *v = b ? box_values(b, a) : nullptr;
        if (v)
            out.assign(v, v + a->size);
        else
            out.assign(a->size, zero_of(a->kind));
        return;
    }
    if (a->offset < 0) {
        out = a->value;
        return;
    }
    long n = attr_used_count(x, a);
    long elem = kind_element_size(a->kind);
    const char *base = reinterpret_cast<const char *>(x) + a->offset;
    for (long i = 0; i < n; ++i)
        out.push_back(read_element(base + i * elem, a->kind));
}

} // namespace hostra
