#include "engine/render/resource/draw_entry_sort.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/scratch_allocator.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kDepthKeyBase = 0x7FFFFFFu;
constexpr uint32_t kSmallestDistanceBits = 0x800000u;
constexpr uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr uint64_t kFnvPrime = 0x100000001B3ull;
constexpr uint64_t kGoldenRatio = 0x9E3779B9ull;
constexpr uint32_t kSingleBucketSlots = 128;
constexpr uint32_t kSingleBucketSubSlots = 512;
constexpr uint32_t kBucketSubSlots = 64;
constexpr uint32_t kBucketSubSubSlots = 256;

uint64_t Fnv1a(const void* bytes, uint32_t length) {
    uint64_t h = kFnvOffset;
    const auto* p = static_cast<const uint8_t*>(bytes);
    for (uint32_t i = 0; i < length; ++i) {
        h ^= p[i];
        h *= kFnvPrime;
    }
    return h;
}

uint64_t IdentityOf(const DrawEntry& entry) {
    return entry.item != nullptr && entry.item->binding != nullptr ? entry.item->binding->identity : 0;
}

int16_t SortNumberOf(const DrawEntry& entry) {
    const uint16_t number =
        entry.item != nullptr && entry.item->binding != nullptr ? entry.item->binding->sortNumber : 0;
    return static_cast<int16_t>(number);
}

int16_t NumberDifference(const DrawEntry& a, const DrawEntry& b) {
    return static_cast<int16_t>(static_cast<uint16_t>(SortNumberOf(a)) - static_cast<uint16_t>(SortNumberOf(b)));
}

constexpr uint32_t kNone = 0xFFFFFFFFu;

// One entry's working record on scratch memory: the chain of its sub-bucket, the group it
// joined (or, for a group's first record, the next group of the same sub-bucket table
// slot and the next group of the output list).
struct Work {
    uint32_t chainNext;
    uint32_t groupNext;
    uint32_t outputNext;
    uint32_t slotNext;
    DrawEntry entry;
    uint32_t hash;
};

// Sub-bucket heads stamped with the chain they belong to, so a new chain starts with an
// empty table without clearing it.
struct SlotTable {
    uint32_t* stamp;
    uint32_t* head;
    uint32_t size;
};

class StateGrouper {
public:
    StateGrouper(Work* work, SlotTable slots) : work_(work), slots_(slots) {}

    void StartChain() { ++generation_; }
    // Joins the first earlier group of the same state in the slot right after that group's
    // first record, or starts a group at the front of the output.
    void Add(uint32_t index, uint32_t slot) {
        Work& record = work_[index];
        uint32_t group = slots_.stamp[slot] == generation_ ? slots_.head[slot] : kNone;
        uint32_t last = kNone;
        while (group != kNone) {
            Work& first = work_[group];
            if (first.hash == record.hash && SameState(first.entry, record.entry)) {
                record.groupNext = first.groupNext;
                first.groupNext = index;
                return;
            }
            last = group;
            group = first.slotNext;
        }
        record.groupNext = kNone;
        record.slotNext = kNone;
        if (last == kNone) {
            slots_.stamp[slot] = generation_;
            slots_.head[slot] = index;
        } else {
            work_[last].slotNext = index;
        }
        record.outputNext = output_;
        output_ = index;
    }
    [[nodiscard]] uint32_t GetOutput() const { return output_; }

private:
    Work* work_;
    SlotTable slots_;
    uint32_t generation_ = 0;
    uint32_t output_ = kNone;
};

template <class T>
T* TakeArray(ScratchAllocator& scratch, uint64_t count) {
    const uint64_t bytes = (count * sizeof(T) + 15) & ~uint64_t{15};
    return static_cast<T*>(scratch.Allocate(bytes));
}

// Walks a chain (most recently added first) into the grouper.
void GroupChain(Work* work, uint32_t head, StateGrouper& grouper, uint32_t (*slotOf)(uint32_t hash)) {
    grouper.StartChain();
    for (uint32_t i = head; i != kNone;) {
        const uint32_t next = work[i].chainNext;
        grouper.Add(i, slotOf(work[i].hash));
        i = next;
    }
}

}  // namespace

uint32_t DepthSortKey(uint32_t distanceBits, bool valid) {
    uint32_t m = valid ? distanceBits : 0;
    if ((m & 0x80000000u) != 0 || m < kSmallestDistanceBits) m = kSmallestDistanceBits;
    return kDepthKeyBase - (m >> 4);
}

BucketOrder MakeBucketOrder(uint32_t sortMode, uint32_t bucketCount) {
    BucketOrder order;
    const uint32_t n = std::clamp(bucketCount, 1u, kMaxBuckets);
    const bool ascending = sortMode == 1 || sortMode == 4;
    const bool descending = sortMode == 2 || sortMode == 3;
    if (!ascending && !descending) return order;
    order.count = n;
    for (uint32_t b = 0; b < kMaxBuckets; ++b) {
        order.table[b] = static_cast<uint8_t>(ascending ? b % n : n - (b % n) - 1);
    }
    return order;
}

