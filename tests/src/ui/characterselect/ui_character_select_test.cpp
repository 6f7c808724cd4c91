#include "src/ui/characterselect/ui_character_select.h"

#include <gtest/gtest.h>

#include "platform/input/dik_key.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/save_blocks.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/system/task_ref.h"
#include "src/system/win/input_win.h"
#include "src/ui/characterselect/character_select_background.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "src/ui/outgameobject/loading_object.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "src/ui/mainmenu/ui_index.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace {

namespace button = Input::button;
constexpr int32_t kLocalVersus = 0;
constexpr int32_t kFixedTeams = 6;
constexpr int32_t kKindNoStyle = 0;

class UICharacterSelectTest : public CharacterSelectFixture {
protected:
    // One person and two computers decide their characters; three players go on to teams.
    void EnterTheTeamPhaseWithTwoComputers() {
        SetMatch(kLocalVersus, kKindNoStyle, {false, true, true});
        AddScreen();
        RunUntilSelecting();
        for (int i = 0; i < 3; ++i) Press(0, button::kDecide);
        Frames(3);
    }
};

// The road every local game with computers takes: the one input decides for player 0 and is
// then handed to the computers in turn; cancel takes the decisions back in the opposite order
// and, with nothing left, leaves the screen backwards.
TEST_F(UICharacterSelectTest, OneInputWalksTheComputersInOrderAndCancelWalksBackThenLeaves) {
    SetMatch(kFixedTeams, kKindNoStyle, {false, true, true, true});
    AddScreen();
    RunUntilSelecting();
    UICharacterSelectIcon* grid = screen_->GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->GetUser(0).active);
    EXPECT_FALSE(grid->GetUser(1).active) << "a computer waits until an input is handed to it";

    Press(0, button::kDecide);
    Press(0, button::kDecide);
    Press(0, button::kDecide);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideChara::kId), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(grid->GetUser(3).active);
    EXPECT_EQ(grid->GetUser(3).owner, 0) << "player 3 is driven by the first input";

    Press(0, button::kCancel);
    Press(0, button::kCancel);
    Press(0, button::kCancel);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectCancelChara::kId), (std::vector<uint32_t>{2, 1, 0}));
    for (const auto& cancel : log_->Of(MsgCharacterSelectCancelChara::kId)) EXPECT_EQ(cancel.first, 0u) << "input 0";
    EXPECT_TRUE(grid->GetUser(0).active);
    EXPECT_FALSE(grid->GetUser(3).active);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectForceFinish::kId).empty());

    Press(0, button::kCancel);
    EXPECT_EQ(log_->Of(MsgCharacterSelectForceFinish::kId).size(), 1u);
    EXPECT_NE(screen_->GetStateFlags() & UICharacterSelect::kFlagForceFinish, 0);
    for (int i = 0; i < 40 && screen_->GetState() != UICharacterSelect::StateExit; ++i) Frame();
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateExit);
    EXPECT_EQ(GetPlayerSetup(std::array<uint32_t, 1>{1}.data())->characterId, 1) << "a force finish writes nothing";
}

// Deciding all four in a fixed-teams game writes every choice and gives player i team i + 1;
// the screen then leaves forwards without a team phase.
TEST_F(UICharacterSelectTest, FinishingEveryPanelWritesTheSetupsAndLeavesForTheSettings) {
    SetMatch(kFixedTeams, kKindNoStyle, {false, true, true, true});
    AddScreen();
    RunUntilSelecting();
    Press(0, button::kRight);
    for (int i = 0; i < 4; ++i) Press(0, button::kDecide);
    for (int i = 0; i < 40 && screen_->GetState() != UICharacterSelect::StateExit; ++i) Frame();
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateExit);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectChangeState::kId).size() == 1) << "no team phase";
    const uint32_t zero = 0;
    EXPECT_EQ(GetPlayerSetup(&zero)->characterId, UICharacterSelectIcon::kCells[1]) << "the cell right of player 0's";
    for (uint32_t i = 0; i < 4; ++i) {
        const GameState::PlayerSetup& setup = *GetPlayerSetup(&i);
        EXPECT_EQ((setup.control & kTeamMask) >> kTeamShift, i + 1) << "player " << i;
        EXPECT_EQ(setup.control & 0x7, 0x2) << "status bits 0 and 2 cleared, bit 1 set";
    }
    EXPECT_EQ(sound_.voices.size(), 4u) << "each panel's decision voice";
}

