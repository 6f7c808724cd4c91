#pragma once
#include <cstdint>

#include "engine/render/base/chunk_reader.h"
#include "engine/render/base/name_symbol.h"

namespace rk::vadrel {

// The names a compiled shader reads (values, textures, samplers, buffers) with their slot
// descriptors, one list per kind. Within a list the names are sorted by the identity of
// their interned entries, so lookups are binary searches on that identity. The table and
// its lists are one allocation: the header, then for each list its names and descriptors.
struct ShaderBindingTable {
    static constexpr uint32_t kListKinds = 11;
    static constexpr uint32_t kReadKinds = 10;  // kind 10 is never read

    NameSymbolEntry** names[kListKinds];
    uint8_t* infos[kListKinds];
    uint16_t counts[kListKinds];
};
inline constexpr uint64_t kShaderBindingTableHeader = 208;
static_assert(sizeof(ShaderBindingTable) <= kShaderBindingTableHeader);

// Descriptor bytes per entry of a list kind.
[[nodiscard]] uint32_t BindingDescriptorSize(uint32_t kind);

// With no memory: the bytes the table at the reader's position needs. With memory (zeroed,
// that size): fills it, stores the table and returns the bytes used. 0 for a malformed
// stream: a kind above 9, a read past the end, more entries than a list can count.
[[nodiscard]] uint64_t ReadShaderBindingTable(void* memory, ChunkReader& reader, ShaderBindingTable** table);
void ReleaseShaderBindingTable(ShaderBindingTable* table);

// A provider of named values for a program: its names in order, and for type-3 sources a
// flag word per name. Every source has three further name lists.
struct ParameterSource {
    static constexpr uint32_t kValueSet = 2;
    static constexpr uint32_t kFlaggedNames = 3;
    uint32_t type = 0;  // low 4 bits
    NameSymbolEntry* const* names = nullptr;
    uint32_t nameCount = 0;
    const uint32_t* flags = nullptr;
    struct NameList {
        NameSymbolEntry* const* names = nullptr;
        uint32_t count = 0;
    } further[3];
};

struct ParameterSourceList {
    uint32_t count = 0;
    const uint32_t* order = nullptr;  // indices into `sources`, in evaluation order
    const ParameterSource* sources = nullptr;
};

struct SortedNameList {
    uint32_t count = 0;
    NameSymbolEntry* const* names = nullptr;  // ascending identity
};

// The index of a name in a sorted list, or -1.
[[nodiscard]] int32_t FindSortedName(const SortedNameList& list, const NameSymbolEntry* name);
[[nodiscard]] uint32_t* PackSlotAssignments(uint16_t slotCount, uint32_t* out, const uint32_t* slotValues,
                                            uint32_t maskA, uint32_t maskB);
void ResolveShaderSlots(const uint16_t* takenMask, uint32_t* slotValues, uint32_t* outMaskA, uint32_t* outMaskB,
                        const ParameterSourceList& sources, const SortedNameList& names);

struct StageSlotMasks {
    uint16_t maskA = 0;
    uint16_t maskB = 0;
    uint16_t count = 0;
    uint16_t unbound = 0;
};
[[nodiscard]] StageSlotMasks ComputeStageSlotMasks(const ParameterSourceList& sources, const SortedNameList& names,
                                                   uint16_t baseMask);
[[nodiscard]] uint32_t DepositBitsOutsideMask(uint32_t value, uint16_t mask, uint16_t bitCount);

}  // namespace rk::vadrel