uint32_t StateHash(const DrawEntry& entry) {
    const uint64_t stateKey = entry.item != nullptr ? entry.item->stateKey : 0;
    const auto identityLow = static_cast<uint32_t>(IdentityOf(entry));
    uint8_t keyBytes[8];
    uint8_t identityBytes[4];
    for (int i = 0; i < 8; ++i) keyBytes[i] = static_cast<uint8_t>(stateKey >> (8 * i));
    for (int i = 0; i < 4; ++i) identityBytes[i] = static_cast<uint8_t>(identityLow >> (8 * i));
    const uint64_t h1 = Fnv1a(keyBytes, 8);
    const uint64_t h2 = Fnv1a(identityBytes, 4);
    const uint64_t c = h1 ^ (h2 + kGoldenRatio + (h1 << 6) + (h1 >> 2));
    return static_cast<uint32_t>(c >> 32) ^ static_cast<uint32_t>(c);
}

bool SameState(const DrawEntry& a, const DrawEntry& b) { return IdentityOf(a) == IdentityOf(b); }

bool GroupEntriesByState(const DrawEntry* entries, const uint32_t* hashes, uint32_t count, uint32_t slotShift,
                         uint32_t slotCount, DrawEntry* out) {
    if (count == 0) return true;
    ScratchAllocator scratch(true);
    Work* work = TakeArray<Work>(scratch, count);
    uint32_t* stamps = TakeArray<uint32_t>(scratch, slotCount);
    uint32_t* heads = TakeArray<uint32_t>(scratch, slotCount);
    if (work == nullptr || stamps == nullptr || heads == nullptr) return false;
    std::fill(stamps, stamps + slotCount, 0u);
    StateGrouper grouper(work, {stamps, heads, slotCount});
    grouper.StartChain();
    for (uint32_t i = 0; i < count; ++i) {
        work[i] = {kNone, kNone, kNone, kNone, entries[i], hashes[i]};
        grouper.Add(i, (hashes[i] >> slotShift) & (slotCount - 1));
    }
    uint32_t next = 0;
    for (uint32_t group = grouper.GetOutput(); group != kNone; group = work[group].outputNext) {
        for (uint32_t i = group; i != kNone && next < count; i = work[i].groupNext) out[next++] = work[i].entry;
    }
    return next == count;
}

bool SortCell(DrawEntry* entries, uint32_t count, uint32_t sortMode, const BucketOrder& order) {
    if (count == 0) return true;
    switch (sortMode) {
        case 1:
            std::sort(entries, entries + count, [](const DrawEntry& a, const DrawEntry& b) {
                return a.sortKey < b.sortKey || (a.sortKey == b.sortKey && NumberDifference(a, b) > 0);
            });
            return true;
        case 2:
            std::sort(entries, entries + count, [](const DrawEntry& a, const DrawEntry& b) {
                return a.sortKey > b.sortKey || (a.sortKey == b.sortKey && NumberDifference(a, b) < 0);
            });
            return true;
        case 3:
        case 4:
        case 5:
        case 6:
            break;
        default:
            return true;
    }
    ScratchAllocator scratch(true);
    const bool single = order.count <= 1;
    const uint32_t chainCount = single ? kSingleBucketSlots : order.count * kBucketSubSlots;
    const uint32_t slotCount = single ? kSingleBucketSubSlots : kBucketSubSubSlots;
    Work* work = TakeArray<Work>(scratch, count);
    uint32_t* chains = TakeArray<uint32_t>(scratch, chainCount);
    uint32_t* stamps = TakeArray<uint32_t>(scratch, slotCount);
    uint32_t* heads = TakeArray<uint32_t>(scratch, slotCount);
    if (work == nullptr || chains == nullptr || stamps == nullptr || heads == nullptr) return false;
    std::fill(chains, chains + chainCount, kNone);
    std::fill(stamps, stamps + slotCount, 0u);
    for (uint32_t i = 0; i < count; ++i) {
        work[i] = {kNone, kNone, kNone, kNone, entries[i], StateHash(entries[i])};
        const uint32_t chain = single ? work[i].hash & (kSingleBucketSlots - 1)
                                      : (order.table[entries[i].sortKey >> 28] % order.count) * kBucketSubSlots +
                                            (work[i].hash & (kBucketSubSlots - 1));
        work[i].chainNext = chains[chain];
        chains[chain] = i;
    }
    StateGrouper grouper(work, {stamps, heads, slotCount});
    if (single) {
        for (uint32_t c = 0; c < chainCount; ++c) {
            GroupChain(work, chains[c], grouper, [](uint32_t hash) { return (hash & 0xFFFFu) >> 7; });
        }
    } else {
        // The last bucket first, so that new groups put in front leave bucket 0 first.
        for (uint32_t b = order.count; b-- > 0;) {
            for (uint32_t s = 0; s < kBucketSubSlots; ++s) {
                GroupChain(work, chains[b * kBucketSubSlots + s], grouper,
                           [](uint32_t hash) { return (hash >> 6) & 255u; });
            }
        }
    }
    uint32_t next = 0;
    for (uint32_t group = grouper.GetOutput(); group != kNone; group = work[group].outputNext) {
        for (uint32_t i = group; i != kNone && next < count; i = work[i].groupNext) entries[next++] = work[i].entry;
    }
    return next == count;
}

}  // namespace rk::vadrel
