#include "src/overlay/tournament/tournament_task.h"

#include <gtest/gtest.h>

#include "platform/input/dik_key.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/tournament/tournament_header.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/mainmenu/common_input.h"

namespace app::ui {
namespace {

// Buttons of the first player set by the test for the next frame, pressed once.
class ScriptedInput final : public CommonInput {
public:
    bool IsPressed(uint32_t player, uint32_t mask) override { return player == 0 && (pressed & mask) != 0; }
    bool IsRepeated(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsHold(uint32_t player, uint32_t mask) override { return IsPressed(player, mask); }
    bool IsKeyPressed(uint32_t key) override { return key == pressedKey; }

    uint32_t pressed = 0;
    uint32_t pressedKey = 0;
};

class TournamentTaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameState::Reset();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
    }
    void TearDown() override {
        if (task_ != nullptr && TaskBase::IsValid(task_)) TaskBase::Kill(task_);
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        SceneSequence::Shutdown();
        ScreenFade::SetBrightness(0, 0.0f);
    }

    // What the tournament set-up writes: the counts and the third-place option.
    static void SetUpEntrants(uint8_t entrants, uint8_t computers, bool thirdPlace) {
        GameState& state = GameState::Get();
        TournamentHeader header{};
        header.entrantCount = entrants;
        header.comCount = computers;
        header.thirdPlaceEnabled = thirdPlace ? 1 : 0;
        WriteTournamentHeaderBytes(header, &state.gameSetting8P);
        for (uint8_t e = 0; e < entrants && e < kTournamentSlotCount; ++e) state.gameSetting8P.setups[e].characterId = e;
    }

    // One frame, with the first player's press chosen as a person at the screen would: the
    // first answer of every question, else a decide every few frames.
    void Frame(int frame) {
        input_.pressed = 0;
        if (task_->IsQuestionOpen()) {
            input_.pressed = task_->QuestionCursor() == 0 ? Input::button::kDecide : Input::button::kLeft;
        } else if (frame % 7 == 0) {
            input_.pressed = Input::button::kDecide;
        }
        task_->Update();
    }
    bool RunUntilFinished(int limit) {
        for (int frame = 0; frame < limit; ++frame) {
            Frame(frame);
            if (task_->Flow().IsFinished()) return true;
        }
        return false;
    }

