// linklist: element pointers in blocks of BLOCK slots, each block a ring
// (a tiered vector). Every block but the last is full, so index access is a
// shift and a mask; an insert or delete in the middle moves at most one
// block's half and hands one element across each later block, so points
// added in any x order cost about what appends cost. A list of fewer than
// BLOCK elements is one block grown by doubling. The list owns its elements
// (freed with object_free on delete and clear, and when the list is freed)
// unless LINKLIST_NOFREE is set. Failing calls change nothing. No locking:
// the caller serialises.
#include "api/objects/object_records.h"

#include <cstring>

namespace {

constexpr t_atom_long BLOCK_SHIFT = 10;
constexpr t_atom_long BLOCK = t_atom_long(1) << BLOCK_SHIFT;
constexpr t_atom_long FIRST_CAPACITY = 8;

// A ring of capacity slots (a power of two) holding size elements from head.
struct Block {
    void **slots;
    t_atom_long head;
    t_atom_long size;
    t_atom_long capacity;
};

} // namespace

struct t_linklist {
    t_object ob;
    Block *blocks;
    t_atom_long block_count;
    t_atom_long block_room; // allocated entries of blocks
    t_atom_long count;
    long flags;
};

namespace {

bool owns_elements(const t_linklist *ll) { return !(ll->flags & LINKLIST_NOFREE); }

void **slot_at(const Block &b, t_atom_long k)
{
    return b.slots + ((b.head + k) & (b.capacity - 1));
}

void *element_at(const t_linklist *ll, t_atom_long index)
{
    return *slot_at(ll->blocks[index >> BLOCK_SHIFT], index & (BLOCK - 1));
}

void push_front(Block &b, void *o)
{
    b.head = (b.head - 1) & (b.capacity - 1);
    b.slots[b.head] = o;
    ++b.size;
}

void push_back(Block &b, void *o)
{
    *slot_at(b, b.size) = o;
    ++b.size;
}

void *pop_front(Block &b)
{
    void *o = b.slots[b.head];
    b.head = (b.head + 1) & (b.capacity - 1);
    --b.size;
    return o;
}

void *pop_back(Block &b)
{
    --b.size;
    return *slot_at(b, b.size);
}

// Moves the block's logical slots [lo, hi) up by one (i -> i + 1), top
// first, in runs that do not wrap around the ring.
void move_up(Block &b, t_atom_long lo, t_atom_long hi)
{
    t_atom_long mask = b.capacity - 1;
    while (hi > lo) {
        t_atom_long top = (b.head + hi - 1) & mask;
        if (top == mask) {
            b.slots[0] = b.slots[mask];
            --hi;
            continue;
        }
        t_atom_long run = hi - lo < top + 1 ? hi - lo : top + 1;
        std::memmove(b.slots + top - run + 2, b.slots + top - run + 1,
                     sizeof(void *) * size_t(run));
        hi -= run;
    }
}

// Moves the block's logical slots [lo, hi) down by one (i -> i - 1),
// bottom first.
void move_down(Block &b, t_atom_long lo, t_atom_long hi)
{
    t_atom_long mask = b.capacity - 1;
    while (lo < hi) {
        t_atom_long bottom = (b.head + lo) & mask;
        if (bottom == 0) {
            b.slots[mask] = b.slots[0];
            ++lo;
            continue;
        }
        t_atom_long run = hi - lo < b.capacity - bottom ? hi - lo : b.capacity - bottom;
        std::memmove(b.slots + bottom - 1, b.slots + bottom, sizeof(void *) * size_t(run));
        lo += run;
    }
}

// Inserts at position k of a block with room, moving the shorter side.
void block_insert(Block &b, t_atom_long k, void *o)
{
    if (k < b.size / 2) {
        b.head = (b.head - 1) & (b.capacity - 1);
        move_down(b, 1, k + 1);
    } else {
        move_up(b, k, b.size);
    }
    *slot_at(b, k) = o;
    ++b.size;
}

void *block_remove(Block &b, t_atom_long k)
{
    void *o = *slot_at(b, k);
    if (k < b.size / 2) {
        move_up(b, 0, k);
        b.head = (b.head + 1) & (b.capacity - 1);
    } else {
        move_down(b, k + 1, b.size);
    }
    --b.size;
    return o;
}

void free_blocks(Block *blocks, t_atom_long n)
{
    for (t_atom_long i = 0; i < n; ++i)
        sysmem_freeptr(blocks[i].slots);
    sysmem_freeptr(blocks);
}

void linklist_release(t_linklist *ll) { linklist_clear(ll); }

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

// A new empty block of the given capacity; false when memory runs out.
bool new_block(Block *b, t_atom_long capacity)
{
    b->slots = static_cast<void **>(sysmem_newptr(sizeof(void *) * size_t(capacity)));
    b->head = 0;
    b->size = 0;
    b->capacity = capacity;
    return b->slots != nullptr;
}

// Doubles a lone block that is still below BLOCK slots, unrolling its ring.
bool grow_lone_block(Block &b)
{
    Block bigger;
    if (!new_block(&bigger, b.capacity * 2))
        return false;
    for (t_atom_long i = 0; i < b.size; ++i)
        bigger.slots[i] = *slot_at(b, i);
    bigger.size = b.size;
    sysmem_freeptr(b.slots);
    b = bigger;
    return true;
}

// Room for one more element; false (nothing changed) when memory runs out.
bool reserve_one(t_linklist *ll)
{
    if (ll->block_count > 0) {
        Block &last = ll->blocks[ll->block_count - 1];
        if (last.size < last.capacity)
            return true;
        if (ll->block_count == 1 && last.capacity < BLOCK)
            return grow_lone_block(last);
    }
    if (ll->block_count == ll->block_room) {
        t_atom_long room = ll->block_room ? ll->block_room * 2 : 1;
        auto *blocks =
            static_cast<Block *>(sysmem_resizeptr(ll->blocks, sizeof(Block) * size_t(room)));
        if (!blocks)
            return false;
        ll->blocks = blocks;
        ll->block_room = room;
    }
    t_atom_long capacity = ll->block_count == 0 ? FIRST_CAPACITY : BLOCK;
    if (!new_block(&ll->blocks[ll->block_count], capacity))
        return false;
    ++ll->block_count;
    return true;
}

void free_element(t_linklist *ll, void *o)
{
    if (owns_elements(ll))
        object_free(o);
}

} // namespace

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
    return element_at(ll, index);
}

