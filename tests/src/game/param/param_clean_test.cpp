#include <gtest/gtest.h>

#include <utility>

#include "engine/core/reflection/rfl_type_code.h"
#include "src/game/param/staff_roll_param.h"
#include "src/game/param/ui_ability_duel_param.h"
#include "tests/src/game/param/param_test_support.h"

namespace app::rfl {
namespace {

using test::CountingAllocator;
using test::FindTypeInfo;
using test::RecordBuffer;

uint64_t CapacityWord(const void* array) {
    return static_cast<const rk::fnd::RflArrayHeader*>(array)->capacity;
}

// A staff roll with texts and arrays of its own, as a parameter editor would leave it.
class StaffRollCleanTest : public ::testing::Test {
protected:
    void SetUp() override {
        info = FindTypeInfo("StaffRollParam");
        info->Construct(buffer.bytes, &allocator);
        for (int i = 0; i < 3; ++i) {
            StaffParam staff;
            staff.name_0 = qel::ut::DynamicString("upper line", &allocator);
            staff.name_1 = qel::ut::DynamicString("lower line", &allocator);
            ASSERT_TRUE(roll().staffs.PushBack(std::move(staff)));
        }
        ASSERT_TRUE(roll().background_images.PushBack(7));
        ASSERT_TRUE(roll().left_character_names.PushBack(qel::ut::DynamicString("left", &allocator)));
        ASSERT_GT(allocator.LiveBlocks(), 0u);
    }

    StaffRollParam& roll() { return *reinterpret_cast<StaffRollParam*>(buffer.bytes); }

    CountingAllocator allocator;
    RecordBuffer buffer{sizeof(StaffRollParam)};
    const rk::fnd::RflTypeInfo* info = nullptr;
};

TEST_F(StaffRollCleanTest, CleaningGivesEverythingBackAndLeavesEmptyArrays) {
    info->Destroy(buffer.bytes);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_TRUE(roll().staffs.IsEmpty());
    EXPECT_EQ(roll().staffs.Data(), nullptr);
    EXPECT_EQ(CapacityWord(&roll().staffs), 0x80000000u);
    EXPECT_EQ(CapacityWord(&roll().background_images), 0x80000000u);
    EXPECT_EQ(CapacityWord(&roll().left_character_names), 0x80000000u);
    EXPECT_EQ(CapacityWord(&roll().right_character_names), 0x80000000u);
}

TEST_F(StaffRollCleanTest, CleaningTwiceIsHarmless) {
    info->Destroy(buffer.bytes);
    const uint64_t frees = allocator.Frees();
    info->Destroy(buffer.bytes);
    EXPECT_EQ(allocator.Frees(), frees);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_TRUE(roll().left_character_names.IsEmpty());
}

TEST_F(StaffRollCleanTest, ABorrowedBufferIsNotFreed) {
    info->Destroy(buffer.bytes);
    int32_t lent[4] = {1, 2, 3, 4};
    roll().background_images = qel::ut::Array<int32_t>(lent, 4, 4, &allocator);
    const uint64_t frees = allocator.Frees();
    info->Destroy(buffer.bytes);
    EXPECT_EQ(allocator.Frees(), frees);
    EXPECT_TRUE(roll().background_images.IsEmpty());
    EXPECT_EQ(CapacityWord(&roll().background_images), 0x80000000u);
    EXPECT_EQ(lent[3], 4);
}

TEST(ParamCleanTest, TextsOfNestedRecordsAreReleased) {
    CountingAllocator allocator;
    RecordBuffer buffer(sizeof(UIAbilityDuelParam));
    const rk::fnd::RflTypeInfo* info = FindTypeInfo("UIAbilityDuelParam");
    info->Construct(buffer.bytes, &allocator);
    auto& duel = *reinterpret_cast<UIAbilityDuelParam*>(buffer.bytes);
    duel.damageSeName.Assign("se_damage");
    duel.alertParams[1].animationName.Assign("alert_1");
    duel.alertParams[2].seName.Assign("se_alert_2");
    EXPECT_EQ(allocator.LiveBlocks(), 3u);
    info->Destroy(buffer.bytes);
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
    EXPECT_TRUE(duel.alertParams[1].animationName.IsEmpty());
    // The texts stay bound to their allocator for the next assignment.
    EXPECT_EQ(duel.damageSeName.GetAllocator(), &allocator);
}

}  // namespace
}  // namespace app::rfl
