#include "src/ui/pausemenu/pause_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/game/match/main/main_services.h"
#include "src/game/rules/game_kind.h"
#include "src/system/task_manager.h"

namespace Gumo {
namespace {

class CueRecorder final : public Main::Services {
public:
    void PlaySeByName(const char* cue) override { cues.emplace_back(cue); }
    std::vector<std::string> cues;
};

// The pointer player's pad and the keyboard as the services report them for one frame.
class HeldKeys final : public Main::Services {
public:
    uint32_t GetPadHold(uint32_t pad) const override { return pad == 0 ? held : 0; }
    bool IsKeyPressed(uint32_t key) const override { return escape && key == PauseMenu::kEscapeKey; }
    uint32_t held = 0;
    bool escape = false;
};

// A menu opened for player 0 and stepped past the frames that read no input.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override { Main::Services::SetCurrent(&cues_); }
    void TearDown() override { Main::Services::SetCurrent(nullptr); }

    void Open(uint32_t kind) {
        menu_.OnPlayerPause(0, kind, false);
        for (uint32_t i = 0; i < PauseMenu::kFirstInputFrame; ++i) Idle();
        cues_.cues.clear();
    }
    void Idle() { menu_.Update({}); }
    void Press(uint32_t mask) {
        PauseMenuInput input;
        input.newlyPressed = mask;
        input.pressedOrRepeated = mask;
        menu_.Update(input);
    }
    void Repeat(uint32_t mask) {
        PauseMenuInput input;
        input.pressedOrRepeated = mask;
        menu_.Update(input);
    }
    uint32_t RunUntilResult() {
        for (int i = 0; i < 10 && menu_.GetResult() == 0; ++i) Idle();
        return menu_.GetResult();
    }