    ScriptedInput input_;
    TournamentTask* task_ = nullptr;
};

TEST_F(TournamentTaskTest, EightComputersPlayThroughToAChampion) {
    SetUpEntrants(8, 8, true);
    task_ = new TournamentTask(nullptr, &input_, false);
    ASSERT_TRUE(RunUntilFinished(20000));
    const TournamentBracket& bracket = task_->Bracket();
    ASSERT_TRUE(bracket.IsOver());
    const uint8_t champion = bracket.ChampionSlot();
    ASSERT_LT(champion, kTournamentSlotCount);
    EXPECT_EQ(task_->Control().ChampionSlot(), champion);
    EXPECT_EQ(task_->LeftFor(), SceneSequence::kSceneMainMenu);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    // Every match of the three rounds shows its winner; the final's is the champion's.
    for (uint8_t node = 8; node <= 14; ++node) EXPECT_TRUE(task_->Control().Node(node).visible) << int(node);
    const uint8_t championEntrant = bracket.slots[champion].entrant;
    EXPECT_EQ(task_->Control().Node(14).character, bracket.entrants[championEntrant].character);
    // Seven losers in the main bracket, less the winner of the match for third place, whose
    // node shows beside the final.
    int lost = 0;
    for (uint8_t slot = 0; slot < kTournamentSlotCount; ++slot) lost += task_->Control().Slot(slot).lost ? 1 : 0;
    EXPECT_EQ(lost, 6);
    EXPECT_TRUE(task_->Control().Node(15).visible || task_->Control().Node(16).visible);
    EXPECT_TRUE(bracket.thirdPlaceDone);
    EXPECT_FALSE(task_->Control().Slot(champion).lost);
}

// Every computers' match is watched: each one is handed to the match scene, which reports
// its first side the winner of a game, and a new task resumes the bracket from the saved
// header, until the champion is shown and the tournament leaves for the main menu.
TEST_F(TournamentTaskTest, EightComputersWatchedMatchByMatchThroughTheMatchScene) {
    SetUpEntrants(8, 8, true);
    GameState::Get().matchSettings.gameKind = 1;  // the versus rule, played on scene 16
    int matches = 0;
    bool afterMatch = false;
    for (; matches < 12; ++matches) {
        task_ = new TournamentTask(nullptr, &input_, afterMatch);
        for (int frame = 0; frame < 20000 && !task_->Flow().IsFinished(); ++frame) {
            input_.pressed = 0;
            // The start question's first answer begins; the computers' question's second
            // answer watches their match.
            if (task_->IsQuestionOpen()) {
                const uint8_t answer = task_->QuestionMessage() == TournamentFlowHost::kSkipQuestion ? 1 : 0;
                input_.pressed = task_->QuestionCursor() == answer ? Input::button::kDecide : Input::button::kRight;
            } else if (frame % 7 == 0) {
                input_.pressed = Input::button::kDecide;
            }
            task_->Update();
        }
        ASSERT_TRUE(task_->Flow().IsFinished()) << "match " << matches;
        ASSERT_TRUE(task_->IsResumeValid());
        if (task_->LeftFor() == SceneSequence::kSceneMainMenu) break;
        ASSERT_EQ(task_->LeftFor(), 16u) << "the blob match scene plays the match";
        EXPECT_EQ(SceneSequence::GetParam(0), TournamentTask::kScene) << "the match comes back to the bracket";
        TaskBase::Kill(task_);
        task_ = nullptr;
        for (uint32_t side = 0; side < 2; ++side) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&side);
            setup.gamesWon = side == 0 ? 1 : 0;
            setup.setsWon = side == 0 ? 1 : 0;
            setup.control = static_cast<uint16_t>(side == 0 ? setup.control | kTournamentWinnerBit
                                                            : setup.control & ~kTournamentWinnerBit);
            SetPlayerSetup(&side, &setup);
        }
        afterMatch = true;
    }
    // Seven matches of the bracket and the one for third place, each played in the match scene.
    EXPECT_EQ(matches, 8);
    const TournamentBracket& bracket = task_->Bracket();
    ASSERT_TRUE(bracket.IsOver());
    EXPECT_TRUE(bracket.thirdPlaceDone);
    EXPECT_EQ(task_->Control().ChampionSlot(), bracket.ChampionSlot());
    EXPECT_TRUE(task_->Control().Node(14).visible) << "the final's winner is shown after the last return";
}

// The menus fade out to black before the scene; the bracket fades in over 16 frames.
TEST_F(TournamentTaskTest, TheScreenComesUpOutOfTheDark) {
    SetUpEntrants(4, 3, false);
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    task_ = new TournamentTask(nullptr, &input_, false);
    for (int i = 0; i < 15; ++i) task_->Update();
    EXPECT_LT(ScreenFade::GetBrightness(0), 0.0f);
    task_->Update();
    EXPECT_EQ(ScreenFade::GetBrightness(0), 0.0f);
}

TEST_F(TournamentTaskTest, APersonsMatchIsHandedOverAndTheTournamentResumesAfterIt) {
    SetUpEntrants(2, 1, false);
    task_ = new TournamentTask(nullptr, &input_, false);
    // Place the person, start, and choose the first pad for the person's side.
    for (int frame = 0; frame < 5000 && !task_->Flow().IsFinished(); ++frame) Frame(frame);
    ASSERT_TRUE(task_->Flow().IsFinished());
    ASSERT_NE(task_->LeftFor(), SceneSequence::kSceneMainMenu);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), task_->LeftFor());
    TaskBase::Kill(task_);

    // The match scene reports the second side (the computer) as the winner of a single game.
    for (uint32_t side = 0; side < 2; ++side) {
        GameState::PlayerSetup setup = *GetPlayerSetup(&side);
        setup.gamesWon = side == 1 ? 1 : 0;
        setup.setsWon = side == 1 ? 1 : 0;
        if (side == 1) setup.control |= kTournamentWinnerBit;
        SetPlayerSetup(&side, &setup);
    }
    task_ = new TournamentTask(nullptr, &input_, true);
    task_->Update();
    // The places nobody may take stay empty on the rebuilt bracket.
    for (uint8_t slot = 2; slot < kTournamentSlotCount; ++slot) {
        EXPECT_EQ(task_->Control().Slot(slot).entrant, TournamentControl::kNoEntrant) << int(slot);
    }
    ASSERT_TRUE(RunUntilFinished(5000));
    ASSERT_TRUE(task_->IsResumeValid());
    const TournamentBracket& bracket = task_->Bracket();
    ASSERT_TRUE(bracket.IsOver());
    const uint8_t champion = bracket.ChampionSlot();
    ASSERT_LT(champion, kTournamentSlotCount);
    EXPECT_NE(bracket.entrants[bracket.slots[champion].entrant].comNumber, 0);
    EXPECT_EQ(task_->LeftFor(), SceneSequence::kSceneMainMenu);
}

