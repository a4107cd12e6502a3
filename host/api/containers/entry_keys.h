// What the keyed containers (hashtab, dictionary) share: their keys handed
// out as one array. Only host/api/ files include this.
#pragma once

#include <hostra/hostra.h>

namespace hostra {

// The keys of an insertion-ordered (key, value) list as a new
// sysmem_newptr array, for hashtab_getkeys and dictionary_getkeys.
template <class Entries>
t_err copy_entry_keys(const Entries &entries, long *count, t_symbol ***keys)
{
    size_t n = entries.size();
    auto *out = static_cast<t_symbol **>(sysmem_newptr(sizeof(t_symbol *) * (n ? n : 1)));
    if (!out)
        return ERR_OUT_OF_MEM;
    for (size_t i = 0; i < n; ++i)
        out[i] = entries[i].first;
    *count = long(n);
    *keys = out;
    return ERR_NONE;
}

} // namespace hostra