    CueRecorder cues_;
    PauseMenu menu_;
};

TEST_F(PauseMenuTest, HeldDownStopsOnTheLastEntryAndAFreshPressWraps) {
    Open(1);  // continue, 2, 3, quit
    ASSERT_EQ(menu_.GetEntryCount(), 4u);
    Press(PauseMenuInput::kDown);
    for (int i = 0; i < 6; ++i) Repeat(PauseMenuInput::kDown);
    EXPECT_EQ(menu_.GetCursor(), 3);
    Press(PauseMenuInput::kDown);
    EXPECT_EQ(menu_.GetCursor(), 0);
    Repeat(PauseMenuInput::kUp);
    EXPECT_EQ(menu_.GetCursor(), 0);
    Press(PauseMenuInput::kUp);
    EXPECT_EQ(menu_.GetCursor(), 3);
    EXPECT_EQ(cues_.cues.front(), "se_sys05_cursor");
}

TEST_F(PauseMenuTest, StartOrEscapeInAPauseMenuAlwaysTakesTheFirstEntry) {
    for (const bool escape : {false, true}) {
        Open(1);
        Press(PauseMenuInput::kDown);
        Press(PauseMenuInput::kDown);
        ASSERT_EQ(menu_.GetCursor(), 2);
        PauseMenuInput input;
        input.newlyPressed = escape ? 0 : PauseMenuInput::kStart;
        input.escape = escape;
        menu_.Update(input);
        EXPECT_EQ(RunUntilResult(), kPauseEntryContinue) << escape;
        EXPECT_EQ(cues_.cues.back(), "se_sys02_decide");
        menu_.Close();
        EXPECT_FALSE(menu_.IsOpen());
    }
}

TEST_F(PauseMenuTest, DecideTakesTheEntryUnderTheCursorAfterTheOpeningFrames) {
    menu_.OnPlayerPause(1, 11, false);  // a result menu: continue, 2, 3, quit, save replay
    menu_.Update({});
    Press(PauseMenuInput::kDecide);  // too early: the list is still opening
    EXPECT_EQ(menu_.GetChosenEntry(), 0u);
    for (uint32_t i = 0; i < PauseMenu::kFirstInputFrame; ++i) Idle();
    Press(PauseMenuInput::kDown);
    Press(PauseMenuInput::kDown);
    Press(PauseMenuInput::kDown);
    Press(PauseMenuInput::kDecide);
    EXPECT_EQ(RunUntilResult(), kPauseEntryQuit);
    EXPECT_TRUE(menu_.IsOpen()) << "a result menu stays open";
    EXPECT_FALSE(menu_.IsPauseOpen());
    EXPECT_EQ(menu_.GetPausingPlayer(), 1u);
}

TEST_F(PauseMenuTest, ASavedReplayLeavesTheListOnTheRebuild) {
    Open(29);
    EXPECT_EQ(menu_.GetEntryCount(), 2u);
    menu_.MarkReplaySaved();
    menu_.Reset();
    menu_.OnPlayerPause(0, 29, false);
    for (int i = 0; i < 4; ++i) Idle();
    ASSERT_EQ(menu_.GetEntryCount(), 1u);
    EXPECT_EQ(menu_.GetEntry(0), kPauseEntryContinue);
}

TEST_F(PauseMenuTest, TheCountdownTicksEverySixtyOneFramesThenRefusesARematch) {
    Open(41);  // continue, quit, save replay; 30 seconds
    // The countdown started with the list; the opening frames were already counted.
    const uint32_t counted = PauseMenu::kFirstInputFrame - 1;
    for (uint32_t i = counted; i < 30 * PauseMenu::kFramesPerCountdownTick; ++i) Idle();
    EXPECT_EQ(menu_.GetSecondsLeft(), 0);
    EXPECT_FALSE(menu_.IsCountdownExpired());
    for (uint32_t i = 0; i < PauseMenu::kFramesPerCountdownTick; ++i) Idle();
    EXPECT_TRUE(menu_.IsCountdownExpired());
    Idle();
    EXPECT_TRUE(menu_.IsEntryDisabled(kPauseEntryContinue));
    EXPECT_FALSE(menu_.IsEntryDisabled(kPauseEntryQuit));
    Press(PauseMenuInput::kDecide);
    EXPECT_EQ(menu_.GetChosenEntry(), 0u);
    EXPECT_EQ(cues_.cues.back(), "se_sys09_bubu");
    Press(PauseMenuInput::kDown);
    Press(PauseMenuInput::kDecide);
    EXPECT_EQ(RunUntilResult(), kPauseEntryQuit);
}

TEST_F(PauseMenuTest, SavingTheReplayKeepsTheSecondsLeft) {
    Open(41);
    for (uint32_t i = 0; i < 10 * PauseMenu::kFramesPerCountdownTick; ++i) Idle();
    const uint8_t before = menu_.GetSecondsLeft();
    ASSERT_LT(before, 30);
    menu_.MarkReplaySaved();
    menu_.Reset();
    menu_.OnPlayerPause(0, 41, false);
    for (int i = 0; i < 3; ++i) Idle();
    EXPECT_TRUE(menu_.IsOpen());
    EXPECT_EQ(menu_.GetSecondsLeft(), before);
    EXPECT_EQ(menu_.GetEntryCount(), 2u);
}

// A peer's cursor and choice count only from the pausing player's machine, for this kind.
TEST_F(PauseMenuTest, APeersChoiceIsTakenOnlyFromThePausingSlotForTheShownKind) {
    menu_.SetWatching(true);
    menu_.OnPlayerPause(1, 1, false);
    for (uint32_t i = 0; i < PauseMenu::kFirstInputFrame; ++i) Idle();
    Press(PauseMenuInput::kDecide);
    EXPECT_EQ(menu_.GetChosenEntry(), 0u) << "a watching machine decides nothing itself";
    struct Case {
        uint32_t slot;
        uint32_t kind;
        uint32_t value;
        bool taken;
    };
    const Case cases[] = {
        {0, 1, 2, false},  // another player's machine
        {1, 5, 2, false},  // a menu of another kind
        {1, 1, 9, false},  // past the list
        {1, 1, 2, true},
    };
    for (const Case& c : cases) EXPECT_EQ(menu_.ReceivePeerChoice(c.slot, c.kind, c.value, false), c.taken) << c.slot;
    EXPECT_EQ(menu_.GetCursor(), 2);
    EXPECT_TRUE(menu_.ReceivePeerChoice(1, 1, 3, true));
    EXPECT_EQ(RunUntilResult(), kPauseEntryQuit);
    EXPECT_FALSE(menu_.ReceivePeerChoice(1, 1, 0, true)) << "a decided menu takes nothing more";
}

TEST_F(PauseMenuTest, AResultMenuTakesOnlyEntriesItLists) {
    menu_.SetWatching(true);
    menu_.OnPlayerPause(0, 23, false);  // continue, quit, save replay
    Idle();
    EXPECT_FALSE(menu_.ReceivePeerChoice(0, 23, 2, true));
    EXPECT_FALSE(menu_.ReceivePeerChoice(0, 23, 0, true));
    EXPECT_TRUE(menu_.ReceivePeerChoice(0, 23, kPauseEntryQuit, true));
    EXPECT_EQ(RunUntilResult(), kPauseEntryQuit);
}

TEST(PauseMenuKindTest, TheContinueEntryIsWordedByContextAndSet) {
    struct Case {
        int32_t context;
        uint32_t kind;
        const char* key;
    };
    const Case cases[] = {
        {kContextLocalVersus, 1, "pause_common05"},     {kContextTournament, 1, "pause_tournament_continue"},
        {kContextStory, 11, "pause_common05_adv"},      {kContextLocalVersus, 11, "pause_common05_end"},
        {kContextLocalVersus, 43, "pause_common05_set"}, {kContextLocalVersus, 12, "pause_common05_set"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(GetPauseEntryTextKey(kPauseEntryContinue, c.context, GetPauseMenuKind(c.kind)), c.key) << c.kind;
    }
    EXPECT_STREQ(GetPauseEntryTextKey(kPauseEntrySaveReplay, 0, GetPauseMenuKind(11)), "pause_common04");
    EXPECT_EQ(GetPauseEntryTextKey(10, 0, GetPauseMenuKind(0)), nullptr);
    EXPECT_EQ(GetPauseEntryTextKey(99, 0, GetPauseMenuKind(0)), nullptr);
}

TEST(PauseMenuKindTest, LabelCropsFollowTheSetupWordAndTheLastGameOfASet) {
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntryQuit, 0, 0, GetPauseMenuKind(1), 0), 4);
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntryQuit, 1, 0, GetPauseMenuKind(1), 0), 21);
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntryContinue, 0, 0, GetPauseMenuKind(11), 0), 5);
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntryContinue, 0, kContextTeamBattle, GetPauseMenuKind(12), 4), 5);
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntryContinue, 0, kContextTeamBattle, GetPauseMenuKind(12), 0), 0);
    EXPECT_EQ(GetPauseEntryCrop(kPauseEntrySaveReplay, 0, 0, GetPauseMenuKind(11), 0), -1);
    // Every row lists its count of entries, countdowns only on result menus.
    for (uint32_t k = 0; k < kPauseMenuKindCount; ++k) {
        const PauseMenuKind& row = GetPauseMenuKind(k);
        ASSERT_GE(row.count, 2u) << k;
        for (uint32_t i = 0; i < row.count; ++i) EXPECT_NE(row.entries[i], 0u) << k;
        if (row.countdownSeconds != 0) {
            EXPECT_NE(row.resultStyle, 0) << k;
        }
    }
    EXPECT_EQ(&GetPauseMenuKind(99), &GetPauseMenuKind(0));
}

}  // namespace
}  // namespace Gumo

