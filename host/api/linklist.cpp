// linklist: an array of element pointers in one sysmem block, grown by
// doubling. The list owns its elements (freed with object_free on delete
// and clear, and when the list is freed) unless LINKLIST_NOFREE is set.
// Failing calls change nothing. No locking: the caller serialises.
#include "internal.h"

#include <cstring>

// Keeps an ordered run of pointers in which slots 0 to count - 1 are in use and count never
// exceeds capacity. Appends and sorted inserts go through linklist_insertindex, which gets its
// room from reserve_one before it shifts anything. Deletion takes the element out with
// linklist_chuckindex and then frees it if the list owns it. The object header must stay the first
// field, since lists are cast to and from t_object.
struct t_linklist {
    t_object ob;
    void **items;
    t_atom_long count;
    t_atom_long capacity;
    long flags;
};

namespace {

bool owns_elements(const t_linklist *ll) { return !(ll->flags & LINKLIST_NOFREE); }

void linklist_release(t_linklist *ll)
{
    linklist_clear(ll);
    sysmem_freeptr(ll->items);
    ll->items = nullptr;
    ll->capacity = 0;
}

t_class *linklist_class();

t_object *linklist_clone_object(t_object *x)
{
    return reinterpret_cast<t_object *>(linklist_clone(reinterpret_cast<t_linklist *>(x)));
}

t_class *linklist_class()
{
    static t_class *c = [] {
        t_class *k = hostra::internal_class("hostra.linklist", sizeof(t_linklist),
                                            hostra::fn_cast<method>(linklist_release));
        if (k)
            k->native_clone = linklist_clone_object;
        return k;
    }();
    return c;
}

// Room for one more element; false (nothing changed) when memory runs out.
bool reserve_one(t_linklist *ll)
{
    if (ll->count < ll->capacity)
        return true;
    // Capacity runs 0, 8, 16, 32: the ninth element finds count 8 equal to capacity 8 and asks for
    // 16 slots.
    t_atom_long capacity = ll->capacity ? ll->capacity * 2 : 8;
    auto *items =
        static_cast<void **>(sysmem_resizeptr(ll->items, sizeof(void *) * size_t(capacity)));
    // The result is held in a local until it is known to be good, so a failure leaves the list
    // with its old block and capacity.
    if (!items)
        return false;
    ll->items = items;
    ll->capacity = capacity;
    return true;
}

void free_element(t_linklist *ll, void *o)
{
    if (owns_elements(ll))
        object_free(o);
}

} // namespace

// No field is set here: an empty, owning list depends on object_alloc returning zeroed memory.
t_linklist *linklist_new(void) { return static_cast<t_linklist *>(object_alloc(linklist_class())); }

void linklist_flags(t_linklist *ll, long flags)
{
    if (ll)
        ll->flags = flags;
}

t_atom_long linklist_getsize(t_linklist *ll) { return ll ? ll->count : 0; }

void *linklist_getindex(t_linklist *ll, t_atom_long index)
{
    if (!ll || index < 0 || index >= ll->count)
        return nullptr;
    return ll->items[index];
}

t_atom_long linklist_append(t_linklist *ll, void *o)
{
    if (!ll)
        return -1;
    return linklist_insertindex(ll, o, ll->count);
}

t_atom_long linklist_insertindex(t_linklist *ll, void *o, t_atom_long index)
{
    // An index equal to count is valid and appends. reserve_one is tested last, so a bad index
    // never grows the block.
    if (!ll || index < 0 || index > ll->count || !reserve_one(ll))
        return -1;
    // With 5 elements and index 2, the pointers in slots 2 to 4 move to 3 to 5; the ranges
    // overlap, hence memmove.
    std::memmove(ll->items + index + 1, ll->items + index,
                 sizeof(void *) * size_t(ll->count - index));
    ll->items[index] = o;
    ++ll->count;
    return index;
}

t_atom_long linklist_insert_sorted(t_linklist *ll, void *o, long (*cmp)(void *, void *))
{
    if (!ll || !cmp)
        return -1;
    t_atom_long index = 0;
    // Stops at the first element that cmp says o goes before, so the list must already be in that
    // order. If cmp returns 0 for equals, o lands after them.
    while (index < ll->count && !cmp(o, ll->items[index]))
        ++index;
    return linklist_insertindex(ll, o, index);
}

t_atom_long linklist_findfirst(t_linklist *ll, void **found, long (*fn)(void *, void *), void *arg)
{
    if (found)
        *found = nullptr;
    if (!ll || !fn)
        return -1;
    for (t_atom_long i = 0; i < ll->count; ++i) {
        if (fn(ll->items[i], arg)) {
            if (found)
                *found = ll->items[i];
            return i;
        }
    }
    return -1;
}

t_atom_long linklist_objptr2index(t_linklist *ll, void *p)
{
    if (!ll)
        return -1;
    for (t_atom_long i = 0; i < ll->count; ++i)
        if (ll->items[i] == p)
            return i;
    return -1;
}

// Removes without freeing, even from an owning list, so the caller takes over the element.
void *linklist_chuckindex(t_linklist *ll, t_atom_long index)
{
    if (!ll || index < 0 || index >= ll->count)
        return nullptr;
    void *o = ll->items[index];
    std::memmove(ll->items + index, ll->items + index + 1,
                 sizeof(void *) * size_t(ll->count - index - 1));
    --ll->count;
    return o;
}

t_atom_long linklist_deleteindex(t_linklist *ll, t_atom_long index)
{
    if (!ll || index < 0 || index >= ll->count)
        return -1;
    free_element(ll, linklist_chuckindex(ll, index));
    return index;
}

void linklist_clear(t_linklist *ll)
{
    if (!ll)
        return;
    // Emptied before the frees run, so a free routine that looks at the
    // list sees it empty.
    t_atom_long count = ll->count;
    void **items = ll->items;
    ll->count = 0;
    ll->items = nullptr;
    ll->capacity = 0;
    // Walks the detached block, so an element appended by a free routine goes into a new block and
    // survives this loop.
    for (t_atom_long i = 0; i < count; ++i)
        free_element(ll, items[i]);
    sysmem_freeptr(items);
}

void linklist_funall(t_linklist *ll, void (*fn)(void *, void *), void *arg)
{
    if (!ll || !fn)
        return;
    // The count is read again on each pass: elements fn appends are visited too, but if fn removes
    // the current one, the next slides into slot i and is missed.
    for (t_atom_long i = 0; i < ll->count; ++i)
        fn(ll->items[i], arg);
}

t_linklist *linklist_clone(t_linklist *ll)
{
    if (!ll)
        return nullptr;
    // The copy keeps its default flags, not the source's, so it owns its cloned elements even when
    // the source has LINKLIST_NOFREE.
    t_linklist *copy = linklist_new();
    if (!copy)
        return nullptr;
    for (t_atom_long i = 0; i < ll->count; ++i) {
        t_object *element = object_clone(static_cast<t_object *>(ll->items[i]));
        if (!element || linklist_append(copy, element) < 0) {
            // A clone that was not appended belongs to no list and is freed by itself; freeing
            // copy releases the earlier ones.
            object_free(element);
            object_free(copy);
            return nullptr;
        }
    }
    return copy;
}
