#pragma once
#include <cstdint>
#include <cstring>

#include "engine/core/container/hash_table_base.h"

namespace qel::ut {

// h = h * 31 + c over the text's bytes taken as signed, with bit 63 cleared so that no text
// hashes to the empty-slot marker. An empty text hashes to 0.
[[nodiscard]] inline uint64_t HashText(const char* text) {
    uint64_t h = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        h = h * 31 + static_cast<uint64_t>(static_cast<int64_t>(static_cast<int8_t>(*c)));
    }
    return h & ~(uint64_t{1} << 63);
}

struct TextKeyTraits {
    using Key = const char*;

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
