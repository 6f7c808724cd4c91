#include "src/game/mode/ability/chance_condition.h"

#include <algorithm>

#include "src/system/random.h"

namespace app::ability {

namespace {

constexpr uint16_t kChanceKinds = 3;
// The widest range a draw can take; a range from data beyond it is cut to it.
constexpr int32_t kMaxRangeWidth = 0xFFFF;

void RawStep(uint32_t* seed) { StateQuickRandom(seed, 0); }

}  // namespace

void ChanceSequence::Start(uint32_t continueCount, uint32_t sharedSeed) {
    seed_ = (continueCount + 1u) * sharedSeed;
    index_ = 0;
}

ChanceCondition ChanceSequence::Draw(int32_t furthestPeerIndex, const ChanceTimeRecords& records, int32_t difficulty) {
    if (furthestPeerIndex > index_) {
        for (int32_t i = index_; i < furthestPeerIndex; ++i) RawStep(&seed_);
        index_ = furthestPeerIndex;
    }
    ++index_;
    RawStep(&seed_);

    uint32_t draw = seed_;
    const auto kind = static_cast<size_t>(StateQuickRandom(&draw, kChanceKinds));
    const ChanceTimeRecord record = kind < records.size() ? records[kind] : ChanceTimeRecord{};
    const size_t level = record.isAlwaysNormalRange ? 0 : static_cast<size_t>(std::clamp(difficulty, 0, 3));
    const ChanceRange range = record.ranges[level];
    const int32_t width = std::clamp(range.max - range.min, 0, kMaxRangeWidth - 1) + 1;
    return ChanceCondition{record.condition, range.min + StateQuickRandom(&draw, static_cast<uint16_t>(width))};
}

}  // namespace app::ability
