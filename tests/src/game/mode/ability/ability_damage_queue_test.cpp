#include <gtest/gtest.h>

#include "src/game/mode/ability/ability_damage_queue.h"

namespace {

using Ability::OjamaGauge::AbilityDamageQueue;

TEST(AbilityDamageQueueTest, TakingGarbageReportsEachEntrysRateInTurn) {
    AbilityDamageQueue queue;
    queue.AddIncoming(1, 0, 4, 1.5f);
    queue.AddIncoming(1, 4, 12, 2.5f);
    queue.ClearDirty(1);
    const auto first = queue.Take(1, 10);
    EXPECT_EQ(first.taken, 4u);
    EXPECT_FLOAT_EQ(first.rate, 1.5f);
    const auto second = queue.Take(1, first.rest);
    EXPECT_EQ(second.taken, 6u);
    EXPECT_FLOAT_EQ(second.rate, 2.5f);
    EXPECT_EQ(second.rest, 0u);
    ASSERT_EQ(queue.Entries(1).size(), 1u);
    EXPECT_EQ(queue.Entries(1).front().amount, 2u);
    EXPECT_TRUE(queue.IsDirty(1));

    const auto empty = queue.Take(2, 5);
    EXPECT_EQ(empty.taken, 0u);
    EXPECT_FLOAT_EQ(empty.rate, 0.0f);
    EXPECT_EQ(empty.rest, 5u);
}

TEST(AbilityDamageQueueTest, OffsetsRemoveFromTheFrontAndThePreviewLeavesTheQueue) {
    AbilityDamageQueue queue;
    queue.AddIncoming(0, 0, 3, 1.0f);
    queue.AddIncoming(0, 3, 8, 2.0f);
    queue.AddIncoming(0, 8, 8, 9.0f);  // no growth books nothing
    queue.AddIncoming(3, 0, 10, 1.0f);
    EXPECT_EQ(queue.Entries(0).size(), 2u);

    const auto units = [](uint32_t amount, float rate) { return static_cast<int32_t>(amount * rate); };
    EXPECT_EQ(queue.DamageAfterOffset(4, units), 8 + 6);
    EXPECT_EQ(queue.Queued(0), 8u) << "the preview works on a copy";

    queue.Offset(0, 8, 4);
    ASSERT_EQ(queue.Entries(0).size(), 1u);
    EXPECT_EQ(queue.Entries(0).front().amount, 4u);
    EXPECT_FLOAT_EQ(queue.Entries(0).front().rate, 2.0f);
    queue.Offset(0, 4, 9);  // a rise is no offset
    EXPECT_EQ(queue.Queued(0), 4u);

    queue.AddIncoming(7, 0, 5, 1.0f);
    queue.AddIncoming(-1, 0, 5, 1.0f);
    EXPECT_EQ(queue.Queued(7), 0u);
    queue.ClearAll();
    EXPECT_EQ(queue.Queued(0) + queue.Queued(3), 0u);
    EXPECT_FALSE(queue.IsDirty(0));
}

}  // namespace