// A screen that comes in from white (back from a match) shows the loading indicator until it
// loops and closes it when the set-up is done; from black it goes straight to the set-up.
TEST_F(UICharacterSelectTest, ComingInFromWhiteShowsTheLoadingIndicatorFirst) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    ScreenFade::SetBrightness(0, ScreenFade::kWhite);
    AddScreen();
    Frames(2);
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateLoading);
    LoadingObject* loading = screen_->GetLoading();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsShown());
    Frame();
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateSetup);
    ScreenFade::SetBrightness(0, 0.0f);
    Frame();
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
    loading->Update(rk::game::StepTiming{kFrameSeconds}, 0);
    EXPECT_FALSE(loading->IsShown()) << "closed once the set-up is done";
}

TEST_F(UICharacterSelectTest, ComingInFromBlackShowsNoLoadingIndicator) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    ScreenFade::SetBrightness(0, ScreenFade::kBlack);
    AddScreen();
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_NE(screen_->GetState(), UICharacterSelect::StateLoading);
    }
    EXPECT_EQ(screen_->GetLoading(), nullptr);
}

// The grid takes pointer clicks: the input layer's mouse step runs once the screen is up.
TEST_F(UICharacterSelectTest, TheScreenTurnsTheMouseStepOn) {
    Input::PlayerRecord players[1] = {};
    Input::PointerRecord pointers[1] = {};
    Input::InputPf input(players, 1, pointers, 1);
    ASSERT_FALSE(input.IsGameMouseEnabled());
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    AddScreen();
    EXPECT_TRUE(input.IsGameMouseEnabled());
}

// The start action decides the pressing player and every computer at once.
TEST_F(UICharacterSelectTest, TheStartActionDecidesThePlayerAndEveryComputer) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, true, true});
    AddScreen();
    RunUntilSelecting();
    Press(0, button::kStart);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideAllPlayer::kId), (std::vector<uint32_t>{0}));
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideAll::kId), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_TRUE(screen_->GetGrid()->IsLocked());
    Frames(3);
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateTeamSelect);
}

// A decision voice still playing holds the whole screen in the character phase.
TEST_F(UICharacterSelectTest, APlayingDecisionVoiceHoldsThePhase) {
    SetMatch(kFixedTeams, kKindNoStyle, {false, true, true});
    sound_.busySlot = 2;
    AddScreen();
    RunUntilSelecting();
    for (int i = 0; i < 3; ++i) Press(0, button::kDecide);
    Frames(10);
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
    sound_.busySlot = 0xFFFFFFFFu;
    Frames(2);
    EXPECT_NE(screen_->GetState(), UICharacterSelect::StateSelect);
}

// Three players outside the fixed-teams and eight-player contexts go on to the team phase,
// and the teams they finish with reach the status words.
TEST_F(UICharacterSelectTest, ThreePlayersGoOnToTheTeamPhaseAndItsTeamsAreWritten) {
    EnterTheTeamPhaseWithTwoComputers();
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateTeamSelect);
    EXPECT_EQ(screen_->GetOnlinePhase(), kPhaseTeams);
    // Player 0 keeps team 1, player 1 moves to team 1 too, player 2 keeps team 3.
    Press(0, button::kDecide);
    Press(0, button::kLeft);
    Press(0, button::kDecide);
    Press(0, button::kDecide);
    Frames(3);
    const auto finish = log_->Of(MsgCharacterSelectFinishTeamSelect::kId);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].first, 0x311u);
    for (uint32_t i = 0; i < 3; ++i) {
        const uint32_t expected[] = {1, 1, 3};
        EXPECT_EQ((GetPlayerSetup(&i)->control & kTeamMask) >> kTeamShift, expected[i]);
    }
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateOut);
}

