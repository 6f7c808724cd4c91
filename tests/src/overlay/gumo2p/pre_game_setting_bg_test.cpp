#include "src/overlay/gumo2p/pre_game_setting_bg.h"

#include <gtest/gtest.h>

#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/stage_bg.h"
#include "src/system/task_manager.h"

namespace {

using Gumo::P2P::PreGameSettingBg;

class PreGameSettingBgTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        GameState::Reset();
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
    }
};

TEST_F(PreGameSettingBgTest, TheFirstBackgroundComesWithoutACover) {
    PreGameSettingBg background(nullptr, 10);
    background.Update();
    background.Update();
    ASSERT_NE(background.GetBackground(), nullptr);
    EXPECT_EQ(background.GetState(), PreGameSettingBg::kStateSettle);
    for (uint32_t i = 0; i < PreGameSettingBg::kSettleFrames; ++i) background.Update();
    EXPECT_EQ(background.GetState(), PreGameSettingBg::kStateUncover);
    background.Update();
    EXPECT_EQ(background.GetState(), PreGameSettingBg::kStateIdle);
    EXPECT_EQ(background.GetCoverOpacity(), 0);
}

TEST_F(PreGameSettingBgTest, ARequestCoversFromTheCurrentOpacityThenSwaps) {
    PreGameSettingBg background(nullptr, 10);
    for (int i = 0; i < 12; ++i) background.Update();
    ASSERT_EQ(background.GetState(), PreGameSettingBg::kStateIdle);
    background.RequestMode(20);
    int frames = 0;
    while (background.GetState() == PreGameSettingBg::kStateCover && frames < 100) {
        background.Update();
        ++frames;
    }
    EXPECT_EQ(frames, 16) << "0 to 255 in steps of 16";
    EXPECT_EQ(background.GetBackgroundId(), 20);
    EXPECT_EQ(background.GetCoverOpacity(), PreGameSettingBg::kOpaque);

    // A new request while the cover fades out again goes up from where the fade stands.
    for (uint32_t i = 0; i < 1 + PreGameSettingBg::kSettleFrames + 3; ++i) background.Update();
    ASSERT_EQ(background.GetState(), PreGameSettingBg::kStateUncover);
    const int16_t midway = background.GetCoverOpacity();
    EXPECT_LT(midway, PreGameSettingBg::kOpaque);
    background.RequestMode(30);
    background.Update();
    EXPECT_EQ(background.GetCoverOpacity(), midway + PreGameSettingBg::kCoverStep);
}

TEST_F(PreGameSettingBgTest, AnIdWithoutBackgroundFallsBackToTheGameKindsStage) {
    GameState::Get().matchSettings.gameKind = 3;
    PreGameSettingBg background(nullptr, 200);
    background.Update();
    background.Update();
    EXPECT_NE(background.GetBackground(), nullptr);
}

}  // namespace
