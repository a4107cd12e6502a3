// Object life: allocation, construction by name, free, the per-object host
// record, cloning, obex storage and the common-symbol table.
#include "api/objects/object_records.h"

#include <atomic>
#include <cstring>
#include <new>

namespace hostra {

// Ties an object to its host record, which the rest of the code leans on. object_alloc leaves the
// record slot empty, the first obex store or outlet fills it through this function, and
// object_free tears it down after the class's own free method has run. Construction by name goes
// through the class's constructor, while cloning bypasses it and copies the body bytes.
ObjectRecord *object_record(void *x)
{
    if (!x)
        return nullptr;
    // Made on first use, possibly by two threads at once: the first
    // installed record wins.
    std::atomic_ref<void *> slot(static_cast<t_object *>(x)->o_host);
    if (void *p = slot.load(std::memory_order_acquire))
        return static_cast<ObjectRecord *>(p);
    auto *rec = new (std::nothrow) ObjectRecord();
    if (!rec)
        return nullptr;
    void *expected = nullptr;
    // When another thread installed its record first, the failed exchange writes that pointer into
    // expected, so the loser deletes its own record and both threads return the same one.
    if (!slot.compare_exchange_strong(expected, rec, std::memory_order_acq_rel)) {
        delete rec;
        return static_cast<ObjectRecord *>(expected);
    }
    return rec;
}

} // namespace hostra

void *object_alloc(t_class *c)
{
    if (!c)
        return nullptr;
    // The size covers the whole instance, header included, and its bytes start at zero. No
    // constructor runs here, and the memory must go back through sysmem_freeptr, as object_free
    // does.
    auto *o = static_cast<t_object *>(sysmem_newptrclear(size_t(c->size)));
    if (!o)
        return nullptr;
    o->o_class = c;
    o->o_host = nullptr;
    return o;
}

void *object_new_typed(t_symbol *name_space, t_symbol *classname, long argc, t_atom *argv)
{
    t_class *c = class_findbyname(name_space, classname);
    if (!c || !c->newm)
        return nullptr;
    // A count without an array is refused before the constructor sees it; argc 0 with a NULL argv
    // is fine.
    if (argc < 0 || (argc > 0 && !argv))
        return nullptr;
    using constructor = void *(*)(t_symbol *, long, t_atom *);
    return hostra::fn_cast<constructor>(c->newm)(classname, argc, argv);
}

t_err object_free(void *x)
{
    if (!x)
        return ERR_NONE;
    auto *o = static_cast<t_object *>(x);
    t_class *c = o->o_class;
    // Runs while the host record still exists, so a free method can still use its outlets and obex
    // entries.
    if (c && c->freem)
        hostra::fn_cast<void (*)(void *)>(c->freem)(x);
    if (o->o_host) {
        hostra::subscribers_release(o);
        hostra::outlets_release(o);
        delete static_cast<hostra::ObjectRecord *>(o->o_host);
        o->o_host = nullptr;
    }
    sysmem_freeptr(x);
    return ERR_NONE;
}

t_class *object_class(void *x) { return x ? static_cast<t_object *>(x)->o_class : nullptr; }

t_symbol *object_classname(void *x)
{
    t_class *c = object_class(x);
    return c ? c->name : gensym("");
}

t_object *object_clone(t_object *x)
{
    if (!x)
        return nullptr;
    // A clone method found on the object wins, then the class's native_clone, and the plain byte
    // copy is the last resort.
    if (const hostra::MethodRecord *m = hostra::object_method_record(x, gensym("object_clone")))
        return hostra::fn_cast<t_object *(*)(t_object *)>(m->fn)(x);
    if (x->o_class && x->o_class->native_clone)
        return x->o_class->native_clone(x);
    return object_clone_generic(x);
}

t_object *object_clone_generic(t_object *x)
{
    if (!x || !x->o_class)
        return nullptr;
    auto *copy = static_cast<t_object *>(object_alloc(x->o_class));
    if (!copy)
        return nullptr;
    size_t size = size_t(x->o_class->size);
    // The header stays the copy's own: its class and no host record.
    if (size > sizeof(t_object))
        std::memcpy(reinterpret_cast<char *>(copy) + sizeof(t_object),
                    reinterpret_cast<char *>(x) + sizeof(t_object), size - sizeof(t_object));
    return copy;
}

t_dictionary *object_dictionaryarg(long argc, t_atom *argv)
{
    if (!argv)
        return nullptr;
    // Scans from the end, so the last dictionary wins; with argc 3 it tries 2, 1, 0, and a count
    // of zero or less skips the loop.
    for (long i = argc - 1; i >= 0; --i) {
        if (argv[i].a_type == A_OBJ && object_isdictionary(argv[i].a_w.w_obj))
            return reinterpret_cast<t_dictionary *>(argv[i].a_w.w_obj);
    }
    return nullptr;
}

t_err object_obex_store(void *x, t_symbol *key, t_object *val)
{
    hostra::ObjectRecord *rec = hostra::object_record(x);
    if (!rec || !key)
        return x && key ? ERR_OUT_OF_MEM : ERR_INVALID_PTR;
    try {
        hostra::keyed_set(rec->obex, key, val);
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    return ERR_NONE;
}

t_object *object_obex_lookup(void *x, t_symbol *key)
{
    // Reads the slot directly, so a lookup never creates a record. A stored NULL and an absent key
    // give the same result.
    if (!x || !static_cast<t_object *>(x)->o_host)
        return nullptr;
    auto *rec = static_cast<hostra::ObjectRecord *>(static_cast<t_object *>(x)->o_host);
    t_object **val = hostra::keyed_find(rec->obex, key);
    return val ? *val : nullptr;
}

void object_obex_dumpout(void *x, t_symbol *s, long argc, t_atom *argv)
{
    auto *outlet = reinterpret_cast<t_outlet *>(object_obex_lookup(x, gensym("dumpout")));
    if (!outlet || !s)
        return;
    // outlet_anything takes a short count: 40000 would wrap to -25536 and be refused, so it is cut
    // to 32767.
    if (argc > 32767)
        argc = 32767;
    outlet_anything(outlet, s, short(argc < 0 ? 0 : argc), argv);
}

t_common_symbols_table *common_symbols_gettable(void)
{
    // Built once, on the first call, and shared by every caller; the pointers stay valid because
    // symbols are never freed.
    static t_common_symbols_table table = [] {
        t_common_symbols_table t{};
        t.s_nothing = gensym("");
        t.s_bang = gensym("bang");
        t.s_int = gensym("int");
        t.s_float = gensym("float");
        t.s_list = gensym("list");
        t.s_anything = gensym("anything");
        t.s_modified = gensym("modified");
        t.s_attr_modified = gensym("attr_modified");
        t.s_getname = gensym("getname");
        t.s_dumpout = gensym("dumpout");
        t.s_box = gensym("box");
        t.s_nobox = gensym("nobox");
        t.s_chan = gensym("chan");
        t.s_recent = gensym("#B");
        t.s_fontname = gensym("fontname");
        t.s_patching_rect = gensym("patching_rect");
        t.s_color = gensym("color");
        return t;
    }();
    return &table;
}