// Backing out of the team phase with nothing decided returns to the character phase.
TEST_F(UICharacterSelectTest, BackingOutOfTheTeamPhaseReturnsToTheCharacters) {
    EnterTheTeamPhaseWithTwoComputers();
    ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateTeamSelect);
    Press(0, button::kCancel);
    EXPECT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
    EXPECT_TRUE(screen_->GetGrid()->GetUser(0).active) << "player 0 chooses again";
    EXPECT_FALSE(screen_->GetPanel(0)->IsFinished());
}

// A team that cannot be one (0, 5, or one whose high bits would spill into the style and
// voice bits) never reaches a status word; teams one to four land in bits 10 to 13 only.
TEST_F(UICharacterSelectTest, FinishedTeamsAreMaskedAndTeamsOutsideOneToFourRefused) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, true, true, true});
    const uint32_t two = 2;
    GameState::PlayerSetup setup = *GetPlayerSetup(&two);
    setup.control = static_cast<uint16_t>(setup.control | (2u << kTeamShift));
    SetPlayerSetup(&two, &setup);
    AddScreen();
    RunUntilSelecting();
    MsgCharacterSelectFinishTeamSelect finish({{4, 0x10003u, 0, 5}, 0});
    screen_->DispatchMessage(finish);
    const uint32_t players[] = {0, 1, 2, 3};
    EXPECT_EQ((GetPlayerSetup(&players[0])->control & kTeamMask) >> kTeamShift, 4u);
    EXPECT_EQ((GetPlayerSetup(&players[1])->control & kTeamMask) >> kTeamShift, 0u) << "0x10003 refused";
    EXPECT_EQ(GetPlayerSetup(&players[1])->control & ~kTeamMask, (2u << 3)) << "nothing spilled";
    EXPECT_EQ((GetPlayerSetup(&players[2])->control & kTeamMask) >> kTeamShift, 2u) << "team 0 leaves it";
    EXPECT_EQ((GetPlayerSetup(&players[3])->control & kTeamMask) >> kTeamShift, 0u) << "team 5 refused";
}

struct LayoutCase {
    uint32_t players;
    int32_t playContext;
    uint32_t layout;
};
class PanelLayoutTest : public CharacterSelectFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PanelLayoutTest, LayoutFollowsThePlayerCount) {
    const LayoutCase& c = GetParam();
    SetMatch(c.playContext, kKindNoStyle, std::vector<bool>(c.players, false));
    if (c.playContext == 4) {
        GameState::GameSetting8P eight = *GetGameSetting8P();
        eight.playerCount = static_cast<uint8_t>(c.players);
        eight.computerCount = 0;
        SetGameSetting8P(&eight);
    }
    AddScreen();
    EXPECT_EQ(screen_->GetPanelLayout(), c.layout);
}
INSTANTIATE_TEST_SUITE_P(Table, PanelLayoutTest,
                         ::testing::Values(LayoutCase{1, 0, 0}, LayoutCase{2, 0, 1}, LayoutCase{3, 0, 2},
                                           LayoutCase{4, 0, 2}, LayoutCase{5, 4, 3}, LayoutCase{2, 4, 3}));

// One player: the information area follows player 0's cursor.
TEST_F(UICharacterSelectTest, TheOnePlayerInformationAreaFollowsTheCursor) {
    SetMatch(kLocalVersus, kKindNoStyle, {false});
    AddScreen();
    RunUntilSelecting();
    Press(0, button::kRight);
    EXPECT_EQ(screen_->GetInfoCharacter(), UICharacterSelectIcon::kCells[1]);
}

struct FooterCase {
    uint32_t mask;
    int32_t label;
};
class FooterLabelTest : public ::testing::TestWithParam<FooterCase> {};

TEST_P(FooterLabelTest, MaskGivesItsLabel) {
    EXPECT_EQ(UICharacterSelect::FooterLabelOfMask(GetParam().mask), GetParam().label);
}
INSTANTIATE_TEST_SUITE_P(Table, FooterLabelTest,
                         ::testing::Values(FooterCase{2, 6}, FooterCase{3, 0}, FooterCase{7, 13}, FooterCase{33, 16},
                                           FooterCase{35, 8}, FooterCase{39, 9}, FooterCase{41, 15},
                                           FooterCase{43, 7}, FooterCase{47, 4}, FooterCase{1, -1},
                                           FooterCase{0, -1}));

