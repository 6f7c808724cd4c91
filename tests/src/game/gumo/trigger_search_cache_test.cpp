#include "src/game/gumo/trigger_search_cache.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Gumo::ChainSimulate::TriggerSearchCache;

constexpr size_t kFieldBytes = 96;
constexpr int32_t kDepth = 2;
constexpr int32_t kMinGroup = 4;

std::array<uint8_t, kFieldBytes> FieldOf(uint8_t seed) {
    std::array<uint8_t, kFieldBytes> cells{};
    for (size_t i = 0; i < cells.size(); ++i) cells[i] = static_cast<uint8_t>(seed * 31u + i * 7u);
    return cells;
}

TriggerSearchCache::Answer AnswerOf(uint8_t chain) {
    TriggerSearchCache::Answer answer;
    answer.chain = chain;
    answer.startIndex = static_cast<uint16_t>(chain * 3u);
    return answer;
}

// A table sized again holds whatever its memory held before: only what Keep wrote may answer.
TEST(TriggerSearchCacheTest, AnswersOnlyCellsKeptSinceItWasSized) {
    TriggerSearchCache cache;
    cache.Resize(kFieldBytes);
    ASSERT_TRUE(cache.IsReady());
    const auto field = FieldOf(1);
    const auto other = FieldOf(2);
    for (uint32_t slot = 0; slot < TriggerSearchCache::kEntries; ++slot) {
        ASSERT_EQ(cache.Find(slot, field.data(), kDepth, kMinGroup), nullptr) << "slot " << slot;
    }

    const uint32_t slot = cache.Slot(field.data(), kDepth, kMinGroup);
    cache.Keep(slot, field.data(), kDepth, kMinGroup, AnswerOf(5));
    const TriggerSearchCache::Answer* found = cache.Find(slot, field.data(), kDepth, kMinGroup);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->chain, 5);
    EXPECT_EQ(found->startIndex, 15);
    // Other cells, another depth or group size in the same slot are not this answer.
    EXPECT_EQ(cache.Find(slot, other.data(), kDepth, kMinGroup), nullptr);
    EXPECT_EQ(cache.Find(slot, field.data(), kDepth + 1, kMinGroup), nullptr);
    EXPECT_EQ(cache.Find(slot, field.data(), kDepth, kMinGroup + 1), nullptr);

    cache.Resize(kFieldBytes);
    EXPECT_EQ(cache.Find(slot, field.data(), kDepth, kMinGroup), nullptr);
}

TEST(TriggerSearchCacheTest, FieldsLargerThanItHoldsAreNeverKept) {
    TriggerSearchCache cache;
    cache.Resize(TriggerSearchCache::kMaxBytes + 1);
    EXPECT_FALSE(cache.IsReady());
    const auto field = FieldOf(3);
    cache.Keep(0, field.data(), kDepth, kMinGroup, AnswerOf(2));
    EXPECT_EQ(cache.Find(0, field.data(), kDepth, kMinGroup), nullptr);
}

}  // namespace
