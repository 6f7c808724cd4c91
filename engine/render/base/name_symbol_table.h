#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel {

// The process-wide tables of interned names and byte strings: 32 buckets each, bucket
// hash & 31, guarded by lock stripe hash & 31. Safe to call from any thread and from
// static initialisers.
class NameSymbolTable {
public:
    static constexpr uint32_t kBucketCount = 32;

    // The entry of `text` with one reference added for the caller; null for a null text
    // or when the renderer heap cannot hold a new entry. With a candidate (a symbol
    // interning itself, hash and length already set) an unknown text makes the candidate
    // itself the entry instead of a copy.
    [[nodiscard]] static NameSymbolEntry* Intern(const char* text,
                                                 NameSymbolEntry* candidate = nullptr);
    // The entry of a byte string with one reference added for the caller; null when
    // `bytes` is null with a non-zero length or the heap cannot hold a new entry.
    [[nodiscard]] static ByteStringEntry* InternWithLength(const void* bytes, uint64_t length);

    // The first entry of the bucket equal in hash, length and bytes to `entry`, or null.
    // The caller holds the bucket's stripe.
    [[nodiscard]] static NameSymbolEntry* FindInBucket(uint32_t bucket,
                                                       const NameSymbolEntry& entry);
    [[nodiscard]] static ByteStringEntry* FindInBucket(uint32_t bucket,
                                                       const ByteStringEntry& entry);
};

}  // namespace rk::vadrel
