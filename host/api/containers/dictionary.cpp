// dictionary: ordered entries, each a symbol key with its atoms. Kept in a
// vector (insertion order) with a hash index. Atoms are copied in; object
// atoms that hold a dictionary belong to the dictionary and are freed when
// their entry is replaced or deleted, or the dictionary goes. A view
// (hostra::dictionary_view) has no table: it reads a few borrowed entries
// and owns nothing. No locking: the caller serialises.
#include "api/objects/object_records.h"
#include "api/containers/entry_keys.h"

#include <cstdint>
#include <new>
#include <unordered_map>

namespace {

using Atoms = std::vector<t_atom>;

struct DictEntries {
    std::vector<std::pair<t_symbol *, Atoms>> entries;
    std::unordered_map<t_symbol *, size_t> index;
};

} // namespace

struct t_dictionary {
    t_object ob;
    DictEntries *table;            // NULL for a view
    const hostra::ViewEntry *view; // a view's entries, searched in order
    long view_count;
};

// A block of views: this header, then count views in the same allocation.
struct hostra::DictionaryViews {
    long count;
    t_dictionary *views;
};

namespace {

t_class *dictionary_class();

bool holds_dictionary(const t_atom &a)
{
    return a.a_type == A_OBJ && a.a_w.w_obj && a.a_w.w_obj->o_class == dictionary_class();
}

// Frees the dictionaries among old that are not also in kept.
void free_owned(const Atoms &old, const Atoms *kept)
{
    for (const t_atom &a : old) {
        if (!holds_dictionary(a))
            continue;
        bool still_held = false;
        if (kept)
            for (const t_atom &k : *kept)
                still_held = still_held || (k.a_type == A_OBJ && k.a_w.w_obj == a.a_w.w_obj);
        if (!still_held)
            object_free(a.a_w.w_obj);
    }
}

void dictionary_release(t_dictionary *d)
{
    DictEntries *table = d->table;
    d->table = nullptr;
    if (!table)
        return;
    for (auto &[key, atoms] : table->entries)
        free_owned(atoms, nullptr);
    delete table;
}

t_object *dictionary_clone_object(t_object *x)
{
    return reinterpret_cast<t_object *>(dictionary_clone(reinterpret_cast<t_dictionary *>(x)));
}

t_class *dictionary_class()
{
    static t_class *c = [] {
        t_class *k = hostra::internal_class("hostra.dictionary", sizeof(t_dictionary),
                                            hostra::fn_cast<method>(dictionary_release));
        if (k)
            k->native_clone = dictionary_clone_object;
        return k;
    }();
    return c;
}

// Stores a copy of argv under key: replaces an entry in place, else
// appends. Out of memory, nothing changed (and nothing taken).
t_err store(t_dictionary *d, t_symbol *key, long argc, const t_atom *argv)
{
    if (!d || !d->table || !key)
        return ERR_INVALID_PTR;
    // A dictionary never holds itself: it would free itself.
    for (long i = 0; i < argc; ++i)
        if (argv[i].a_type == A_OBJ && argv[i].a_w.w_obj == &d->ob)
            return ERR_GENERIC;
    DictEntries &t = *d->table;
    try {
        Atoms atoms(argv, argv + argc);
        auto it = t.index.find(key);
        if (it != t.index.end()) {
            Atoms &slot = t.entries[it->second].second;
            Atoms old = std::move(slot);
            slot = std::move(atoms);
            free_owned(old, &slot);
            return ERR_NONE;
        }
        // Room in the entries first, so a failing index insert leaves both
        // as they were and the append after it cannot fail.
        hostra::reserve_one_more(t.entries);
        t.index.emplace(key, t.entries.size());
        t.entries.emplace_back(key, std::move(atoms));
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    return ERR_NONE;
}

// Frees the dictionaries held by atoms (a clone's copies not yet stored).
void free_held(const Atoms &atoms)
{
    for (const t_atom &a : atoms)
        if (holds_dictionary(a))
            object_free(a.a_w.w_obj);
}

// The atoms stored under a key, in a table or a view.
struct Found {
    const t_atom *argv = nullptr;
    size_t argc = 0;
    bool empty() const { return argc == 0; }
    size_t size() const { return argc; }
    const t_atom &front() const { return argv[0]; }
    const t_atom *data() const { return argv; }
};

bool find(t_dictionary *d, t_symbol *key, Found *out)
{
    if (!d)
        return false;
    if (!d->table) {
        for (long i = 0; i < d->view_count; ++i) {
            if (d->view[i].key == key) {
                out->argv = d->view[i].argv;
                out->argc = d->view[i].argv ? size_t(d->view[i].argc) : 0;
                return true;
            }
        }
        return false;
    }
    auto it = d->table->index.find(key);
    if (it == d->table->index.end())
        return false;
    const Atoms &atoms = d->table->entries[it->second].second;
    out->argv = atoms.data();
    out->argc = atoms.size();
    return true;
}

} // namespace

t_dictionary *dictionary_new(void)
{
    auto *d = static_cast<t_dictionary *>(object_alloc(dictionary_class()));
    if (!d)
        return nullptr;
    d->table = new (std::nothrow) DictEntries();
    if (!d->table) {
        object_free(d);
        return nullptr;
    }
    return d;
}

t_err dictionary_appendlong(t_dictionary *d, t_symbol *key, t_atom_long v)
{
    t_atom a;
    atom_setlong(&a, v);
    return store(d, key, 1, &a);
}

t_err dictionary_appendfloat(t_dictionary *d, t_symbol *key, double v)
{
    t_atom a;
    atom_setfloat(&a, v);
    return store(d, key, 1, &a);
}

t_err dictionary_appendsym(t_dictionary *d, t_symbol *key, t_symbol *v)
{
    t_atom a;
    atom_setsym(&a, v);
    return store(d, key, 1, &a);
}

t_err dictionary_appendatoms(t_dictionary *d, t_symbol *key, long argc, t_atom *argv)
{
    if (argc < 0 || (argc > 0 && !argv))
        return ERR_INVALID_PTR;
    return store(d, key, argc, argv);
}

t_err dictionary_appenddictionary(t_dictionary *d, t_symbol *key, t_dictionary *sub)
{
    if (!sub)
        return ERR_INVALID_PTR;
    t_atom a;
    atom_setobj(&a, sub);
    return store(d, key, 1, &a);
}

t_err dictionary_getatoms(t_dictionary *d, t_symbol *key, long *argc, t_atom **argv)
{
    if (argc)
        *argc = 0;
    if (argv)
        *argv = nullptr;
    Found atoms;
    if (!find(d, key, &atoms))
        return ERR_GENERIC;
    if (argc)
        *argc = long(atoms.size());
    if (argv)
        *argv = atoms.empty() ? nullptr : const_cast<t_atom *>(atoms.data());
    return ERR_NONE;
}

// The first atom stored under key when it is a number, else NULL.
static const t_atom *first_number(t_dictionary *d, t_symbol *key)
{
    Found atoms;
    if (!find(d, key, &atoms) || atoms.empty() || !hostra::is_number(atoms.front()))
        return nullptr;
    return &atoms.front();
}

// The first number under key read as T into *v (when v is given).
template <class T>
static t_err first_number_as(t_dictionary *d, t_symbol *key, T *v, T (*read)(const t_atom *))
{
    const t_atom *number = first_number(d, key);
    if (!number)
        return ERR_GENERIC;
    if (v)
        *v = read(number);
    return ERR_NONE;
}

t_err dictionary_getlong(t_dictionary *d, t_symbol *key, t_atom_long *v)
{
    return first_number_as(d, key, v, atom_getlong);
}

t_err dictionary_getfloat(t_dictionary *d, t_symbol *key, double *v)
{
    return first_number_as(d, key, v, atom_getfloat);
}

t_err dictionary_getsym(t_dictionary *d, t_symbol *key, t_symbol **v)
{
    Found atoms;
    if (!find(d, key, &atoms) || atoms.empty() || atoms.front().a_type != A_SYM)
        return ERR_GENERIC;
    if (v)
        *v = atoms.front().a_w.w_sym;
    return ERR_NONE;
}

t_err dictionary_getdictionary(t_dictionary *d, t_symbol *key, t_dictionary **v)
{
    if (v)
        *v = nullptr;
    Found atoms;
    if (!find(d, key, &atoms) || atoms.empty() || !holds_dictionary(atoms.front()))
        return ERR_GENERIC;
    if (v)
        *v = reinterpret_cast<t_dictionary *>(atoms.front().a_w.w_obj);
    return ERR_NONE;
}

long dictionary_hasentry(t_dictionary *d, t_symbol *key)
{
    Found atoms;
    return find(d, key, &atoms) ? 1 : 0;
}

t_atom_long dictionary_getentrycount(t_dictionary *d)
{
    if (!d)
        return 0;
    return d->table ? t_atom_long(d->table->entries.size()) : d->view_count;
}

t_err dictionary_getkeys(t_dictionary *d, long *count, t_symbol ***keys)
{
    if (!count || !keys)
        return ERR_INVALID_PTR;
    *count = 0;
    *keys = nullptr;
    if (!d)
        return ERR_INVALID_PTR;
    if (!d->table) {
        std::vector<std::pair<t_symbol *, long>> entries;
        try {
            for (long i = 0; i < d->view_count; ++i)
                entries.emplace_back(d->view[i].key, 0);
        } catch (const std::bad_alloc &) {
            return ERR_OUT_OF_MEM;
        }
        return hostra::copy_entry_keys(entries, count, keys);
    }
    return hostra::copy_entry_keys(d->table->entries, count, keys);
}

t_err dictionary_deleteentry(t_dictionary *d, t_symbol *key)
{
    if (!d || !d->table)
        return ERR_INVALID_PTR;
    DictEntries &t = *d->table;
    auto it = t.index.find(key);
    if (it == t.index.end())
        return ERR_GENERIC;
    size_t at = it->second;
    Atoms old = std::move(t.entries[at].second);
    t.entries.erase(t.entries.begin() + long(at));
    t.index.erase(it);
    for (auto &[k, pos] : t.index)
        if (pos > at)
            --pos;
    free_owned(old, nullptr);
    return ERR_NONE;
}

namespace {

// Every entry of a table or a view, in order, as key and atoms.
template <class Visit> bool each_entry(t_dictionary *d, Visit visit)
{
    if (!d->table) {
        for (long i = 0; i < d->view_count; ++i) {
            const hostra::ViewEntry &e = d->view[i];
            Found atoms;
            atoms.argv = e.argv;
            atoms.argc = e.argv ? size_t(e.argc) : 0;
            if (!visit(e.key, atoms))
                return false;
        }
        return true;
    }
    for (const auto &[key, stored] : d->table->entries) {
        Found atoms;
        atoms.argv = stored.data();
        atoms.argc = stored.size();
        if (!visit(key, atoms))
            return false;
    }
    return true;
}

} // namespace

t_dictionary *dictionary_clone(t_dictionary *d)
{
    if (!d)
        return nullptr;
    t_dictionary *copy = dictionary_new();
    if (!copy)
        return nullptr;
    bool ok = each_entry(d, [copy](t_symbol *key, const Found &atoms) {
        Atoms copied;
        try {
            copied.reserve(atoms.size());
        } catch (const std::bad_alloc &) {
            return false;
        }
        for (size_t i = 0; i < atoms.size(); ++i) {
            t_atom a = atoms.argv[i];
            if (holds_dictionary(a)) {
                t_dictionary *sub = dictionary_clone(reinterpret_cast<t_dictionary *>(a.a_w.w_obj));
                if (!sub) {
                    // The sub-dictionaries cloned so far for this entry.
                    free_held(copied);
                    return false;
                }
                a.a_w.w_obj = &sub->ob;
            }
            copied.push_back(a); // within the reserved room
        }
        if (store(copy, key, long(copied.size()), copied.data()) != ERR_NONE) {
            free_held(copied);
            return false;
        }
        return true;
    });
    if (!ok) {
        object_free(copy);
        return nullptr;
    }
    return copy;
}

hostra::DictionaryViews *hostra::dictionary_views_new(long count)
{
    if (count < 1)
        count = 1;
    if (size_t(count) > (SIZE_MAX - sizeof(DictionaryViews)) / sizeof(t_dictionary))
        return nullptr;
    static_assert(sizeof(DictionaryViews) % alignof(t_dictionary) == 0);
    size_t size = sizeof(DictionaryViews) + sizeof(t_dictionary) * size_t(count);
    auto *block = static_cast<DictionaryViews *>(sysmem_newptrclear(size));
    if (!block)
        return nullptr;
    block->count = count;
    block->views = reinterpret_cast<t_dictionary *>(block + 1);
    t_class *c = dictionary_class();
    for (long k = 0; k < count; ++k)
        block->views[k].ob.o_class = c;
    return block;
}

void hostra::dictionary_views_free(DictionaryViews *block) { sysmem_freeptr(block); }

t_dictionary *hostra::dictionary_view(DictionaryViews *block, long k, const ViewEntry *entries,
                                      long n)
{
    if (!block || k < 0 || k >= block->count)
        return nullptr;
    t_dictionary *d = &block->views[k];
    d->view = entries;
    d->view_count = entries && n > 0 ? n : 0;
    return d;
}

long object_isdictionary(void *o)
{
    return o && static_cast<t_object *>(o)->o_class == dictionary_class() ? 1 : 0;
}
