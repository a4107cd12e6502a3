// hashtab: symbol keys to objects. Entries are kept in insertion order in a
// vector with a hash index beside it. Values are freed with object_free on
// replace, delete and when the table goes, unless HASHTAB_NOFREE is set.
// No locking: the caller serialises.
#include "api/objects/object_records.h"
#include "api/containers/entry_keys.h"

#include <new>
#include <unordered_map>

namespace {

struct HashEntries {
    std::vector<std::pair<t_symbol *, t_object *>> entries; // insertion order
    std::unordered_map<t_symbol *, size_t> index;           // key -> position
};

} // namespace

struct t_hashtab {
    t_object ob;
    HashEntries *table;
    long flags;
};

namespace {

bool owns_values(const t_hashtab *h) { return !(h->flags & HASHTAB_NOFREE); }

void hashtab_release(t_hashtab *h)
{
    if (!h->table)
        return;
    HashEntries *table = h->table;
    h->table = nullptr;
    if (owns_values(h))
        for (auto &[key, val] : table->entries)
            object_free(val);
    delete table;
}

t_class *hashtab_class()
{
    static t_class *c = [] {
        t_class *k = hostra::internal_class("hostra.hashtab", sizeof(t_hashtab),
                                            hostra::fn_cast<method>(hashtab_release));
        // A byte copy would share the entries: tables are not cloned.
        if (k)
            k->native_clone = [](t_object *) -> t_object * { return nullptr; };
        return k;
    }();
    return c;
}

} // namespace

t_hashtab *hashtab_new(long)
{
    auto *h = static_cast<t_hashtab *>(object_alloc(hashtab_class()));
    if (!h)
        return nullptr;
    h->table = new (std::nothrow) HashEntries();
    if (!h->table) {
        object_free(h);
        return nullptr;
    }
    return h;
}

void hashtab_flags(t_hashtab *h, long flags)
{
    if (h)
        h->flags = flags;
}

t_err hashtab_store(t_hashtab *h, t_symbol *key, t_object *val)
{
    if (!h || !h->table || !key)
        return ERR_INVALID_PTR;
    HashEntries &t = *h->table;
    auto it = t.index.find(key);
    if (it != t.index.end()) {
        t_object *old = t.entries[it->second].second;
        t.entries[it->second].second = val;
        if (old != val && owns_values(h))
            object_free(old);
        return ERR_NONE;
    }
    // Room in the entries first, so a failing index insert leaves both as
    // they were and the append after it cannot fail.
    try {
        hostra::reserve_one_more(t.entries);
        t.index.emplace(key, t.entries.size());
    } catch (const std::bad_alloc &) {
        return ERR_OUT_OF_MEM;
    }
    t.entries.emplace_back(key, val);
    return ERR_NONE;
}

t_err hashtab_lookup(t_hashtab *h, t_symbol *key, t_object **val)
{
    if (val)
        *val = nullptr;
    if (!h || !h->table)
        return ERR_GENERIC;
    auto it = h->table->index.find(key);
    if (it == h->table->index.end())
        return ERR_GENERIC;
    if (val)
        *val = h->table->entries[it->second].second;
    return ERR_NONE;
}

t_err hashtab_delete(t_hashtab *h, t_symbol *key)
{
    if (!h || !h->table)
        return ERR_GENERIC;
    HashEntries &t = *h->table;
    auto it = t.index.find(key);
    if (it == t.index.end())
        return ERR_GENERIC;
    size_t at = it->second;
    t_object *val = t.entries[at].second;
    t.entries.erase(t.entries.begin() + long(at));
    t.index.erase(it);
    for (auto &[k, pos] : t.index)
        if (pos > at)
            --pos;
    if (owns_values(h))
        object_free(val);
    return ERR_NONE;
}

t_atom_long hashtab_getsize(t_hashtab *h)
{
    return h && h->table ? t_atom_long(h->table->entries.size()) : 0;
}

t_err hashtab_getkeys(t_hashtab *h, long *count, t_symbol ***keys)
{
    if (!count || !keys)
        return ERR_INVALID_PTR;
    *count = 0;
    *keys = nullptr;
    if (!h || !h->table)
        return ERR_INVALID_PTR;
    return hostra::copy_entry_keys(h->table->entries, count, keys);
}