// With one human and computers the footer follows the leading (first unfinished) panel: while
// choosing it offers decide, back, players and start.
TEST_F(UICharacterSelectTest, TheFooterFollowsTheLeadingPanel) {
    SetMatch(kFixedTeams, kKindNoStyle, {false, true});
    AddScreen();
    RunUntilSelecting();
    EXPECT_EQ(screen_->GetFooterMask(), 0x27u);
    EXPECT_EQ(screen_->GetFooterLabel(), 9);
}


// --- Stage background --------------------------------------------------------------------------

constexpr int32_t kKindWithRecord = 1;

GameKindSelection& SelectionOf(int32_t gameKind) {
    return GetPrimarySaveMain()->selections[GameKindSelectionIndex(gameKind)];
}


// --- Screen header -----------------------------------------------------------------------------

struct HeaderCase {
    uint32_t gameKind;
    int32_t playContext;
    bool internetMode;
    uint32_t subIndex;
    uint32_t style;
};
class HeaderLinesTest : public ::testing::TestWithParam<HeaderCase> {};

// The sub line names the game kind (none for a kind without one, whose style is then unused);
// the style tells a local game from a together game on this machine and from an internet one.
TEST_P(HeaderLinesTest, KindAndContextGiveTheSubLineAndStyle) {
    const HeaderCase& c = GetParam();
    const UICharacterSelect::HeaderLines lines = UICharacterSelect::HeaderLinesOf(c.gameKind, c.playContext, c.internetMode);
    EXPECT_EQ(lines.subIndex, c.subIndex);
    EXPECT_EQ(lines.style, c.style);
}
INSTANTIATE_TEST_SUITE_P(Table, HeaderLinesTest,
                         ::testing::Values(HeaderCase{0, 0, false, 8, 0}, HeaderCase{3, 5, true, 2, 0},
                                           HeaderCase{5, 2, false, 0, 0}, HeaderCase{8, 1, true, 1, 1},
                                           HeaderCase{10, 4, false, 7, 2}, HeaderCase{14, 6, false, 11, 2},
                                           HeaderCase{12, 3, false, 9, 4}, HeaderCase{13, -1, true, 10, 4},
                                           HeaderCase{6, 0, false, 24, 4}, HeaderCase{15, 0, false, 24, 4},
                                           HeaderCase{0xFFFFFFFFu, 1, true, 24, 4}));

// The header is made with the screen's objects, names character select and goes with the screen.
TEST_F(UICharacterSelectTest, TheHeaderNamesTheScreenAndGoesWithIt) {
    SetMatch(kLocalVersus, kKindWithRecord, {false, true});
    AddScreen();
    EXPECT_EQ(screen_->GetHeader(), nullptr) << "made in set-up, with the other objects";
    RunUntilSelecting();
    UIIndex* header = screen_->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetMainIndex(), 7u);
    EXPECT_EQ(header->GetSubIndex(), 3u);
    EXPECT_EQ(header->GetKind(), 0u);
    const rk::game::GameObjectHandle held(header);

    screen_->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(held.Get(), nullptr) << "the header is a child of the screen";
}

// The stage behind the screen is made with the screen's objects, shows the stage the game
// kind's settings record names, and goes when the screen goes.
TEST_F(UICharacterSelectTest, TheStageBackgroundComesAndGoesWithTheScreen) {
    SetMatch(kLocalVersus, kKindWithRecord, {false, true});
    GameKindSelection& record = SelectionOf(kKindWithRecord);
    record.defaultStage = 10;
    record.stageChoice = 0;
    record.chosenStage = 7;
    AddScreen();
    EXPECT_EQ(screen_->GetStage(), 10);
    EXPECT_EQ(record.chosenStage, GameKindSelection::kNone) << "the last random pick is forgotten";
    EXPECT_TRUE(screen_->HoldsMenuBackground());
    EXPECT_EQ(screen_->GetStageBackground(), nullptr) << "made in set-up, with the other objects";
    RunUntilSelecting();
    Gumo::P2P::PreGameSettingBg* background = screen_->GetStageBackground();
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->GetBackgroundId(), 10);
    TaskRef held(background);

    screen_->Kill();
    game_->RemoveKilledObjects();
    EXPECT_TRUE(held.IsEmpty()) << "the background task is killed with the screen";
}