t_atom_long linklist_append(t_linklist *ll, void *o)
{
    if (!ll)
        return -1;
    // Room in the last block: no block to shift, as a bulk restore appends.
    if (ll->block_count > 0) {
        Block &last = ll->blocks[ll->block_count - 1];
        if (last.size < last.capacity) {
            push_back(last, o);
            return ll->count++;
        }
    }
    return linklist_insertindex(ll, o, ll->count);
}

t_atom_long linklist_insertindex(t_linklist *ll, void *o, t_atom_long index)
{
    if (!ll || index < 0 || index > ll->count || !reserve_one(ll))
        return -1;
    t_atom_long k = index >> BLOCK_SHIFT;
    t_atom_long last = ll->block_count - 1;
    Block *blocks = ll->blocks;
    if (k == last) {
        block_insert(blocks[k], index & (BLOCK - 1), o);
        ++ll->count;
        return index;
    }
    // Block k is full: its last element moves on to the front of the next
    // block, and so on to the last block, which has room. A full block
    // between them turns by one slot: the element leaving its back frees
    // the slot in front of its head.
    void *carry = pop_back(blocks[k]);
    block_insert(blocks[k], index & (BLOCK - 1), o);
    for (t_atom_long j = k + 1; j < last; ++j) {
        Block &b = blocks[j];
        t_atom_long front = (b.head - 1) & (BLOCK - 1);
        void *leaving = b.slots[front];
        b.slots[front] = carry;
        b.head = front;
        carry = leaving;
    }
    push_front(blocks[last], carry);
    ++ll->count;
    return index;
}

t_atom_long linklist_insert_sorted(t_linklist *ll, void *o, long (*cmp)(void *, void *))
{
    if (!ll || !cmp)
        return -1;
    t_atom_long index = 0;
    while (index < ll->count && !cmp(o, element_at(ll, index)))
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
        void *e = element_at(ll, i);
        if (fn(e, arg)) {
            if (found)
                *found = e;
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
        if (element_at(ll, i) == p)
            return i;
    return -1;
}

void *linklist_chuckindex(t_linklist *ll, t_atom_long index)
{
    if (!ll || index < 0 || index >= ll->count)
        return nullptr;
    t_atom_long k = index >> BLOCK_SHIFT;
    Block *blocks = ll->blocks;
    void *o = block_remove(blocks[k], index & (BLOCK - 1));
    // Each later block hands its first element back, keeping all but the
    // last block full.
    for (t_atom_long j = k + 1; j < ll->block_count; ++j)
        push_back(blocks[j - 1], pop_front(blocks[j]));
    if (ll->block_count > 1 && blocks[ll->block_count - 1].size == 0) {
        --ll->block_count;
        sysmem_freeptr(blocks[ll->block_count].slots);
    }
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
    Block *blocks = ll->blocks;
    t_atom_long block_count = ll->block_count;
    ll->blocks = nullptr;
    ll->block_count = 0;
    ll->block_room = 0;
    ll->count = 0;
    for (t_atom_long j = 0; j < block_count; ++j)
        for (t_atom_long i = 0; i < blocks[j].size; ++i)
            free_element(ll, *slot_at(blocks[j], i));
    free_blocks(blocks, block_count);
}

void linklist_funall(t_linklist *ll, void (*fn)(void *, void *), void *arg)
{
    if (!ll || !fn)
        return;
    for (t_atom_long i = 0; i < ll->count; ++i)
        fn(element_at(ll, i), arg);
}

t_linklist *linklist_clone(t_linklist *ll)
{
    if (!ll)
        return nullptr;
    t_linklist *copy = linklist_new();
    if (!copy)
        return nullptr;
    for (t_atom_long i = 0; i < ll->count; ++i) {
        t_object *element = object_clone(static_cast<t_object *>(element_at(ll, i)));
        if (!element || linklist_append(copy, element) < 0) {
            object_free(element);
            object_free(copy);
            return nullptr;
        }
    }
    return copy;
}
