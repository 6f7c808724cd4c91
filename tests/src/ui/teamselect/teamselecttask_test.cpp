#include "src/ui/teamselect/teamselecttask.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_layer.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_manager.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgame_context.h"
#include "src/ui/teamselect/obj_team_select.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::teamselect {
namespace {

using Slot = ObjTeamSelectUser::Slot;
constexpr uint16_t kComputerSeat = 0x08;

// The task of the normal kind run frame by frame: the task's own step, then the screen's
// objects, without their layout (every animation ends at once).
class TeamSelectTaskTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        InitNewSaveData(GetPrimarySaveMain());
        MenuSelectionState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        scope_ = std::make_unique<OutgameContextScope>(&context_);
        ScreenFade::SetBrightness(0, -16.0f);
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (task_ != nullptr && TaskBase::IsValid(task_)) TaskBase::Kill(task_);
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Shutdown();
        scope_.reset();
        UiGameWorld::TearDown();
    }
    void Seat(bool computer) {
        GameState::MatchSettings settings = *GetGameState();
        settings.gameKind = 5;
        settings.playerCount = 2;
        SetMatchSettings(&settings);
        const uint32_t second = 1;
        GameState::PlayerSetup setup = *GetPlayerSetup(&second);
        setup.control = computer ? kComputerSeat : 0;
        SetPlayerSetup(&second, &setup);
    }
    void Start(bool computer) {
        Seat(computer);
        task_ = new TeamSelectTask(nullptr, game_, TeamSelectKind::kNormal);
        ASSERT_NE(task_, nullptr);
    }
    void Frame(TeamSelectKeys keys = {}) {
        task_->Update();
        const auto& objects = game_->GetLayer(kTeamSelectLayer)->GetObjects();
        rk::game::StepTiming timing;
        timing.deltaTime = 1.0f / 60.0f;
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            rk::game::GameObject* object = objects[i];
            if (object->IsKilled()) continue;
            if (auto* user = dynamic_cast<ObjTeamSelectUser*>(object)) user->Step(keys);
            else if (dynamic_cast<ObjTeamSelectBase*>(object) != nullptr || object->GetLayer() == kTeamSelectLayer) object->Update(timing, 0);
        }
        game_->RemoveKilledObjects();
    }
    // Runs until the screen takes keys.
    void Open() {
        for (int i = 0; i < 60; ++i) {
            Frame();
            const auto* screen = dynamic_cast<const ObjTeamSelect*>(task_->GetScreen());
            if (screen != nullptr && screen->GetState() == ObjTeamSelect::State::kSelect) break;
        }
        ASSERT_NE(task_->GetScreen(), nullptr);
        Frames(20);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) Frame();
    }
    void Drop(TeamSelectTask* task) {
        TaskBase::Kill(task);
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        game_->RemoveKilledObjects();
    }
    void Press(Slot slot) {
        Frame({1u << slot, 0, 1u << slot});
        Frames(10);
    }
    // Runs until the task has left; the stages it passed through are noted.
    void RunOut() {
        for (int i = 0; i < 120 && task_->GetStage() != TeamSelectTask::kStageDone; ++i) {
            Frame();
            stages_.push_back(task_->GetStage());
            if (task_->GetStage() == TeamSelectTask::kStageClose) brightnessAtClose_ = ScreenFade::GetBrightness(0);
        }
    }

    OutgameContext context_;
    std::unique_ptr<OutgameContextScope> scope_;
    TeamSelectTask* task_ = nullptr;
    std::vector<uint32_t> stages_;
    float brightnessAtClose_ = 0.0f;
};

TEST_F(TeamSelectTaskTest, TheHeaderFooterAndMenuModeFollowTheComputerSeat) {
    struct Case {
        bool computer;
        uint32_t headerStyle;
        uint32_t menuMode;
    };
    for (const Case c : {Case{true, 0, 1}, Case{false, 2, 3}}) {
        MenuSelectionState::Reset();
        Seat(c.computer);
        auto* task = new TeamSelectTask(nullptr, game_, TeamSelectKind::kNormal);
        EXPECT_EQ(task->GetHeaderStyle(), c.headerStyle) << c.computer;
        EXPECT_EQ(task->GetFooterLabel(), 27) << c.computer;
        EXPECT_TRUE(task->HasReturnButton());
        EXPECT_EQ(MenuSelectionState::GetMode(), c.menuMode) << c.computer;
        Drop(task);
    }
    struct KindCase {
        TeamSelectKind kind;
        int32_t footer;
        bool returnButton;
    };
    for (const KindCase c : {KindCase{TeamSelectKind::kOnline, 3, false}, KindCase{TeamSelectKind::kOnlineBoss, 3, false},
                             KindCase{TeamSelectKind::kAdventure, 3, false}, KindCase{TeamSelectKind::kTournament, -1, true}}) {
        auto* task = new TeamSelectTask(nullptr, game_, c.kind);
        EXPECT_EQ(task->GetFooterLabel(), c.footer) << static_cast<uint32_t>(c.kind);
        EXPECT_EQ(task->HasReturnButton(), c.returnButton) << static_cast<uint32_t>(c.kind);
        Drop(task);
    }
}