struct StageCase {
    int32_t gameKind;
    uint16_t recordStage;
    int32_t expected;
};
class StageChoiceTest : public UICharacterSelectTest, public ::testing::WithParamInterface<StageCase> {};

// A stage the background list holds is taken; anything else gives the game kind's own stage.
TEST_P(StageChoiceTest, TheScreenShowsTheRecordsStageOrTheGameKinds) {
    const StageCase& c = GetParam();
    SetMatch(kLocalVersus, c.gameKind, {false, true});
    SelectionOf(c.gameKind).defaultStage = c.recordStage;
    SelectionOf(c.gameKind).stageChoice = 0;
    AddScreen();
    EXPECT_EQ(screen_->GetStage(), c.expected);
}
INSTANTIATE_TEST_SUITE_P(Table, StageChoiceTest,
                         ::testing::Values(StageCase{kKindWithRecord, 10, 10}, StageCase{kKindWithRecord, 4, 4},
                                           StageCase{kKindWithRecord, 200, Gumo::P2P::GameKindToIndexA(kKindWithRecord)},
                                           StageCase{kKindWithRecord, 2, Gumo::P2P::GameKindToIndexA(kKindWithRecord)},
                                           StageCase{3, 11, 11}));

// Only the ids of the stage table have a background; any other is refused and starts nothing.
TEST_F(UICharacterSelectTest, AStageOutsideTheTableStartsNoBackground) {
    SetMatch(kLocalVersus, kKindNoStyle, {false});
    AddScreen();
    struct Case {
        int32_t stage;
        bool started;
    };
    for (const Case& c : {Case{-1, false}, Case{Gumo::P2P::kStageIdCount, false}, Case{255, false},
                          Case{Gumo::P2P::kFirstStage, true}, Case{Gumo::P2P::kLastStage, true}}) {
        Gumo::P2P::PreGameSettingBg* background = StartCharacterSelectBackground(screen_, c.stage);
        EXPECT_EQ(background != nullptr, c.started) << c.stage;
        if (background != nullptr) TaskBase::Kill(background);
    }
}

// --- Pointer ------------------------------------------------------------------------------------

struct PadMapCase {
    bool (*map)(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex);
    int32_t keyboardMouseInput;
};

bool SecondInputHasTheKeyboard(uint32_t player, uint32_t /*padCount*/, uint32_t* pad, int32_t* subIndex) {
    *pad = player;
    *subIndex = player == 1 ? 2 : 1;
    return player == 1;
}
bool NoInputHasTheKeyboard(uint32_t player, uint32_t /*padCount*/, uint32_t* pad, int32_t* subIndex) {
    *pad = player;
    *subIndex = 1;
    return false;
}

class PadMapTest : public UICharacterSelectTest, public ::testing::WithParamInterface<PadMapCase> {};

// The pointer belongs to the input the pads give the keyboard and mouse; with the input layer
// alone that is the first, and when every input is a pad nobody takes the pointer.
TEST_P(PadMapTest, TheKeyboardAndMouseInputComesFromThePadMapping) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, false});
    screen_ = static_cast<UICharacterSelect*>(UICharacterSelect::Create(&heap_));
    screen_->SetInput(&input_);
    screen_->SetSound(&sound_);
    screen_->SetPadMapping(GetParam().map);
    game_->AddGameObject(screen_);
    EXPECT_EQ(screen_->GetContext().keyboardMouseInput, GetParam().keyboardMouseInput);
}
INSTANTIATE_TEST_SUITE_P(Table, PadMapTest,
                         ::testing::Values(PadMapCase{nullptr, 0}, PadMapCase{&SecondInputHasTheKeyboard, 1},
                                           PadMapCase{&NoInputHasTheKeyboard, -1}));


// --- Commands ----------------------------------------------------------------------------------

// The keyboard key down in the frame the test runs, as the input layer would report it.
uint32_t g_keyDown = 0;
bool IsTestKeyDown(uint32_t key) { return key != 0 && key == g_keyDown; }

