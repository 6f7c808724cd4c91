// The screen's parts on their own: panels, grid, team selector and the shared helpers, each
// driven by the messages and inputs the other parts would send.
#include <gtest/gtest.h>

#include <utility>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/ui/characterselect/character_select_step_selector.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "src/ui/characterselect/ui_character_select_team.h"
#include "src/ui/outgameobject/trick_disp.h"
#include "tests/src/ui/characterselect/character_select_fixture.h"

namespace app::ui::test {
namespace {

namespace button = Input::button;

bool NothingUnlocked(uint32_t /*id*/) { return false; }
bool OnlyLowIdsUnlocked(uint32_t id) { return id < 4; }

class CharacterSelectPartsTest : public CharacterSelectFixture {
protected:
    void MakeContext() {
        context_.manager = game_;
        context_.input = &input_;
        context_.sound = &sound_;
        context_.playerCount = GetPlayerCount();
        for (uint32_t i = 0; i < context_.playerCount; ++i) context_.setups[i] = GetPlayerSetup(&i);
    }
    UICharacterSelectPlayer* AddPanel(uint32_t player, CharacterSelectRecord* record = nullptr) {
        auto* panel = static_cast<UICharacterSelectPlayer*>(UICharacterSelectPlayer::Create(&heap_));
        UICharacterSelectPlayer::Setup setup;
        setup.player = player;
        setup.setup = context_.setups[player];
        setup.record = record;
        setup.context = &context_;
        panel->SetSetup(setup);
        game_->AddGameObject(panel);
        return panel;
    }
    UICharacterSelectIcon* AddGrid() {
        auto* grid = static_cast<UICharacterSelectIcon*>(UICharacterSelectIcon::Create(&heap_));
        grid->SetContext(&context_);
        game_->AddGameObject(grid);
        return grid;
    }
    // One person on the grid of the characters `unlocked` lets through, started on the
    // character of its setup.
    UICharacterSelectIcon* StartOnePersonGrid(bool (*unlocked)(uint32_t), uint8_t character = 0) {
        SetMatch(0, 1, {false});
        const uint32_t zero = 0;
        GameState::PlayerSetup setup = *GetPlayerSetup(&zero);
        setup.characterId = character;
        SetPlayerSetup(&zero, &setup);
        MakeContext();
        context_.isCharacterUnlocked = unlocked;
        UICharacterSelectIcon* grid = AddGrid();
        Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
        Send(MsgCharacterSelectStartCharaSelect({0, character, 0}));
        return grid;
    }
    // The grid of these players in the character phase, player 0 choosing on character 0.
    UICharacterSelectIcon* OpenGrid(std::vector<bool> computers) {
        SetMatch(0, 1, std::move(computers));
        MakeContext();
        UICharacterSelectIcon* grid = AddGrid();
        Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
        Send(MsgCharacterSelectStartCharaSelect({0, 0, 0}));
        return grid;
    }
    template <typename T>
    void Send(T message) {
        SendToScreen(game_, message);
    }

