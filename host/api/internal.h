// What every family of HostraAPI shares: routine casts, the growth step
// of its containers and the number test of atoms. Only host/api/ files
// include this.
#pragma once

#include <hostra/hostra.h>

namespace hostra {

// True when the atom holds a number (integer or float).
inline bool is_number(const t_atom &a) { return a.a_type == A_LONG || a.a_type == A_FLOAT; }

// HOSTRA_ROUTINE_CAST for the host's own calls: a registered routine is
// stored as `method` and called through its real type.
template <typename To, typename From> To fn_cast(From f) { return HOSTRA_ROUTINE_CAST(To, f); }

// Makes room for one more element, growing geometrically (a plain
// reserve(size + 1) would reallocate on every append). May throw
// std::bad_alloc; then v is unchanged. Lets a caller allocate first and then
// append to several containers without a failure in between.
template <typename Vector> void reserve_one_more(Vector &v)
{
    if (v.size() == v.capacity())
        v.reserve(v.empty() ? 4 : v.size() * 2);
}

} // namespace hostra
