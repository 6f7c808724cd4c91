#include "src/game/color_universal_manager.h"

#include "src/game/rules/match_context.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingDisplay final : public ColorFilterDisplay {
public:
    void OnColorFilter(uint32_t player, bool on) override { calls.push_back({player, on}); }
    std::vector<std::pair<uint32_t, bool>> calls;
};

class ColorUniversalManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager_ = ColorUniversalManager::Create();
        manager_->SetSettings(true, 1, 10);
        manager_->Refresh();
    }
    void TearDown() override { ColorUniversalManager::Destroy(); }
    // Holds the buttons for `frames` frames, pressing them on the first.
    void Hold(uint32_t buttons, int frames) {
        for (int i = 0; i < frames; ++i) {
            ColorFilterToggleInput input;
            input.padPressed = i == 0 ? buttons : 0;
            input.padHeld = buttons;
            manager_->Update(input);
        }
    }
    void Release() { manager_->Update(ColorFilterToggleInput{}); }

    ColorUniversalManager* manager_ = nullptr;
};

constexpr uint32_t kShoulders = ColorUniversalManager::kLeftShoulder | ColorUniversalManager::kRightShoulder;
constexpr uint32_t kAll = kShoulders | ColorUniversalManager::kLeftTrigger | ColorUniversalManager::kRightTrigger;

TEST_F(ColorUniversalManagerTest, NeutralContextFiltersNothing) {
    manager_->SetNeutralContext();
    manager_->Update({});
    EXPECT_FALSE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_FALSE(manager_->IsTargetOn(0));
    EXPECT_FALSE(manager_->AreIconsOn());
    EXPECT_EQ(manager_->GetRenderValues().strength, 0.0f);
}

TEST_F(ColorUniversalManagerTest, StrengthZeroRendersOffAndTypeFourReportsInactive) {
    manager_->SetOffContext();
    manager_->SetSettings(true, 2, 0);
    manager_->Update({});
    EXPECT_TRUE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_EQ(manager_->GetRenderValues().strength, 0.0f);

    manager_->SetSettings(true, 4, 10);
    manager_->Update({});
    EXPECT_FALSE(manager_->IsFilterActiveForAnyPlayer());
    EXPECT_FALSE(manager_->IsFilterActiveForPlayer(0));
    const ColorFilterValues values = manager_->GetRenderValues();
    EXPECT_EQ(values.strength, 1.0f);
    EXPECT_EQ(values.channelRow[0], 1.0f);  // the type-1 row
}

TEST_F(ColorUniversalManagerTest, ShouldersHeldHalfASecondToggleTheFirstPlayerOnce) {
    manager_->SetContext(0, 1, 0);
    ASSERT_TRUE(manager_->IsTargetOn(0));
    Hold(kShoulders, 29);
    EXPECT_TRUE(manager_->IsTargetOn(0));
    Hold(kShoulders, 1);
    // The thirtieth frame reaches half a second.
    ColorFilterToggleInput held;
    held.padHeld = kShoulders;
    manager_->Update(held);
    EXPECT_FALSE(manager_->IsTargetOn(0));
    for (int i = 0; i < 60; ++i) manager_->Update(held);
    EXPECT_FALSE(manager_->IsTargetOn(0));
    EXPECT_TRUE(manager_->IsTargetOn(1));
}

TEST_F(ColorUniversalManagerTest, AllFourButtonsToggleAllAndClearTheWholeWord) {
    manager_->SetContext(0, 1, 0);
    manager_->SetForcedOn(2);
    manager_->SetForcedOff(3);
    ColorFilterToggleInput first;
    first.padPressed = kShoulders;
    first.padHeld = kShoulders;
    manager_->Update(first);
    ColorFilterToggleInput rest;
    rest.padPressed = kAll & ~kShoulders;
    rest.padHeld = kAll;
    manager_->Update(rest);
    EXPECT_EQ(manager_->GetSettingsWord(), 0);  // all four were on: everything cleared
}

TEST_F(ColorUniversalManagerTest, TogglesNeedTheContextToAllowThemAndKeysIgnoreLocks) {
    manager_->SetOffContext();
    Hold(kShoulders, 40);
    EXPECT_TRUE(manager_->IsTargetOn(0));
    ColorFilterToggleInput key;
    key.keyPressed[2] = true;
    manager_->SetContext(1, 1, 0);
    manager_->SetMatchContext(4);
    manager_->SetTypeAndStrength(1, 0);
    manager_->EnableAllTargets();
    manager_->Update(key);
    EXPECT_FALSE(manager_->IsTargetOn(2));
}

TEST_F(ColorUniversalManagerTest, MatchRegionsLeaveOutThePlayersThatAreOn) {
    int mask = 0;
    manager_->SetMaskTexture(4, &mask);
    manager_->SetSettings(true, 1, 10);
    manager_->Refresh();
    manager_->SetForcedOff(0);
    manager_->SetMatchContext(4);
    manager_->Update({});
    // Players 0..3 are on: every region bit is clear, and bit 1 (the second scale) too.
    EXPECT_EQ(manager_->GetDrawParam().flags & 0xF2u, 0u);
    manager_->SetForcedOn(1);
    manager_->SetMatchContext(4);
    EXPECT_EQ(manager_->GetDrawParam().flags & 0xF0u, 1u << 5);
    EXPECT_EQ(manager_->GetRenderValues().texture, &mask);
}

TEST_F(ColorUniversalManagerTest, DisplaysHearEachPlayerAndLeaveCleanly) {
    RecordingDisplay display;
    RecordingDisplay absent;
    manager_->SetOffContext();
    manager_->AddDisplay(&display);
    manager_->RemoveDisplay(&absent);
    manager_->ApplyToDisplays();
    EXPECT_EQ(display.calls.size(), 4u);
    manager_->RemoveDisplay(&display);
    manager_->ApplyToDisplays();
    EXPECT_EQ(display.calls.size(), 4u);
}

TEST_F(ColorUniversalManagerTest, AMatchWithItsOwnContextDoesNotSeeTheProgramsFilter) {
    Gumo::MatchContext match;
    {
        Gumo::MatchContextScope scope(&match, Gumo::MatchContextScope::Tasks::kLeave);
        EXPECT_EQ(ColorUniversalManager::GetInstance(), nullptr);
        EXPECT_FALSE(ColorUniversalManager::IsFilterActive());
        ColorUniversalManager* own = ColorUniversalManager::Create();
        EXPECT_NE(own, manager_);
        ColorUniversalManager::Destroy();
    }
    EXPECT_EQ(ColorUniversalManager::GetInstance(), manager_);
}

TEST(ColorFilterModes, IconLayoutByPlayerCount) {
    EXPECT_EQ(GetColorFilterIconLayout(3), 1);
    EXPECT_EQ(GetColorFilterIconLayout(4), 2);
    EXPECT_EQ(GetColorFilterIconLayout(2), 0);
    EXPECT_FALSE(ColorUniversalManager::IsFilterActive() && ColorUniversalManager::GetInstance() == nullptr);
}

}  // namespace