    CharacterSelectContext context_;
};

// --- Panel ---------------------------------------------------------------------------------

TEST_F(CharacterSelectPartsTest, APanelTakesOnlyItsOwnPlayersMessagesAndCancelNamesItInTheSecondField) {
    SetMatch(0, 1, {false, false});
    MakeContext();
    UICharacterSelectPlayer* panel = AddPanel(1);
    Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
    Send(MsgCharacterSelectSelectChara({0, 9}));
    EXPECT_EQ(panel->GetCharacter(), 1) << "player 0's character is not panel 1's";
    Send(MsgCharacterSelectSelectChara({1, 9}));
    EXPECT_EQ(panel->GetCharacter(), 9);
    Send(MsgCharacterSelectDecideChara({1, 0}));
    EXPECT_NE(panel->GetDecidedSteps() & UICharacterSelectPlayer::kStepCharacter, 0);
    Send(MsgCharacterSelectCancelChara({1, 0}));
    EXPECT_NE(panel->GetDecidedSteps() & UICharacterSelectPlayer::kStepCharacter, 0) << "input 1, player 0";
    Send(MsgCharacterSelectCancelChara({0, 1}));
    EXPECT_EQ(panel->GetDecidedSteps() & UICharacterSelectPlayer::kStepCharacter, 0);
    EXPECT_EQ(panel->GetState(), UICharacterSelectPlayer::StateCharaSelect);
}

TEST_F(CharacterSelectPartsTest, VoiceChangeIsSetToTheValueByOneMessageAndToggledByTheOther) {
    SetMatch(0, 1, {false});
    MakeContext();
    CharacterSelectRecord record{};
    UICharacterSelectPlayer* panel = AddPanel(0, &record);
    Send(MsgCharacterSelectSetVoiceChange({0, 1}));
    Send(MsgCharacterSelectSetVoiceChange({0, 1}));
    EXPECT_TRUE(panel->IsVoiceChangeOn());
    EXPECT_EQ(record.flags & record_flag::kVoiceChange, record_flag::kVoiceChange);
    Send(MsgCharacterSelectVoiceChange({0}));
    EXPECT_FALSE(panel->IsVoiceChangeOn());
    Send(MsgCharacterSelectVoiceChange({0}));
    EXPECT_TRUE(panel->IsVoiceChangeOn());
    Send(MsgCharacterSelectSelectChara({0, 7}));
    EXPECT_FALSE(panel->IsVoiceChangeOn()) << "a new character starts without it";
    EXPECT_EQ(record.flags & record_flag::kVoiceChange, 0);
    EXPECT_EQ(record.character, 7);
}

// Turning a computer strong and back says so on the trick display when there is one.
TEST_F(CharacterSelectPartsTest, AComputersStrongToggleShowsItsTrickText) {
    SetMatch(0, 1, {false, true});
    MakeContext();
    UICharacterSelectPlayer* computer = AddPanel(1);
    Send(MsgCharacterSelectCommandComStrong({1}));
    EXPECT_TRUE(computer->IsStrong()) << "without a trick display the toggle still works";

    app::TrickDisp* trick = app::TrickDisp::Create(game_, &heap_);
    ASSERT_NE(trick, nullptr);
    Send(MsgCharacterSelectCommandComStrong({1}));
    EXPECT_FALSE(computer->IsStrong());
    EXPECT_EQ(trick->GetPendingCommand(), UICharacterSelectPlayer::kTrickStrongOff);
    Send(MsgCharacterSelectCommandComStrong({1}));
    EXPECT_EQ(trick->GetPendingCommand(), UICharacterSelectPlayer::kTrickStrongOn);
    app::TrickDisp::Destroy();
}

struct ControlStepCase {
    uint8_t start;
    uint8_t direction;
    uint8_t expected;
};
class ControlStepTest : public CharacterSelectPartsTest, public ::testing::WithParamInterface<ControlStepCase> {};

TEST_P(ControlStepTest, StepsWrapAtBothEnds) {
    SetMatch(0, 1, {false});
    const uint32_t zero = 0;
    GameState::PlayerSetup setup = *GetPlayerSetup(&zero);
    setup.teamVoice = static_cast<uint8_t>(0x80 | GetParam().start);
    SetPlayerSetup(&zero, &setup);
    MakeContext();
    UICharacterSelectPlayer* panel = AddPanel(0);
    Send(MsgCharacterSelectSelectControl({0, GetParam().direction}));
    EXPECT_EQ(panel->GetControlType(), GetParam().expected);
    EXPECT_EQ(panel->GetSetupCopy().teamVoice & 0x80, 0x80) << "bit 7 kept";
}
INSTANTIATE_TEST_SUITE_P(Table, ControlStepTest,
                         ::testing::Values(ControlStepCase{0, 0, 8}, ControlStepCase{8, 1, 0},
                                           ControlStepCase{3, 1, 4}, ControlStepCase{3, 0, 2}));

// In a kind without a style, a human at the first pad in play context 1 has only the
// character step: deciding it completes the panel.
TEST_F(CharacterSelectPartsTest, WithoutStyleOrControlStepsDecidingTheCharacterCompletes) {
    SetMatch(1, 2, {false, false});
    MakeContext();
    UICharacterSelectPlayer* panel = AddPanel(0);
    Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
    Send(MsgCharacterSelectDecideChara({0, 0}));
    EXPECT_EQ(panel->GetState(), UICharacterSelectPlayer::StateComplete);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectCompleteOnePlayer::kId), (std::vector<uint32_t>{0}));
    Frames(2);
    EXPECT_TRUE(panel->IsComplete());
}