TEST_F(TeamSelectTaskTest, ADecisionFadesToBlackBeforeClosingAndLeavesForTheSettings) {
    Start(true);
    Open();
    Press(Slot::kAdvance);
    Press(Slot::kAdvance);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultDecided);
    EXPECT_EQ(brightnessAtClose_, -16.0f) << "the fade to black finishes before the screen closes";
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 12u);
    EXPECT_EQ(task_->GetScreen(), nullptr);
}

TEST_F(TeamSelectTaskTest, BackWithNothingDecidedReturnsToTheSceneBefore) {
    SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
    Start(true);
    Open();
    Press(Slot::kBack);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultBack);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
}

// The story's screen: the story's own team (10) is the cursor's first stop beside the saved
// ones; back is refused there, and a decision takes the story team into player 0's set-up.
TEST_F(TeamSelectTaskTest, TheStorysTeamSelectOffersTheStoryTeamAndRefusesBack) {
    SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
    Seat(true);
    GameState::TeamTable table = *GetTeamDataTable();
    ASSERT_TRUE(ConvertSavedTeam(5, &table.skillBattleTeams[kAdventurePlayerRecord]));
    ASSERT_TRUE(ConvertSavedTeam(6, &table.skillBattleTeams[kAdventureOpponentRecord]));
    SetTeamDataTable(&table);
    task_ = new TeamSelectTask(nullptr, game_, TeamSelectKind::kAdventure);
    Open();
    Press(Slot::kBack);
    EXPECT_EQ(task_->GetStage(), TeamSelectTask::kStageRun) << "the story's screen is not left by back";
    Press(Slot::kUp);
    Press(Slot::kDown);
    Press(Slot::kAdvance);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultDecided);
    const TeamData& chosen = GetTeamDataTable()->teams[0];
    EXPECT_EQ(chosen.heads[0].characterId, GetSkillBattleProgress()[5].members[0].characterId) << "the story team";
    EXPECT_EQ(GetTeamDataTable()->teams[1].heads[0].characterId, GetSkillBattleProgress()[6].members[0].characterId)
        << "the opponent's team";
}

}  // namespace
}  // namespace app::ui::teamselect

namespace app::ui::teamselect {
namespace {

// Without a matching object the boss battle's screen passes its syncs and its agreement at
// once: one player decides, the agreed value is 0, and the task leaves straight for the match.
TEST_F(TeamSelectTaskTest, TheBossBattleWithoutARoomAgreesAtOnceAndLeavesForTheMatch) {
    Seat(false);
    GameState::MatchSettings settings = *GetGameState();
    settings.playerCount = 1;
    SetMatchSettings(&settings);
    GameState::TeamTable table = *GetTeamDataTable();
    table.word = 77;
    SetTeamDataTable(&table);
    task_ = new TeamSelectTask(nullptr, game_, TeamSelectKind::kOnlineBoss);
    for (int i = 0; i < 60 && task_->GetScreen() == nullptr; ++i) Frame();
    ASSERT_NE(task_->GetScreen(), nullptr);
    Frames(20);
    Press(Slot::kAdvance);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultDecided);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMatch);
    EXPECT_EQ(GetTeamDataTable()->word, 0u);
    const uint32_t first = 0;
    EXPECT_EQ(GetPlayerSetup(&first)->teamData, &GetTeamDataTable()->teams[0]);
}

}  // namespace
}  // namespace app::ui::teamselect

namespace app::ui::teamselect {
namespace {

// Three entrants of which one is a computer: the one user decides the two people's teams in
// turn and the task leaves for the settings.
TEST_F(TeamSelectTaskTest, TheTournamentsOneUserDecidesEveryPersonsTeamInTurn) {
    GameState::GameSetting8P eight = *GetGameSetting8P();
    eight.playerCount = 3;
    eight.computerCount = 1;
    SetGameSetting8P(&eight);
    task_ = new TeamSelectTask(nullptr, game_, TeamSelectKind::kTournament);
    Open();
    auto* screen = static_cast<ObjTeamSelectBase*>(task_->GetScreen());
    ASSERT_NE(screen, nullptr);
    Press(Slot::kAdvance);
    EXPECT_NE(task_->GetStage(), TeamSelectTask::kStageFadeOut) << "the second person has not chosen";
    Press(Slot::kAdvance);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultDecided);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 12u);
}

// Back after the first person's decision takes it back and keeps the screen; back again, with
// nothing decided, leaves the tournament's team select for the menu it came from.
TEST_F(TeamSelectTaskTest, BackInTheTournamentWithdrawsFirstThenLeaves) {
    GameState::GameSetting8P eight = *GetGameSetting8P();
    eight.playerCount = 3;
    eight.computerCount = 1;
    SetGameSetting8P(&eight);
    SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
    task_ = new TeamSelectTask(nullptr, game_, TeamSelectKind::kTournament);
    Open();
    Press(Slot::kAdvance);
    Press(Slot::kBack);
    Frames(30);
    EXPECT_NE(task_->GetStage(), TeamSelectTask::kStageDone) << "the withdrawal left the screen";
    EXPECT_NE(task_->GetStage(), TeamSelectTask::kStageFadeOut) << "the withdrawal left the screen";
    Press(Slot::kBack);
    RunOut();
    ASSERT_EQ(task_->GetStage(), TeamSelectTask::kStageDone);
    EXPECT_EQ(task_->GetResult(), TeamSelectTask::kResultBack);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
}

}  // namespace
}  // namespace app::ui::teamselect
