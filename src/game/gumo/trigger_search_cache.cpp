#include "src/game/gumo/trigger_search_cache.h"

#include <cstring>

namespace Gumo::ChainSimulate {
namespace {

// The multipliers that spread a search's depth and a hashed word over the slot's bits.
constexpr uint64_t kDepthMix = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kWordMix = 0xFF51AFD7ED558CCDull;
constexpr uint64_t kByteMix = 0xC4CEB9FE1A85EC53ull;
constexpr int32_t kFoldShift = 29;
constexpr int32_t kSlotShift = 40;

}  // namespace

void TriggerSearchCache::Resize(size_t byteCount) {
    byteCount_ = byteCount <= kMaxBytes ? byteCount : 0;
    entries_.assign(byteCount_ ? kEntries : 0, Entry{});
    cells_ = byteCount_ ? std::make_unique_for_overwrite<unsigned char[]>(byteCount_ * kEntries) : nullptr;
}

uint32_t TriggerSearchCache::Slot(const void* cells, int32_t depth, int32_t minGroup) const {
    const auto* bytes = static_cast<const unsigned char*>(cells);
    uint64_t hash = static_cast<uint64_t>(depth) * kDepthMix ^ static_cast<uint64_t>(minGroup);
    size_t i = 0;
    for (; i + sizeof(uint64_t) <= byteCount_; i += sizeof(uint64_t)) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        hash = (hash ^ word) * kWordMix;
        hash ^= hash >> kFoldShift;
    }
    for (; i < byteCount_; ++i) hash = (hash ^ bytes[i]) * kByteMix;
    return static_cast<uint32_t>(hash >> kSlotShift) % kEntries;
}

uint32_t TriggerSearchCache::SlotOf(uint64_t fingerprint, int32_t depth, int32_t minGroup) {
    uint64_t hash = (fingerprint ^ static_cast<uint64_t>(depth) * kDepthMix ^ static_cast<uint64_t>(minGroup)) * kWordMix;
    hash ^= hash >> kFoldShift;
    return static_cast<uint32_t>(hash >> kSlotShift) % kEntries;
}

const TriggerSearchCache::Answer* TriggerSearchCache::Find(uint32_t slot, const void* cells, int32_t depth,
                                                           int32_t minGroup) const {
    if (!IsReady()) return nullptr;
    const Entry& entry = entries_[slot];
    if (!entry.used || entry.depth != depth || entry.minGroup != minGroup) return nullptr;
    if (std::memcmp(&cells_[slot * byteCount_], cells, byteCount_) != 0) return nullptr;
    return &entry.answer;
}

void TriggerSearchCache::Keep(uint32_t slot, const void* cells, int32_t depth, int32_t minGroup, const Answer& answer) {
    if (!IsReady()) return;
    Entry& entry = entries_[slot];
    entry.used = 1;
    entry.depth = depth;
    entry.minGroup = minGroup;
    entry.answer = answer;
    std::memcpy(&cells_[slot * byteCount_], cells, byteCount_);
}

}  // namespace Gumo::ChainSimulate