// Whichever pad is the first active one keeps its player's control type; the other human
// chooses one.
TEST_F(CharacterSelectPartsTest, OnlyTheFirstActivePadsPlayerSkipsTheControlStep) {
    for (uint32_t firstPad : {0u, 1u}) {
        SetMatch(1, 2, {false, false});
        MakeContext();
        context_.firstActivePad = firstPad;
        UICharacterSelectPlayer* panels[] = {AddPanel(0), AddPanel(1)};
        for (uint32_t p = 0; p < 2; ++p) {
            const bool skipped = (panels[p]->GetDecidedSteps() & UICharacterSelectPlayer::kStepControl) != 0;
            EXPECT_EQ(skipped, p == firstPad) << "first pad " << firstPad << ", player " << p;
        }
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
    }
}

// A kind with a style and a second human in play context 1: character, then style, then
// control type, each started by its message and completed by the selector's decision.
TEST_F(CharacterSelectPartsTest, TheStepsRunCharacterThenStyleThenControl) {
    SetMatch(1, 1, {false, false});
    MakeContext();
    UICharacterSelectPlayer* panel = AddPanel(1);
    auto* style = static_cast<UICharacterSelectStyle*>(UICharacterSelectStyle::Create(&heap_));
    style->SetContext(&context_);
    game_->AddGameObject(style);
    auto* control = static_cast<UICharacterSelectControl*>(UICharacterSelectControl::Create(&heap_));
    control->SetContext(&context_);
    game_->AddGameObject(control);
    Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
    Send(MsgCharacterSelectDecideChara({1, 0}));
    Frames(2);
    ASSERT_EQ(log_->PlayersOf(MsgCharacterSelectStartStyleSelect::kId), (std::vector<uint32_t>{1}));
    EXPECT_TRUE(style->GetEntry(1).enabled) << "the second human's own input";
    Press(1, button::kLeft);
    const size_t before = log_->Of(MsgCharacterSelectSelectStyle::kId).size();
    Press(1, button::kRight);
    Press(1, button::kRight);
    EXPECT_EQ(log_->Of(MsgCharacterSelectSelectStyle::kId).size(), before + 1) << "the second press changes nothing";
    EXPECT_EQ(panel->GetStyle(), 1);
    Press(1, button::kDecide);
    ASSERT_EQ(log_->PlayersOf(MsgCharacterSelectStartControlSelect::kId), (std::vector<uint32_t>{1}));
    Press(1, button::kRight);
    Press(1, button::kRight);
    EXPECT_EQ(log_->Of(MsgCharacterSelectSelectControl::kId).size(), 2u) << "every press steps";
    Press(1, button::kDecide);
    Frames(2);
    EXPECT_TRUE(panel->IsComplete());
    EXPECT_EQ(panel->GetControlType(), 2);
}

