#include "engine/render/resource/draw_entry_sort.h"

#include <algorithm>
#include <cstring>
#include <vector>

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

struct Work {
    DrawEntry entry;
    uint32_t hash;
};

// Groups entries of equal state. `key` picks an entry's sub-bucket; within a sub-bucket a
// record joins the first earlier group of its state right after that group's first record,
// or starts a new group, which goes to the front of the output.
class StateGrouper {
public:
    explicit StateGrouper(uint32_t subBuckets) : heads_(subBuckets) {}

    void Reset() {
        for (auto& list : heads_) list.clear();
    }
    void Add(const Work& work, uint32_t subBucket, std::vector<std::vector<Work>>& groups,
             std::vector<uint32_t>& output) {
        for (uint32_t group : heads_[subBucket]) {
            const Work& first = groups[group].front();
            if (first.hash == work.hash && SameState(first.entry, work.entry)) {
                groups[group].insert(groups[group].begin() + 1, work);
                return;
            }
        }
        heads_[subBucket].push_back(static_cast<uint32_t>(groups.size()));
        output.insert(output.begin(), static_cast<uint32_t>(groups.size()));
        groups.push_back({work});
    }

private:
    std::vector<std::vector<uint32_t>> heads_;
};

// Chains are walked most recently added first, as a linked chain of the records would be.
void GroupSingleBucket(std::vector<Work>& work, std::vector<std::vector<Work>>& groups, std::vector<uint32_t>& output) {
    std::vector<std::vector<uint32_t>> chains(kSingleBucketSlots);
    for (uint32_t i = 0; i < work.size(); ++i) chains[work[i].hash & (kSingleBucketSlots - 1)].push_back(i);
    StateGrouper grouper(kSingleBucketSubSlots);
    for (auto& chain : chains) {
        grouper.Reset();
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Work& record = work[*it];
            grouper.Add(record, (record.hash & 0xFFFFu) >> 7, groups, output);
        }
    }
}

void GroupByBuckets(std::vector<Work>& work, const BucketOrder& order, std::vector<std::vector<Work>>& groups,
                    std::vector<uint32_t>& output) {
    std::vector<std::vector<std::vector<uint32_t>>> buckets(order.count,
                                                            std::vector<std::vector<uint32_t>>(kBucketSubSlots));
    for (uint32_t i = 0; i < work.size(); ++i) {
        const uint32_t bucket = order.table[work[i].entry.sortKey >> 28] % order.count;
        buckets[bucket][work[i].hash & (kBucketSubSlots - 1)].push_back(i);
    }
    StateGrouper grouper(kBucketSubSubSlots);
    for (uint32_t b = order.count; b-- > 0;) {
        for (auto& chain : buckets[b]) {
            grouper.Reset();
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                const Work& record = work[*it];
                grouper.Add(record, (record.hash >> 6) & 255u, groups, output);
            }
        }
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

bool SortCell(DrawEntry* entries, uint32_t count, uint32_t sortMode, const BucketOrder& order) {
    if (count == 0) return true;
    switch (sortMode) {
        case 1:
            std::stable_sort(entries, entries + count, [](const DrawEntry& a, const DrawEntry& b) {
                return a.sortKey < b.sortKey || (a.sortKey == b.sortKey && NumberDifference(a, b) > 0);
            });
            return true;
        case 2:
            std::stable_sort(entries, entries + count, [](const DrawEntry& a, const DrawEntry& b) {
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
    std::vector<Work> work(count);
    for (uint32_t i = 0; i < count; ++i) work[i] = {entries[i], StateHash(entries[i])};
    std::vector<std::vector<Work>> groups;
    std::vector<uint32_t> output;
    if (order.count <= 1) {
        GroupSingleBucket(work, groups, output);
    } else {
        GroupByBuckets(work, order, groups, output);
    }
    uint32_t next = 0;
    for (uint32_t group : output) {
        for (const Work& record : groups[group]) entries[next++] = record.entry;
    }
    return next == count;
}

}  // namespace rk::vadrel
