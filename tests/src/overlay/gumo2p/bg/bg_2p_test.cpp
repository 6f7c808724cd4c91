#include "src/overlay/gumo2p/bg/bg_2p.h"

#include <gtest/gtest.h>

#include <memory>

#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/system/task_manager.h"

namespace {

using namespace Gumo::P2P;

TEST(StageBgTable, StagesNameTheirLayoutProjects) {
    EXPECT_STREQ(StageProjectName(0), "ui_ingame_bg_0001");
    EXPECT_STREQ(StageProjectName(1), "ui_ingame_bg_0001");
    EXPECT_STREQ(StageProjectName(3), "ui_ingame_bg_0001");
    EXPECT_STREQ(StageProjectName(4), "ui_ingame_bg_0002");
    EXPECT_STREQ(StageProjectName(44), "ui_ingame_bg_0042");
    EXPECT_EQ(StageProjectName(2), nullptr) << "the plain backdrop has no layout";
    EXPECT_EQ(StageProjectName(45), nullptr);
    EXPECT_EQ(StageProjectName(-1), nullptr);
}

class StageBgTest : public ::testing::Test {
protected:
    void SetUp() override {
        TaskManager::Init();
        GameState::Reset();
    }
    void TearDown() override {
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        GameState::Reset();
    }
};

TEST_F(StageBgTest, BackgroundsOutsideTheTableAreRefused) {
    for (int32_t id : {45, 46, 255, -1}) EXPECT_EQ(StageBg::Create(nullptr, id, false, nullptr), nullptr) << id;
}

TEST_F(StageBgTest, ABackgroundWithoutItsProjectIsReadyAndDrawsNothing) {
    for (int32_t id : {2, 10}) {
        std::unique_ptr<StageBg> background(StageBg::Create(nullptr, id, true, nullptr));
        ASSERT_NE(background, nullptr) << id;
        EXPECT_TRUE(background->IsReady());
        EXPECT_EQ(background->GetScenePlayer(), nullptr);
        StageBg::SetVisible(background.get(), true);
        const float position[2] = {4.0f, 5.0f};
        StageBg::SetPosition(background.get(), position);
        StageBg::Release(background.get());
    }
}

// A derived background task that keeps a pending background, as the endless scene does.
class PendingBg final : public Bg2P {
public:
    using Bg2P::Bg2P;
    void HoldPending(StageBg* background) { pending_ = background; }
    [[nodiscard]] StageBg* GetPending() const { return pending_; }
};

struct LoadCase {
    uint8_t stageId;
    int32_t gameKind;
    int32_t shown;
};
class Bg2PLoadTest : public StageBgTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(Bg2PLoadTest, LoadsTheMatchStageOrTheGameKindsOwn) {
    GameState::Get().matchSettings.stageId = GetParam().stageId;
    GameState::Get().matchSettings.gameKind = GetParam().gameKind;
    auto* background = new Bg2P(nullptr, nullptr);
    background->Setup();
    ASSERT_NE(background->GetBackground(), nullptr);
    EXPECT_EQ(background->GetStageId(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Table, Bg2PLoadTest,
                         ::testing::Values(LoadCase{12, 3, 12}, LoadCase{2, 3, 2}, LoadCase{45, 3, 6},
                                           LoadCase{200, 0, 9}, LoadCase{255, 2, 30}));

TEST_F(StageBgTest, TheBackgroundTaskIsCurrentWhileItLives) {
    auto* first = new Bg2P(nullptr, nullptr);
    EXPECT_EQ(Bg2P::GetCurrent(), first);
    TaskBase::Kill(first);
    TaskManager::CollectDeadTasks();
    TaskManager::DeleteDeadTasks();
    EXPECT_EQ(Bg2P::GetCurrent(), nullptr);
}

TEST_F(StageBgTest, AnotherMatchContextDoesNotSeeTheBackgroundTask) {
    auto* first = new Bg2P(nullptr, nullptr);
    {
        Gumo::MatchContext other;
        Gumo::MatchContextScope scope(&other, Gumo::MatchContextScope::Tasks::kLeave);
        EXPECT_EQ(Bg2P::GetCurrent(), nullptr);
    }
    EXPECT_EQ(Bg2P::GetCurrent(), first);
}

TEST_F(StageBgTest, SwitchingToAnIdWithoutBackgroundLeavesNone) {
    auto* background = new Bg2P(nullptr, nullptr);
    background->Setup();
    ASSERT_NE(background->GetBackground(), nullptr);
    background->SwitchStage(20);
    EXPECT_EQ(background->GetStageId(), 20);
    background->SwitchStage(45);
    EXPECT_EQ(background->GetBackground(), nullptr);
    EXPECT_EQ(background->GetStageId(), -1);
}

TEST_F(StageBgTest, ReleaseFreesAPendingBackgroundInTheCurrentsPlace) {
    auto* background = new PendingBg(nullptr, nullptr);
    background->HoldPending(StageBg::Create(background, 5, false, nullptr));
    background->Release();
    EXPECT_EQ(background->GetPending(), nullptr);
    EXPECT_EQ(background->GetBackground(), nullptr);
}

}  // namespace