// The pointer stands for the first input: it works the chooser of the panel that input
// serves and no other.
TEST_F(CharacterSelectPartsTest, APointerWorksTheChoosersOfTheFirstInputsPanelOnly) {
    SetMatch(1, 1, {false, false});
    MakeContext();
    auto* style = static_cast<UICharacterSelectStyle*>(UICharacterSelectStyle::Create(&heap_));
    style->SetContext(&context_);
    game_->AddGameObject(style);
    auto* control = static_cast<UICharacterSelectControl*>(UICharacterSelectControl::Create(&heap_));
    control->SetContext(&context_);
    game_->AddGameObject(control);
    constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
    constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
    const auto shape = &CharacterSelectStepSelector::PointerShape;

    Send(MsgCharacterSelectStartStyleSelect({0, 0}));
    style->OnPointer(kEntered, shape(1, UICharacterSelectStyle::kPartFourBlock));
    EXPECT_TRUE(log_->Of(MsgCharacterSelectSelectStyle::kId).empty()) << "panel 1 is not the first input's";
    style->OnPointer(kEntered, shape(0, UICharacterSelectStyle::kPartFourBlock));
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectSelectStyle::kId), std::vector<uint32_t>{0});
    style->OnPointer(kTapped, shape(0, UICharacterSelectStyle::kPartBlob));
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideStyle::kId).empty()) << "tapping the style not chosen";
    style->OnPointer(kTapped, shape(0, UICharacterSelectStyle::kPartFourBlock));
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideStyle::kId), std::vector<uint32_t>{0});
    EXPECT_FALSE(style->GetEntry(0).enabled);

    Send(MsgCharacterSelectStartControlSelect({0}));
    control->OnPointer(kEntered, shape(0, UICharacterSelectControl::kPartRight));
    EXPECT_TRUE(log_->Of(MsgCharacterSelectSelectControl::kId).empty()) << "only taps step the type";
    control->OnPointer(kTapped, shape(0, UICharacterSelectControl::kPartRight));
    control->OnPointer(kTapped, shape(0, UICharacterSelectControl::kPartLeft));
    const auto steps = log_->Of(MsgCharacterSelectSelectControl::kId);
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].second, 1u) << "right";
    EXPECT_EQ(steps[1].second, 0u) << "left";
    control->OnPointer(kTapped, shape(0, UICharacterSelectControl::kPartDecide));
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideControl::kId), std::vector<uint32_t>{0});
}

// --- Grid ----------------------------------------------------------------------------------

TEST_F(CharacterSelectPartsTest, ARandomSelectDecidesAtOneSecondAndNeverStopsOnALockedCharacter) {
    UICharacterSelectIcon* grid = StartOnePersonGrid(&OnlyLowIdsUnlocked);
    Press(0, button::kFaceLeft);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectStartRandomSelect::kId), (std::vector<uint32_t>{0}));
    // The frames after the one that started it add their time in the same float steps.
    uint32_t expected = 0;
    for (float total = 0.0f; total < UICharacterSelectIcon::kRandomSeconds; total += kFrameSeconds) ++expected;
    uint32_t steps = 3;
    while (log_->Of(MsgCharacterSelectDecideChara::kId).empty() && steps < 2 * expected) {
        EXPECT_LT(grid->GetCursorCharacter(0), 4) << "step " << steps;
        Frame();
        ++steps;
    }
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(log_->Of(MsgCharacterSelectDecideChara::kId).size(), 1u);
    EXPECT_LT(grid->GetCursorCharacter(0), 4);
}

// With nothing unlocked a random select has nothing to draw from: the cursor stays where it
// was instead of taking a pick out of an empty list.
TEST_F(CharacterSelectPartsTest, ARandomSelectOverNoUnlockedCharacterSkipsThePick) {
    // Away from cell 0, where a pick out of an empty list would land.
    UICharacterSelectIcon* grid = StartOnePersonGrid(&NothingUnlocked, 5);
    const int32_t cell = grid->GetCursorCell(0);
    ASSERT_EQ(cell, 10);
    Press(0, button::kFaceLeft);
    Frames(70);
    EXPECT_EQ(grid->GetCursorCell(0), cell);
    EXPECT_FALSE(grid->IsRandomRunning(0));
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideChara::kId).empty()) << "a locked character is never decided";
}

TEST_F(CharacterSelectPartsTest, TheCursorPassesOverCellsThatCannotBeChosen) {
    UICharacterSelectIcon* grid = StartOnePersonGrid(&OnlyLowIdsUnlocked);
    Press(0, button::kRight);
    EXPECT_EQ(grid->GetCursorCharacter(0), 3) << "cell 2 holds id 3, the next one open";
    Press(0, button::kRight);
    EXPECT_EQ(grid->GetCursorCharacter(0), 2);
    EXPECT_EQ(sound_.Count("se_sys05_cursor"), 2u);
}

TEST_F(CharacterSelectPartsTest, TheStartActionIsIgnoredWhereTheScreenDecidesOnItsOwn) {
    for (int32_t playContext : {1, 6, 0}) {
        log_->entries.clear();
        SetMatch(playContext, 1, {false});
        MakeContext();
        UICharacterSelectIcon* grid = AddGrid();
        Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
        Send(MsgCharacterSelectStartCharaSelect({0, 0, 0}));
        Press(0, button::kStart);
        EXPECT_EQ(log_->Of(MsgCharacterSelectDecideAllPlayer::kId).size(), playContext == 0 ? 1u : 0u)
            << "play context " << playContext;
        grid->Kill();
    }
}

