#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"

#include <gtest/gtest.h>

#include "src/game/match/main/gumo_main.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/system/task_manager.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace {

using Gumo::P2P::PreGameSettingBg;

void StartTasks() {
    TaskManager::Init();
    GameState::Reset();
}

void EndTasks() {
    TaskManager::KillAll();
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
}

class PreGameSettingBgTest : public ::testing::Test {
protected:
    void SetUp() override { StartTasks(); }
    void TearDown() override { EndTasks(); }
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

// A screen object that runs a match main task, as a match screen does.
class MatchScreen final : public rk::game::GameObject, public Gumo::P2P::MatchTaskHolder {
public:
    explicit MatchScreen(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {}
    [[nodiscard]] Gumo::Main::Base* GetMatchMainTask() const override { return task; }
    Gumo::Main::Base* task = nullptr;
};

class PreGameSettingBgWaitTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        StartTasks();
    }
    void TearDown() override {
        EndTasks();
        UiGameWorld::TearDown();
    }
    // Frames until the background leaves its load state, at most `limit`.
    static uint32_t FramesToLoad(PreGameSettingBg& background, uint32_t limit) {
        uint32_t frames = 0;
        while (background.GetState() != PreGameSettingBg::kStateSettle && frames < limit) {
            background.Update();
            ++frames;
        }
        return frames;
    }
};

// The next background is made only once the screen's match runs again; a screen without a
// match, or one that is gone, holds nothing up.
TEST_F(PreGameSettingBgWaitTest, TheBackgroundWaitsWhileTheScreensMatchIsPaused) {
    auto* screen = new (&heap_) MatchScreen(&heap_);
    game_->AddGameObject(screen);
    EXPECT_TRUE(Gumo::P2P::IsSceneRunning(screen)) << "no match task";
    EXPECT_TRUE(Gumo::P2P::IsSceneRunning(nullptr));
    screen->task = new Gumo::Main::Base(nullptr, nullptr);
    screen->task->SetRunning(false);
    EXPECT_FALSE(Gumo::P2P::IsSceneRunning(screen));

    PreGameSettingBg background(nullptr, 10);
    background.SetWaitObject(screen);
    EXPECT_EQ(FramesToLoad(background, 20), 20u);
    EXPECT_EQ(background.GetBackground(), nullptr);
    EXPECT_TRUE(background.IsWaiting());

    screen->task->SetRunning(true);
    EXPECT_EQ(FramesToLoad(background, 20), 1u);
    EXPECT_NE(background.GetBackground(), nullptr);
    EXPECT_FALSE(background.IsWaiting()) << "a wait is for one load";

    // A request waits again only when asked to; a killed screen holds nothing up.
    screen->task->SetRunning(false);
    background.SetWaitObject(screen);
    screen->Kill();
    game_->RemoveKilledObjects();
    background.RequestMode(20);
    for (int i = 0; i < 16; ++i) background.Update();
    EXPECT_EQ(FramesToLoad(background, 20), 1u);
    EXPECT_EQ(background.GetBackgroundId(), 20);
}

}  // namespace
