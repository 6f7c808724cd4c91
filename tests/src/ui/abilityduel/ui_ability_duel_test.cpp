#include "src/ui/abilityduel/ui_ability_duel.h"

#include <gtest/gtest.h>

#include "tests/support/counting_allocator.h"

namespace {

TEST(UIAbilityDuelBuffIconState, FreshRecordHasEmptySlotsAndRoomForThreeLists) {
    test_support::CountingAllocator counting;
    qel::fnd::IAllocator* allocator = &counting;
    app::ui::UIAbilityDuel::BuffIconState state(allocator);
    EXPECT_EQ(state.step, 0u);
    for (const auto& slot : state.slots) {
        EXPECT_EQ(slot.kind, 255);
        EXPECT_EQ(slot.direction, 255);
        EXPECT_EQ(slot.iconLayer, nullptr);
        EXPECT_EQ(slot.isNew, 0);
    }
    EXPECT_EQ(state.queued.Count(), 0u);
    EXPECT_EQ(state.merged.Count(), 0u);
    EXPECT_EQ(state.queued.Capacity(), 3u);
    const auto* buffer = state.queued.Data();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(state.queued.PushBack(qel::ut::Array<app::ui::UIAbilityDuel::BuffIconState::Update>(allocator)));
    }
    EXPECT_EQ(state.queued.Data(), buffer);
    ASSERT_TRUE(state.queued[1].PushBack({2, 0}));
    EXPECT_EQ(counting.LiveBlocks(), 2u);
}

}  // namespace