TEST_F(CharacterSelectPartsTest, OnlineACancelWithNothingToTakeBackDoesNothing) {
    struct Offline final : CharacterSelectSession {
        bool IsLobbyOwner() const override { return true; }
        int32_t GetLobbyOwnerSlot() const override { return 0; }
        uint8_t* GetLocalSlot() override { return nullptr; }
        const uint8_t* GetPlayerSlot(uint32_t) const override { return nullptr; }
        void ResetLocalSlot() override {}
        bool Barrier(uint8_t) override { return false; }
        void NotifyTimeout() override {}
        int64_t GetClock() const override { return 0; }
    } session;
    SetMatch(1, 1, {false, false});
    MakeContext();
    context_.session = &session;
    AddGrid();
    Send(MsgCharacterSelectChangeState({kPhaseCharacters}));
    Send(MsgCharacterSelectStartCharaSelect({0, 0, 0}));
    Press(0, button::kCancel);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectForceFinish::kId).empty());
}

TEST_F(CharacterSelectPartsTest, APointerMovesTheFirstInputsCursorAndDecidesOnlyTheCellUnderIt) {
    UICharacterSelectIcon* grid = StartOnePersonGrid(&OnlyLowIdsUnlocked);
    constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
    constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
    grid->OnPointer(kEntered, 3);
    EXPECT_EQ(grid->GetCursorCell(0), 3);
    EXPECT_EQ(grid->GetCursorCharacter(0), 2) << "cell 3 holds id 2";
    EXPECT_EQ(sound_.Count("se_sys05_cursor"), 1u);
    grid->OnPointer(kEntered, 4);
    EXPECT_EQ(grid->GetCursorCell(0), 3) << "cell 4 holds a locked character";
    grid->OnPointer(kEntered, UICharacterSelectIcon::kCellCount);
    EXPECT_EQ(grid->GetCursorCell(0), 3) << "no such cell";
    grid->OnPointer(kTapped, 2);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideChara::kId).empty()) << "a cell other than the cursor's";
    grid->OnPointer(kTapped, 3);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideChara::kId), std::vector<uint32_t>{0});
    grid->OnPointer(kEntered, 2);
    EXPECT_EQ(grid->GetCursorCell(0), 3) << "a decided player's cursor stays";
}

// The pointer acts for the input the pads give the keyboard and mouse, and for nobody when
// every input is a pad.
TEST_F(CharacterSelectPartsTest, APointerMovesOnlyTheCursorOfTheKeyboardAndMouseInput) {
    UICharacterSelectIcon* grid = OpenGrid({false, false});
    Send(MsgCharacterSelectStartCharaSelect({1, 1, 0}));
    constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
    constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
    const int32_t start0 = grid->GetCursorCell(0);
    const int32_t start1 = grid->GetCursorCell(1);

    context_.keyboardMouseInput = -1;
    grid->OnPointer(kEntered, 3);
    grid->OnPointer(kTapped, static_cast<uint32_t>(start0));
    EXPECT_EQ(grid->GetCursorCell(0), start0);
    EXPECT_EQ(grid->GetCursorCell(1), start1);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideChara::kId).empty()) << "no input has the pointer";

    context_.keyboardMouseInput = 1;
    grid->OnPointer(kEntered, 3);
    EXPECT_EQ(grid->GetCursorCell(0), start0) << "player 0 plays on a pad";
    EXPECT_EQ(grid->GetCursorCell(1), 3);
    grid->OnPointer(kTapped, 3);
    EXPECT_EQ(log_->PlayersOf(MsgCharacterSelectDecideChara::kId), std::vector<uint32_t>{1});
}

