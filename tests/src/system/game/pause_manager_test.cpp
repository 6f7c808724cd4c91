#include "src/system/game/pause_manager.h"

#include <gtest/gtest.h>

#include "engine/framework/game/game_step_runner.h"
#include "tests/src/system/support/game_world.h"

namespace {

class PauseManagerTest : public app_test::GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        static const rk::game::GameStepGroupDesc kPauseTestGroups[] = {
            {rk::game::GameStepGroupDesc::kPreSimulation, 0xFFu, "PreSim1"}};
        rk::game::GameStepRunnerDesc desc;
        desc.manager = manager;
        desc.masks[rk::game::GameStepRunner::kMaskNormal] = 0x0F;
        desc.masks[rk::game::GameStepRunner::kMaskPaused] = 0xFFFFFFFFu;
        desc.groups = kPauseTestGroups;
        desc.groupCount = 1;
        runner_ = new (&heap) rk::game::GameStepGroupRunner(&heap, desc);
        runner_->AddRef();
        pause_ = static_cast<app::PauseManager*>(app::PauseManager::Create(&heap));
        pause_->AddRef();
        pause_->AttachRunner(runner_);
    }
    void TearDown() override {
        pause_->Release();
        runner_->Release();
        GameWorldTest::TearDown();
    }

    [[nodiscard]] uint32_t RunnerPausedMask() const {
        return runner_->GetLayerMask(rk::game::GameStepRunner::kMaskPaused);
    }

    rk::game::GameStepGroupRunner* runner_ = nullptr;
    app::PauseManager* pause_ = nullptr;
};

TEST_F(PauseManagerTest, AttachingLetsEveryLayerRunAndClearsThePausedMask) {
    EXPECT_EQ(runner_->GetLayerMask(rk::game::GameStepRunner::kMaskNormal), 0xFFu);
    EXPECT_EQ(RunnerPausedMask(), 0u);
}

TEST_F(PauseManagerTest, TheHighestPushedLevelChoosesThePausedLayers) {
    pause_->PushPause(0);
    EXPECT_EQ(RunnerPausedMask(), 0xB2u);
    pause_->PushPause(1);
    EXPECT_EQ(RunnerPausedMask(), 0xA2u);
    pause_->PopPause(1);
    EXPECT_EQ(RunnerPausedMask(), 0xB2u);
    pause_->PopPause(0);
    EXPECT_EQ(RunnerPausedMask(), 0u);
}

TEST_F(PauseManagerTest, PausesNestAndStrayCallsChangeNothing) {
    pause_->PushPause(1);
    pause_->PushPause(1);
    pause_->PopPause(1);
    EXPECT_EQ(RunnerPausedMask(), 0xA2u);
    pause_->PopPause(1);
    EXPECT_EQ(RunnerPausedMask(), 0u);

    // A pop without a push must not leave a pause that can never be popped.
    pause_->PopPause(0);
    pause_->PushPause(0);
    pause_->PopPause(0);
    EXPECT_EQ(pause_->GetPauseCount(0), 0u);
    EXPECT_EQ(RunnerPausedMask(), 0u);

    pause_->PushPause(2);
    pause_->PopPause(7);
    EXPECT_EQ(RunnerPausedMask(), 0u);
}

}  // namespace