struct ComStrongKeyCase {
    const char* name;
    uint32_t decidesFirst;  // the person's decisions before the key: one hands the cursor on
    uint32_t key;
    uint32_t presses;
    bool (*map)(uint32_t player, uint32_t padCount, uint32_t* pad, int32_t* subIndex);
    int32_t shown;  // the command the message display shows, or none
    bool strong;
};

class ComStrongKeyTest : public UICharacterSelectTest, public ::testing::WithParamInterface<ComStrongKeyCase> {
protected:
    void TearDown() override {
        g_keyDown = 0;
        TrickDisp::Destroy();
        UICharacterSelectTest::TearDown();
    }
    void PressKey(uint32_t key) {
        g_keyDown = key;
        Frame();
        g_keyDown = 0;
        Frames(3);
    }
};

// F2 on the keyboard's input, while its cursor chooses for a computer, turns that computer
// strong and back, and the command message says which.
TEST_P(ComStrongKeyTest, TheKeyTogglesTheComputerUnderTheCursorAndShowsItsText) {
    const ComStrongKeyCase& c = GetParam();
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    screen_ = static_cast<UICharacterSelect*>(UICharacterSelect::Create(&heap_));
    screen_->SetInput(&input_);
    screen_->SetSound(&sound_);
    screen_->SetPackageLoader(&packages_);
    screen_->SetKeyQuery(&IsTestKeyDown);
    screen_->SetPadMapping(c.map);
    game_->AddGameObject(screen_);
    TrickDisp* display = TrickDisp::Create(game_, &heap_);
    ASSERT_NE(display, nullptr);
    RunUntilSelecting();
    for (uint32_t i = 0; i < c.decidesFirst; ++i) Press(0, button::kDecide);
    for (uint32_t i = 0; i < c.presses; ++i) PressKey(c.key);
    EXPECT_EQ(display->GetPendingCommand(), c.shown);
    EXPECT_EQ(screen_->GetPanel(1)->IsStrong(), c.strong);
    EXPECT_EQ(sound_.Count("se107"), c.shown == TrickDisp::kNoCommand ? 0u : c.presses);
}
INSTANTIATE_TEST_SUITE_P(
    Table, ComStrongKeyTest,
    ::testing::Values(
        ComStrongKeyCase{"OnTheComputerStrong", 1, platform::input::dik::kF2, 1, nullptr, 8, true},
        ComStrongKeyCase{"AgainBack", 1, platform::input::dik::kF2, 2, nullptr, 11, false},
        ComStrongKeyCase{"OnThePersonNothing", 0, platform::input::dik::kF2, 1, nullptr, TrickDisp::kNoCommand, false},
        ComStrongKeyCase{"AnotherKeyNothing", 1, platform::input::dik::kF3, 1, nullptr, TrickDisp::kNoCommand, false},
        ComStrongKeyCase{"PadsOnlyNothing", 1, platform::input::dik::kF2, 1, &NoInputHasTheKeyboard,
                         TrickDisp::kNoCommand, false}),
    [](const ::testing::TestParamInfo<ComStrongKeyCase>& info) { return std::string(info.param.name); });

// Deciding a computer's character with the left shoulder held makes it the strongest and
// says so.
TEST_F(UICharacterSelectTest, DecidingAComputerWithTheShoulderHeldShowsTheStrongestText) {
    SetMatch(kLocalVersus, kKindNoStyle, {false, true});
    AddScreen();
    TrickDisp* display = TrickDisp::Create(game_, &heap_);
    ASSERT_NE(display, nullptr);
    RunUntilSelecting();
    input_.hold[0] = button::kLeftShoulder;
    Press(0, button::kDecide);
    EXPECT_EQ(display->GetPendingCommand(), TrickDisp::kNoCommand) << "the person is no computer";
    Press(0, button::kDecide);
    EXPECT_TRUE(screen_->GetPanel(1)->IsStrong());
    EXPECT_EQ(display->GetPendingCommand(), UICharacterSelectPlayer::kTrickStrongest);
    EXPECT_EQ(sound_.Count("se107"), 1u);
    TrickDisp::Destroy();
}

}  // namespace
}  // namespace app::ui::test