// A decided player's cursor stays on its cell as the chosen mark until the player is taken
// back, and every mark goes when the team phase begins.
TEST_F(CharacterSelectPartsTest, TheChosenMarkStaysFromTheDecisionUntilCancelOrTheTeamPhase) {
    UICharacterSelectIcon* grid = OpenGrid({false, true});
    EXPECT_FALSE(grid->IsChosenMarkShown(0)) << "choosing";
    Send(MsgCharacterSelectCompleteOnePlayer({0}));
    EXPECT_TRUE(grid->IsChosenMarkShown(0)) << "decided";
    EXPECT_FALSE(grid->GetUser(0).hasCursor) << "the moving cursor is gone";
    EXPECT_TRUE(grid->GetUser(1).hasCursor) << "the input went on to the computer";
    EXPECT_FALSE(grid->IsChosenMarkShown(1));
    Press(0, button::kCancel);
    EXPECT_FALSE(grid->IsChosenMarkShown(0)) << "taken back";
    EXPECT_TRUE(grid->GetUser(0).hasCursor);

    Send(MsgCharacterSelectCompleteOnePlayer({0}));
    Send(MsgCharacterSelectCompleteOnePlayer({1}));
    EXPECT_TRUE(grid->IsChosenMarkShown(0) && grid->IsChosenMarkShown(1));
    Send(MsgCharacterSelectChangeState({kPhaseTeams}));
    EXPECT_FALSE(grid->IsChosenMarkShown(0) || grid->IsChosenMarkShown(1)) << "the team phase";
}

// --- Team selector -------------------------------------------------------------------------

class TeamSelectTest : public CharacterSelectPartsTest {
protected:
    UICharacterSelectTeam* OpenTeams(std::vector<bool> computers) {
        SetMatch(0, 1, computers);
        MakeContext();
        auto* team = static_cast<UICharacterSelectTeam*>(UICharacterSelectTeam::Create(&heap_));
        team->SetSetup(&context_, records_.data());
        game_->AddGameObject(team);
        Send(MsgCharacterSelectChangeState({kPhaseTeams}));
        Frames(3);
        return team;
    }
    std::array<CharacterSelectRecord, kMaxRecordPlayers> records_{};
};

TEST_F(TeamSelectTest, TheLastDecisionThatWouldPutEveryoneInOneTeamIsRefused) {
    UICharacterSelectTeam* team = OpenTeams({false, false, false});
    ASSERT_EQ(team->GetState(), UICharacterSelectTeam::StateTeamChoose);
    Press(0, button::kDecide);
    Press(1, button::kLeft);
    Press(1, button::kDecide);
    Press(2, button::kLeft);
    Press(2, button::kLeft);
    EXPECT_EQ(team->GetTeam(2), 1u);
    Press(2, button::kDecide);
    EXPECT_FALSE(team->IsDecided(2));
    EXPECT_EQ(sound_.Count("se_sys09_bubu"), 1u);
    Press(2, button::kLeft);
    Press(2, button::kDecide);
    EXPECT_TRUE(team->IsDecided(2));
    Frames(2);
    const auto finish = log_->Of(MsgCharacterSelectFinishTeamSelect::kId);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].first, 0x411u);
    EXPECT_EQ(records_[2].team, 4);
    EXPECT_EQ(records_[2].flags & record_flag::kTeamDecided, record_flag::kTeamDecided);
}

TEST_F(TeamSelectTest, StartWithEveryTeamEqualBuzzesAndPlayContextOneIgnoresIt) {
    UICharacterSelectTeam* team = OpenTeams({false, false, false});
    Press(1, button::kLeft);
    Press(2, button::kLeft);
    Press(2, button::kLeft);
    ASSERT_EQ(team->GetTeam(2), 1u);
    Press(0, button::kStart);
    EXPECT_EQ(sound_.Count("se_sys09_bubu"), 1u);
    Press(2, button::kRight);
    GameState::MatchSettings settings = *GetGameState();
    settings.playContext = 1;
    SetMatchSettings(&settings);
    Press(0, button::kStart);
    EXPECT_TRUE(log_->Of(MsgCharacterSelectDecideAllPlayer::kId).empty()) << "play context 1";
    settings.playContext = 0;
    SetMatchSettings(&settings);
    Press(0, button::kStart);
    EXPECT_EQ(log_->Of(MsgCharacterSelectDecideAllPlayer::kId).size(), 1u);
}

