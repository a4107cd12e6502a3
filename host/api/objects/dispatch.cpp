// Message dispatch: object_getmethod, object_method_typed (atoms converted
// to the registered argument kinds, then the routine called through its
// exact function type) and object_method_imp (internal messages).
#include "api/objects/object_records.h"
#include "api/attributes/attr_record.h"

namespace hostra {

namespace {

constexpr size_t max_typed_args = 4;

// One converted argument; the kind list says which member is used.
struct Arg {
    t_atom_long l = 0;
    double f = 0;
    t_symbol *s = nullptr;
};

// Converts argv to the kinds; false when a required one is missing or an
// atom has the wrong kind. Atoms beyond the kinds are ignored.
bool convert_args(const std::vector<short> &kinds, long argc, const t_atom *argv, Arg *out)
{
    for (size_t i = 0; i < kinds.size(); ++i) {
        bool present = long(i) < argc;
        const t_atom *a = present ? &argv[i] : nullptr;
        switch (kinds[i]) {
        case A_LONG:
        case A_DEFLONG:
            if (!present) {
                if (kinds[i] == A_LONG)
                    return false;
            } else if (!is_number(*a)) {
                return false;
            }
            out[i].l = atom_getlong(a);
            break;
        case A_FLOAT:
        case A_DEFFLOAT:
            if (!present) {
                if (kinds[i] == A_FLOAT)
                    return false;
            } else if (!is_number(*a)) {
                return false;
            }
            out[i].f = atom_getfloat(a);
            break;
        case A_SYM:
        case A_DEFSYM:
            if (!present) {
                if (kinds[i] == A_SYM)
                    return false;
            } else if (a->a_type != A_SYM) {
                return false;
            }
            out[i].s = atom_getsym(a);
            break;
        default:
            return false;
        }
    }
    return true;
}

// Calls fn as void(void *, T1, ..., Tn) where each Ti follows kinds[i]:
// the recursion appends one parameter type per kind, so every one of the
// 3^0 + ... + 3^4 shapes is a distinct, exactly typed call.
template <typename... Params>
void call_typed(method fn, void *x, const std::vector<short> &kinds, const Arg *args,
                Params... params)
{
    constexpr size_t n = sizeof...(Params);
    if (n == kinds.size()) {
        hostra::fn_cast<void (*)(void *, Params...)>(fn)(x, params...);
        return;
    }
    if constexpr (n < max_typed_args) {
        switch (kinds[n]) {
        case A_LONG:
        case A_DEFLONG:
            call_typed<Params..., t_atom_long>(fn, x, kinds, args, params..., args[n].l);
            break;
        case A_FLOAT:
        case A_DEFFLOAT:
            call_typed<Params..., double>(fn, x, kinds, args, params..., args[n].f);
            break;
        default:
            call_typed<Params..., t_symbol *>(fn, x, kinds, args, params..., args[n].s);
            break;
        }
    }
}

// Runs the routine of m for the message s; ERR_GENERIC when the atoms do
// not fit its kinds (then nothing is called).
t_err dispatch(const MethodRecord &m, void *x, t_symbol *s, long argc, t_atom *argv)
{
    const std::vector<short> &kinds = m.types;
    if (kinds.size() == 1 && kinds[0] == A_GIMME) {
        using gimme = void (*)(void *, t_symbol *, long, t_atom *);
        hostra::fn_cast<gimme>(m.fn)(x, s, argc, argv);
        return ERR_NONE;
    }
    // One number, the commonest message: called straight, as call_typed
    // would call it after convert_args.
    if (kinds.size() == 1 && argc >= 1 && is_number(argv[0])) {
        switch (kinds[0]) {
        case A_FLOAT:
        case A_DEFFLOAT:
            hostra::fn_cast<void (*)(void *, double)>(m.fn)(x, atom_getfloat(argv));
            return ERR_NONE;
        case A_LONG:
        case A_DEFLONG:
            hostra::fn_cast<void (*)(void *, t_atom_long)>(m.fn)(x, atom_getlong(argv));
            return ERR_NONE;
        default:
            break;
        }
    }
    if (kinds.size() > max_typed_args)
        return ERR_GENERIC;
    Arg args[max_typed_args];
    if (!convert_args(kinds, argc, argv, args))
        return ERR_GENERIC;
    call_typed<>(m.fn, x, kinds, args);
    return ERR_NONE;
}

} // namespace

} // namespace hostra

method object_getmethod(void *x, t_symbol *s)
{
    const hostra::MethodRecord *m = hostra::object_method_record(x, s);
    return m ? m->fn : nullptr;
}

const short *object_getmethodtypes(void *x, t_symbol *s)
{
    const hostra::MethodRecord *m = hostra::object_method_record(x, s);
    return m ? m->kinds_terminated : nullptr;
}

t_err object_method_typed(void *x, t_symbol *s, long argc, t_atom *argv, t_atom *rv)
{
    if (!x || !s || !object_class(x))
        return ERR_GENERIC;
    if (argc < 0 || (argc > 0 && !argv))
        return ERR_GENERIC;
    t_err result = ERR_GENERIC;
    if (const hostra::MethodRecord *m = hostra::object_method_record(x, s)) {
        // Internal routines have fixed host signatures: never from atoms.
        for (short k : m->types)
            if (k == A_CANT)
                return ERR_GENERIC;
        result = hostra::dispatch(*m, x, s, argc, argv);
    } else if (hostra::attr_message(x, s, argc, argv)) {
        result = ERR_NONE;
    } else if (const hostra::MethodRecord *any =
                   hostra::object_method_record(x, common_symbols_gettable()->s_anything)) {
        bool internal = false;
        for (short k : any->types)
            internal = internal || k == A_CANT;
        if (!internal)
            result = hostra::dispatch(*any, x, s, argc, argv);
    }
    if (result == ERR_NONE && rv)
        rv->a_type = A_NOTHING;
    return result;
}

void *object_method_imp(void *x, t_symbol *s, void *a1, void *a2, void *a3, void *a4)
{
    t_class *c = object_class(x);
    if (!c || !s)
        return nullptr;
    if (c->native_imp) {
        bool handled = false;
        void *result = c->native_imp(x, s, a1, a2, a3, a4, &handled);
        if (handled)
            return result;
    }
    const hostra::MethodRecord *m = hostra::object_method_record(x, s);
    if (!m)
        return nullptr;
    if (m->types.size() == 1 && m->types[0] == A_CANT) {
        using internal_routine = void *(*)(void *, void *, void *, void *, void *);
        return hostra::fn_cast<internal_routine>(m->fn)(x, a1, a2, a3, a4);
    }
    // A plain message without arguments may be sent this way too.
    if (m->types.empty())
        hostra::fn_cast<void (*)(void *)>(m->fn)(x);
    return nullptr;
}
