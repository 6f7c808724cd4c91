#pragma once
// Helpers of the model data readers' tests: blocks made by the model writers, resolved as
// a loader resolves them, and a listing of a built material's parameter block.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/relocatable_data.h"

namespace rk::vadrel::testing_data {

// A resolved copy of a written block.
inline std::vector<uint8_t> Resolved(std::vector<uint8_t> block) {
    if (!RelocatableData::ResolveOffsets(block.data(), block.size()).done) block.clear();
    return block;
}

struct ListedEntry {
    uint8_t kind;
    uint32_t bytes;
    const uint8_t* value;

    [[nodiscard]] const NameSymbolEntry* Name(uint32_t at = 0) const {
        const NameSymbolEntry* name;
        std::memcpy(&name, value + at, sizeof(name));
        return name;
    }
    [[nodiscard]] std::string NameText(uint32_t at = 0) const {
        const NameSymbolEntry* name = Name(at);
        return name != nullptr ? name->GetText() : "(null)";
    }
    [[nodiscard]] uint32_t Word(uint32_t at) const {
        uint32_t word;
        std::memcpy(&word, value + at, sizeof(word));
        return word;
    }
};

inline std::vector<ListedEntry> ListEntries(const Material& material) {
    std::vector<ListedEntry> out;
    const MaterialStreamBlock* block = material.GetStream();
    const uint8_t* value = block->Items();
    for (uint32_t i = 0; i < block->entryCount; ++i) {
        const uint16_t code = block->Entries()[i];
        out.push_back({static_cast<uint8_t>(code >> 8), uint32_t{code & 0xFFu} * 4, value});
        value += uint32_t{code & 0xFFu} * 4;
    }
    return out;
}

inline std::vector<ListedEntry> EntriesOfKind(const Material& material, uint8_t kind) {
    std::vector<ListedEntry> out;
    for (const ListedEntry& e : ListEntries(material)) {
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

}  // namespace rk::vadrel::testing_data
