#pragma once
#include <cstdint>

#include "engine/core/container/hash_table_base.h"

namespace qel::ut {

// The 64-bit finalising mix: every input bit reaches every output bit, so keys that differ
// only in high bits (pointers, packed ids) still spread over the low bits used for slots.
[[nodiscard]] inline uint64_t HashInteger(uint64_t key) {
    uint64_t h = key;
    h = (h ^ (h >> 33)) * 0xFF51AFD7ED558CCDull;
    h = (h ^ (h >> 33)) * 0xC4CEB9FE1A85EC53ull;
    return h ^ (h >> 33);
}

struct IntegerKeyTraits {
    using Key = uint64_t;
    static constexpr uint64_t kEmptyHash = ~uint64_t{0};
    // A key's hash depends on the key word alone, so a rehash may reuse the stored one.
    static constexpr bool kHashIsStable = true;

    static bool IsUsable(uint64_t) { return true; }
    // The mix is a bijection, so exactly one key hashes to the empty marker; it is moved to
    // the neighbouring hash so that this key, too, can be stored.
    static uint64_t Hash(uint64_t key) {
        const uint64_t h = HashInteger(key);
        return h == kEmptyHash ? kEmptyHash - 1 : h;
    }
    static bool Equal(uint64_t word, uint64_t key) { return word == key; }
    static uint64_t ToWord(uint64_t key) { return key; }
    static uint64_t FromWord(uint64_t word) { return word; }
};

// Maps 64-bit keys to 64-bit values.
class HashMap : public HashTableBase<IntegerKeyTraits> {
public:
    using HashTableBase::HashTableBase;

    // An owned buffer of the smallest power of two >= 2n slots, at least 16.
    [[nodiscard]] static HashMap HashMapWithCapacity(uint64_t n, fnd::IAllocator* allocator) {
        HashMap map(allocator);
        map.Reserve(n);
        return map;
    }
};

}  // namespace qel::ut