// The pause menu during a match's versus build-up freezes the display; continuing resumes
// it where it stood, and ending leaves for the main menu.
TEST_F(TournamentTaskTest, ThePauseMenuFreezesTheBracketUntilContinued) {
    SetUpEntrants(4, 4, false);
    task_ = new TournamentTask(nullptr, &input_, false);
    for (int frame = 0; frame < 2000 && task_->Flow().Step() != 10; ++frame) Frame(frame);
    ASSERT_EQ(task_->Flow().Step(), 10);
    ASSERT_EQ(task_->Control().GetState(), TournamentControl::kVersusBuildUp);
    input_.pressed = Input::button::kStart;
    task_->Update();
    input_.pressed = 0;
    ASSERT_TRUE(task_->Flow().IsPauseOpen());
    const uint16_t counter = task_->Control().Counter();
    for (int i = 0; i < 20; ++i) task_->Update();
    EXPECT_EQ(task_->Control().Counter(), counter);
    EXPECT_EQ(task_->Flow().Step(), 10);

    input_.pressed = Input::button::kDecide;  // "continue" is the first item
    task_->Update();
    input_.pressed = 0;
    for (int i = 0; i < 60 && task_->Flow().IsPauseOpen(); ++i) task_->Update();
    ASSERT_FALSE(task_->Flow().IsPauseOpen());
    EXPECT_FALSE(task_->Flow().IsFinished());
    task_->Update();
    EXPECT_GT(task_->Control().Counter(), counter);

    input_.pressed = Input::button::kStart;
    task_->Update();
    input_.pressed = Input::button::kDown;
    task_->Update();
    input_.pressed = Input::button::kDecide;
    task_->Update();
    input_.pressed = 0;
    for (int i = 0; i < 60 && !task_->Flow().IsFinished(); ++i) task_->Update();
    EXPECT_TRUE(task_->Flow().IsFinished());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
}

// Escape pauses as start does, and in the pause menu it continues.
TEST_F(TournamentTaskTest, EscapeOpensThePauseMenuAndContinuesFromIt) {
    SetUpEntrants(4, 4, false);
    task_ = new TournamentTask(nullptr, &input_, false);
    for (int frame = 0; frame < 2000 && task_->Flow().Step() != 10; ++frame) Frame(frame);
    ASSERT_EQ(task_->Flow().Step(), 10);
    input_.pressed = 0;
    input_.pressedKey = platform::input::dik::kEscape;
    task_->Update();
    input_.pressedKey = 0;
    ASSERT_TRUE(task_->Flow().IsPauseOpen());
    task_->Update();
    input_.pressedKey = platform::input::dik::kEscape;
    task_->Update();
    input_.pressedKey = 0;
    for (int i = 0; i < 60 && task_->Flow().IsPauseOpen(); ++i) task_->Update();
    EXPECT_FALSE(task_->Flow().IsPauseOpen());
    EXPECT_FALSE(task_->Flow().IsFinished());
}

TEST_F(TournamentTaskTest, ABrokenSavedHeaderEndsTheTournamentInsteadOfPlayingOn) {
    SetUpEntrants(9, 0, false);  // more entrants than the bracket holds
    task_ = new TournamentTask(nullptr, &input_, true);
    for (int i = 0; i < 100; ++i) task_->Update();
    EXPECT_FALSE(task_->IsResumeValid());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneMainMenu);
    EXPECT_EQ(task_->Flow().Step(), 0) << "nothing of the broken bracket is shown or played";
    EXPECT_FALSE(task_->Control().BracketVisible());
}

TEST_F(TournamentTaskTest, CancellingTheFirstPlacementLeavesForTheGameSettings) {
    SetUpEntrants(4, 2, false);
    task_ = new TournamentTask(nullptr, &input_, false);
    for (int frame = 0; frame < 200 && task_->Flow().Step() != 3; ++frame) task_->Update();
    ASSERT_EQ(task_->Flow().Step(), 3);
    input_.pressed = Input::button::kCancel;
    task_->Update();
    EXPECT_TRUE(task_->Flow().IsFinished());
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 12u);
}

}  // namespace
}  // namespace app::ui
