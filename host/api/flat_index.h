// A hash index in one array (open addressing, linear probing, erase by
// shifting the following entries back), for lookups of one entry per box:
// the live views, and the patch's boxes by name, object and place. A lookup
// or erase reads one or two neighbouring slots, where a tree or a node-based
// map reads a chain of nodes spread over the heap, each a cache miss once a
// patch outgrows the caches. Not thread-safe: each owner guards its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace hostra {

// Hash of a pointer: its bits mixed, as a probe's start wants them spread.
inline size_t pointer_hash(const void *p)
{
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(p)) * 0x9E3779B97F4A7C15ull;
    return size_t(h ^ (h >> 29));
}

// Entries of type Value, each found by a hash the caller gives and a test
// of the entry; the caller decides what is a key. Value is a small plain
// value (a pointer, or a pointer and a number).
template <class Value> class FlatIndex {
public:
    // The entry with this hash that match(entry) accepts, or NULL.
    template <class Match> const Value *find(size_t hash, Match match) const
    {
        size_t i = slot_of(hash, match);
        return i == none ? nullptr : &slots_[i].value;
    }
    template <class Match> Value *find(size_t hash, Match match)
    {
        size_t i = slot_of(hash, match);
        return i == none ? nullptr : &slots_[i].value;
    }

    // Adds an entry (the caller has checked that none matches). May throw
    // std::bad_alloc; then the index is unchanged.
    void insert(size_t hash, Value value)
    {
        if ((used_ + 1) * 4 > slots_.size() * 3)
            grow();
        place(stored_hash(hash), value);
        used_++;
    }

    // Removes the entry with this hash that match accepts; false when none.
    template <class Match> bool erase(size_t hash, Match match)
    {
        size_t hole = slot_of(hash, match);
        if (hole == none)
            return false;
        // Entries after the hole that probed past it move back into it, so
        // no probe meets an empty slot before its entry.
        for (size_t i = (hole + 1) & mask(); slots_[i].hash != 0; i = (i + 1) & mask()) {
            size_t home = slots_[i].hash & mask();
            if (((i - home) & mask()) >= ((i - hole) & mask())) {
                slots_[hole] = slots_[i];
                hole = i;
            }
        }
        slots_[hole] = Slot{};
        used_--;
        return true;
    }

    // Starts loading the slot a lookup of this hash reads first, so that a
    // caller about to look up several entries waits for the memory once.
    void prefetch(size_t hash) const
    {
        if (!slots_.empty())
            __builtin_prefetch(&slots_[stored_hash(hash) & mask()]);
    }

    size_t size() const { return used_; }
    void clear()
    {
        slots_.clear();
        slots_.shrink_to_fit();
        used_ = 0;
    }
    void swap(FlatIndex &other) noexcept
    {
        slots_.swap(other.slots_);
        std::swap(used_, other.used_);
    }

private:
    struct Slot {
        size_t hash = 0; // 0: empty
        Value value{};
    };

    static constexpr size_t none = size_t(-1);
    static size_t stored_hash(size_t hash) { return hash ? hash : 1; }

    template <class Match> size_t slot_of(size_t hash, Match match) const
    {
        if (used_ == 0)
            return none;
        hash = stored_hash(hash);
        for (size_t i = hash & mask(); slots_[i].hash != 0; i = (i + 1) & mask())
            if (slots_[i].hash == hash && match(slots_[i].value))
                return i;
        return none;
    }
    size_t mask() const { return slots_.size() - 1; }

    void place(size_t hash, Value value)
    {
        size_t i = hash & mask();
        while (slots_[i].hash != 0)
            i = (i + 1) & mask();
        slots_[i] = Slot{hash, value};
    }

    void grow()
    {
        std::vector<Slot> old(slots_.empty() ? 16 : slots_.size() * 2);
        old.swap(slots_);
        for (const Slot &s : old)
            if (s.hash != 0)
                place(s.hash, s.value);
    }

    std::vector<Slot> slots_; // a power of two in size, or empty
    size_t used_ = 0;
};

} // namespace hostra