TEST_F(TeamSelectTest, TheFirstInputDecidesForTheComputersAndCancelWalksBack) {
    UICharacterSelectTeam* team = OpenTeams({false, true, true});
    Press(0, button::kDecide);
    EXPECT_TRUE(team->IsUserActive(1));
    EXPECT_EQ(team->GetUserOwner(1), 0);
    Press(0, button::kCancel);
    EXPECT_FALSE(team->IsDecided(0));
    EXPECT_TRUE(team->IsUserActive(0));
    EXPECT_FALSE(team->IsUserActive(1));
    EXPECT_EQ(records_[0].flags & record_flag::kTeamDecided, 0);
    Press(0, button::kCancel);
    const auto finish = log_->Of(MsgCharacterSelectFinishTeamSelect::kId);
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].second, 1u) << "cancelled";
}

TEST_F(TeamSelectTest, APointerMovesTheFirstInputsPlayerAndDecidesOnlyItsOwnTeam) {
    UICharacterSelectTeam* team = OpenTeams({false, true, true});
    constexpr uint32_t kEntered = rk::ui::UIPointerMessage::kEntered;
    constexpr uint32_t kTapped = rk::ui::UIPointerMessage::kTapped;
    team->OnPointer(kEntered, 3);
    EXPECT_EQ(team->GetTeam(0), 3u);
    EXPECT_EQ(records_[0].team, 3);
    for (uint32_t outside : {0u, 5u}) team->OnPointer(kEntered, outside);
    EXPECT_EQ(team->GetTeam(0), 3u) << "marks outside one to four name no team";
    team->OnPointer(kTapped, 2);
    EXPECT_FALSE(team->IsDecided(0)) << "another team's mark";
    team->OnPointer(kTapped, 3);
    EXPECT_TRUE(team->IsDecided(0));
    EXPECT_TRUE(team->IsUserActive(1)) << "the input goes on to the first computer";
    team->OnPointer(kEntered, 1);
    EXPECT_EQ(team->GetTeam(1), 1u);
}

TEST_F(TeamSelectTest, WithoutAKeyboardAndMouseInputThePointerMovesNobody) {
    UICharacterSelectTeam* team = OpenTeams({false, true, true});
    context_.keyboardMouseInput = -1;
    team->OnPointer(rk::ui::UIPointerMessage::kEntered, 3);
    team->OnPointer(rk::ui::UIPointerMessage::kTapped, 1);
    EXPECT_EQ(team->GetTeam(0), 1u);
    EXPECT_FALSE(team->IsDecided(0));
}

TEST_F(TeamSelectTest, APeersTeamOutsideOneToFourIsRefused) {
    UICharacterSelectTeam* team = OpenTeams({false, false, false});
    Send(MsgCharacterSelectSelectTeam({1, 0}));
    Send(MsgCharacterSelectSelectTeam({1, 9}));
    EXPECT_EQ(team->GetTeam(1), 2u);
    Send(MsgCharacterSelectSelectTeam({1, 4}));
    EXPECT_EQ(team->GetTeam(1), 4u);
}

// --- Helpers ---------------------------------------------------------------------------------

struct LabelCase {
    std::vector<bool> computers;
    uint32_t player;
    const char* label;
};
class PlayerNumberLabelTest : public CharacterSelectPartsTest, public ::testing::WithParamInterface<LabelCase> {};

TEST_P(PlayerNumberLabelTest, NamesThePlayerByItsRankAmongItsKind) {
    SetMatch(0, 1, GetParam().computers);
    char label[32];
    FormatPlayerNumberLabel(label, sizeof label, GetParam().player);
    EXPECT_STREQ(label, GetParam().label);
}
INSTANTIATE_TEST_SUITE_P(Table, PlayerNumberLabelTest,
                         ::testing::Values(LabelCase{{false, false, false}, 0, "player_num00"},
                                           LabelCase{{false, false, false}, 2, "player_num02"},
                                           LabelCase{{false, true}, 0, "player_num_sub00"},
                                           LabelCase{{false, true, true}, 2, "com_num01"},
                                           LabelCase{{true, false, true, false}, 3, "player_num01"},
                                           LabelCase{{true, false, true, false}, 2, "com_num01"}));

}  // namespace
}  // namespace app::ui::test