namespace Gumo {
namespace {

// The person's keys come through the services: the start press that paused is still held
// when the list opens and decides nothing; a fresh cursor press moves, Escape resumes.
TEST(PauseMenuKeysTest, TheKeysThatPausedDoNotResumeAndEscapeDoes) {
    HeldKeys keys;
    Main::Services::SetCurrent(&keys);
    PauseMenu menu;
    menu.OnPlayerPause(0, 27, false);  // continue, retry, rules, quit
    keys.held = PauseMenuInput::kStart;
    for (uint32_t i = 0; i < 3 * PauseMenu::kFirstInputFrame; ++i) menu.Step();
    EXPECT_EQ(menu.GetChosenEntry(), 0u) << "the held pause press resumed the match";
    keys.held = 0;
    menu.Step();
    keys.held = PauseMenuInput::kDown;
    menu.Step();
    keys.held = 0;
    menu.Step();
    EXPECT_EQ(menu.GetCursor(), 1);
    keys.escape = true;
    menu.Step();
    keys.escape = false;
    for (int i = 0; i < 10 && menu.GetResult() == 0; ++i) menu.Step();
    EXPECT_EQ(menu.GetResult(), kPauseEntryContinue);
    Main::Services::SetCurrent(nullptr);
}

// A pause stands the match's modes, players and fields still until the menu closes; the
// result menu, opened on a finished match, stops nothing.
TEST(PauseMenuKeysTest, APauseHoldsTheMatchTasksUntilItCloses) {
    struct Case {
        uint32_t kind;
        bool pauses;
    };
    for (const Case c : {Case{27, true}, Case{28, false}}) {
        const uint8_t before = TaskManager::GetPauseCount(0, 2);
        {
            PauseMenu menu;
            menu.OnPlayerPause(0, c.kind, false);
            menu.OnPlayerPause(0, c.kind, false);  // opened twice: still one hold
            EXPECT_EQ(TaskManager::GetPauseCount(0, 2), before + (c.pauses ? 1 : 0)) << c.kind;
            EXPECT_EQ(TaskManager::GetPauseCount(0, 7), before + (c.pauses ? 1 : 0)) << c.kind;
            EXPECT_EQ(TaskManager::GetPauseCount(0, 1), 0) << "the main task must go on to read the menu";
            menu.Close();
            EXPECT_EQ(TaskManager::GetPauseCount(0, 2), before) << c.kind;
            menu.OnPlayerPause(0, c.kind, false);
        }
        EXPECT_EQ(TaskManager::GetPauseCount(0, 2), before) << "a menu dropped while open lets go of its hold";
    }
}

// The menu's state machine takes only states of its own.
TEST(PauseMenuState, AStateOutsideTheMachineIsIgnored) {
    PauseMenu menu;
    menu.SetState(PauseMenu::kFinishForRebuild);
    EXPECT_EQ(menu.GetState(), PauseMenu::kFinishForRebuild);
    menu.SetState(PauseMenu::kFinishForRebuild + 1);
    EXPECT_EQ(menu.GetState(), PauseMenu::kFinishForRebuild);
    menu.SetState(PauseMenu::kIdle);
    EXPECT_EQ(menu.GetState(), PauseMenu::kIdle);
}

}  // namespace
}  // namespace Gumo
