// The one-array hash index under the patch's and the views' lookups: after
// any mix of inserts and erases every entry is found and nothing else, also
// when many entries share a hash or a run of slots wraps past the end, where
// an erase must move the later entries of the run back.
#include "api/flat_index.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

namespace {

using Index = hostra::FlatIndex<std::pair<long, long>>; // (key, value)

auto key_is(long key)
{
    return [key](const std::pair<long, long> &e) { return e.first == key; };
}

// The hashes: few distinct ones (long runs of equal and neighbouring
// homes), and ones near the top of the table so runs wrap; 0 is a hash too.
size_t hash_of(long key, int kind)
{
    switch (kind) {
    case 0:
        return size_t(key % 5);
    case 1:
        return size_t(-1) - size_t(key % 7); // the last slots of any size
    default:
        return hostra::pointer_hash(reinterpret_cast<const void *>(key * 16));
    }
}

TEST(FlatIndex, FindsWhatItHoldsAfterAnyInsertsAndErases)
{
    for (int kind = 0; kind < 3; kind++) {
        Index index;
        std::map<long, long> model;
        unsigned seed = 99u + unsigned(kind);
        auto next = [&seed](unsigned n) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) % n;
        };
        for (int step = 0; step < 4000; step++) {
            long key = long(next(300));
            bool held = model.count(key) != 0;
            if (!held && next(3) != 0) {
                index.insert(hash_of(key, kind), {key, key * 10 + step});
                model[key] = key * 10 + step;
            } else {
                EXPECT_EQ(index.erase(hash_of(key, kind), key_is(key)), held) << key;
                model.erase(key);
            }
            if (step % 97 == 0 || step > 3990) {
                ASSERT_EQ(index.size(), model.size()) << "kind " << kind << " step " << step;
                for (long k = 0; k < 300; k++) {
                    const auto *found = std::as_const(index).find(hash_of(k, kind), key_is(k));
                    auto it = model.find(k);
                    if (it == model.end()) {
                        EXPECT_EQ(found, nullptr) << "kind " << kind << " key " << k;
                    } else {
                        ASSERT_NE(found, nullptr) << "kind " << kind << " key " << k;
                        EXPECT_EQ(found->second, it->second);
                    }
                }
            }
        }
        // Emptied, swapped and cleared, it holds nothing and works again.
        Index other;
        other.insert(hash_of(1, kind), {1, 1});
        index.swap(other);
        EXPECT_EQ(index.size(), 1u);
        EXPECT_EQ(other.size(), model.size());
        index.clear();
        EXPECT_EQ(index.find(hash_of(1, kind), key_is(1)), nullptr);
        index.insert(hash_of(2, kind), {2, 20});
        ASSERT_NE(index.find(hash_of(2, kind), key_is(2)), nullptr);
        EXPECT_EQ(index.find(hash_of(2, kind), key_is(2))->second, 20);
    }
}

} // namespace
