#pragma once
#include <cstdint>

namespace rk::vadrel {

namespace ImplGpu {
struct ProgramBinding;
}

// The material binding a gather draw item points at: an identity word, the number cells
// of sort modes 1 and 2 break ties with, and the program binding its draws apply (none:
// the context's program stays), and the values of the draw the model's binding object
// attaches for the drawer that knows them (null: none).
struct MaterialBinding {
    uint64_t identity = 0;
    uint16_t sortNumber = 0;
    const ImplGpu::ProgramBinding* program = nullptr;
    const void* drawValues = nullptr;
};

// One drawable of a gather: its mesh and draw records, material binding and state key.
struct GatherDrawItem {
    const void* mesh = nullptr;
    const void* drawRecord = nullptr;
    const MaterialBinding* binding = nullptr;
    uint64_t stateKey = 0;
};
static_assert(sizeof(GatherDrawItem) == 32);

// One sorted entry of a gather cell.
struct DrawEntry {
    static constexpr uint8_t kPassMaskDefault = 21;
    static constexpr uint8_t kPassMaskNarrow = 15;

    const GatherDrawItem* item = nullptr;
    uint32_t sortKey = 0;
    uint8_t passMask = kPassMaskDefault;
    uint8_t kind = 0;
    uint8_t runIndex = 0;
    uint8_t unused = 0;
};
static_assert(sizeof(DrawEntry) == 16);

// The depth part of a sort key: nearer distances give larger keys; an invalid or negative
// distance gives 0x7F7FFFF.
[[nodiscard]] uint32_t DepthSortKey(uint32_t distanceBits, bool valid);

// How a draw list's cells are sorted.
inline constexpr uint32_t kMaxBuckets = 16;
struct BucketOrder {
    uint32_t count = 1;
    uint8_t table[kMaxBuckets] = {};
};
[[nodiscard]] BucketOrder MakeBucketOrder(uint32_t sortMode, uint32_t bucketCount);

// The 32-bit state hash of an entry (its state key and its binding's identity).
[[nodiscard]] uint32_t StateHash(const DrawEntry& entry);
[[nodiscard]] bool SameState(const DrawEntry& a, const DrawEntry& b);

// Groups entries by state, taking them in the order given: a new group goes to the front of
// the output, an entry of a known state joins its group right after the group's first
// entry. Groups are looked up in `slotCount` slots keyed by (hash >> slotShift). Writes
// `count` entries to `out`; false when no scratch memory could be had.
bool GroupEntriesByState(const DrawEntry* entries, const uint32_t* hashes, uint32_t count, uint32_t slotShift,
                         uint32_t slotCount, DrawEntry* out);

// Sorts one cell in place by its draw list's sort mode: 1 by key ascending, 2 descending
// (ties by binding number), 3 to 6 grouped by state within depth buckets, others left in
// gather order. False, leaving the cell as it was, when no scratch memory could be had.
bool SortCell(DrawEntry* entries, uint32_t count, uint32_t sortMode, const BucketOrder& order);

}  // namespace rk::vadrel
