#pragma once
#include <bit>
#include <cstdint>
#include <cstring>

#include "engine/core/container/hash_table_base.h"

namespace qel::ut {

// The sum c0 * 31^7 + c1 * 31^6 + ... + c7 over a word's eight bytes taken unsigned, c0 the
// byte at the lowest address. Neighbouring bytes are paired, then pairs of pairs, inside the
// word: every partial sum fits its lane (8,160 in 16 bits, 7,849,441 in 32), so three
// multiplies do the work of eight.
[[nodiscard]] inline uint64_t SumTextWordUnsigned(uint64_t word) {
    constexpr uint64_t kByteLanes = 0x00FF00FF00FF00FFull;
    constexpr uint64_t kPairLanes = 0x0000FFFF0000FFFFull;
    const uint64_t pairs = (word & kByteLanes) * 31 + ((word >> 8) & kByteLanes);
    const uint64_t quads = (pairs & kPairLanes) * 961 + ((pairs >> 16) & kPairLanes);
    return (quads & 0xFFFFFFFFull) * 923521 + (quads >> 32);
}

// As above with the bytes taken as signed: a byte of 0x80 or more counts 256 less.
[[nodiscard]] inline uint64_t SumTextWord(uint64_t word) {
    const uint64_t highBits = (word >> 7) & 0x0101010101010101ull;
    uint64_t sum = SumTextWordUnsigned(word);
    if (highBits != 0) {
        sum -= SumTextWordUnsigned(highBits) << 8;
    }
    return sum;
}

// Eight bytes from text, the first in the lowest bits whatever the machine's byte order.
[[nodiscard]] inline uint64_t LoadTextWord(const char* text) {
    uint64_t word = 0;
    std::memcpy(&word, text, sizeof(word));
    if constexpr (std::endian::native == std::endian::big) {
        word = __builtin_bswap64(word);
    }
    return word;
}

// h = h * 31 + c over the text's bytes taken as signed, with bit 63 cleared so that no text
// hashes to the empty-slot marker. An empty text hashes to 0.
//
// Eight bytes are folded at a time as h * 31^8 + c0 * 31^7 + ... + c7, which is the same
// sum modulo 2^64 but leaves one multiply-add per eight bytes on the dependency chain
// instead of one per byte. The last few bytes of a text of eight or more are read as the
// final eight bytes with the ones already folded cleared.
[[nodiscard]] inline uint64_t HashText(const char* text) {
    constexpr uint64_t kPow[9] = {1ull,         31ull,          961ull,
                                  29791ull,     923521ull,      28629151ull,
                                  887503681ull, 27512614111ull, 852891037441ull};
    constexpr uint64_t kWordBytes = 8;
    const uint64_t length = std::strlen(text);
    uint64_t h = 0;
    if (length < kWordBytes) {
        for (uint64_t i = 0; i < length; ++i) {
            h = h * 31 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(text[i])));
        }
        return h & ~(uint64_t{1} << 63);
    }
    uint64_t i = 0;
    for (; i + kWordBytes <= length; i += kWordBytes) {
        h = h * kPow[8] + SumTextWord(LoadTextWord(text + i));
    }
    const uint64_t rest = length - i;
    if (rest != 0) {
        const uint64_t last = LoadTextWord(text + length - kWordBytes) & (~uint64_t{0} << (8 * (kWordBytes - rest)));
        h = h * kPow[rest] + SumTextWord(last);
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
