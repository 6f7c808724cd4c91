#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/container/hash_table_base.h"

namespace qel::ut {

// h = h * 31 + c over the text's bytes taken as signed, with bit 63 cleared so that no text
// hashes to the empty-slot marker. An empty text hashes to 0.
//
// Eight bytes are folded at a time as h * 31^8 + c0 * 31^7 + ... + c7, which is the same
// sum modulo 2^64 but leaves one multiply-add per eight bytes on the dependency chain
// instead of one per byte.
[[nodiscard]] inline uint64_t HashText(const char* text) {
    constexpr uint64_t kPow[9] = {1ull,         31ull,          961ull,
                                  29791ull,     923521ull,      28629151ull,
                                  887503681ull, 27512614111ull, 852891037441ull};
    const auto byte = [text](uint64_t i) {
        return static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(text[i])));
    };
    const uint64_t length = std::strlen(text);
    uint64_t h = 0;
    uint64_t i = 0;
    for (; i + 8 <= length; i += 8) {
        h = h * kPow[8] + byte(i) * kPow[7] + byte(i + 1) * kPow[6] + byte(i + 2) * kPow[5] +
            byte(i + 3) * kPow[4] + byte(i + 4) * kPow[3] + byte(i + 5) * kPow[2] +
            byte(i + 6) * kPow[1] + byte(i + 7);
    }
    for (; i < length; ++i) {
        h = h * 31 + byte(i);
    }
    return h & ~(uint64_t{1} << 63);
}

struct TextKeyTraits {
    using Key = const char*;
    // The text behind a stored pointer may have changed, so a rehash hashes it again.
    static constexpr bool kHashIsStable = false;

    static bool IsUsable(const char* key) { return key != nullptr; }
    static uint64_t Hash(const char* key) { return HashText(key); }
    static bool Equal(uint64_t word, const char* key) {
        const char* stored = FromWord(word);
        return stored == key || std::strcmp(stored, key) == 0;
    }
    static uint64_t ToWord(const char* key) { return reinterpret_cast<uintptr_t>(key); }
    static const char* FromWord(uint64_t word) {
        return reinterpret_cast<const char*>(static_cast<uintptr_t>(word));
    }
};

// Maps zero-terminated texts to 64-bit values. The map keeps the caller's pointer, not a
// copy, so a text must outlive its entry; a null text is never stored or found.
class StringHashMap : public HashTableBase<TextKeyTraits> {
public:
    using HashTableBase::HashTableBase;
};

}  // namespace qel::ut
