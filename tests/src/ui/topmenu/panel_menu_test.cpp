#include "src/ui/topmenu/panel_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/popup/obj_hint.h"
#include "src/ui/popup/obj_popup_multi_device.h"
#include "src/ui/popup/person_com_dialog.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgame_context.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/popup/script_input.h"

namespace app::ui {
namespace panel_menu_test {

namespace rules = panel_menu;
using State = PanelMenu::State;
constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
constexpr int kFadeFrames = 16;

struct RangeCase {
    uint32_t total;
    uint32_t localPlayers;
    uint32_t minimum;
    uint32_t maximum;
};
class TournamentRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(TournamentRangeTest, ComputersFillTheBracket) {
    const rules::Range range = rules::TournamentComputerRange(GetParam().total, GetParam().localPlayers);
    EXPECT_EQ(range.minimum, GetParam().minimum);
    EXPECT_EQ(range.maximum, GetParam().maximum);
}

INSTANTIATE_TEST_SUITE_P(Table, TournamentRangeTest,
                         ::testing::Values(RangeCase{3, 1, 2, 2}, RangeCase{8, 1, 7, 7}, RangeCase{3, 2, 0, 1},
                                           RangeCase{8, 4, 0, 6}, RangeCase{0, 1, 0, 0}));

uint32_t g_localPlayers = 1;
uint32_t LocalPlayers() { return g_localPlayers; }

// The scenes the program shows beyond the menus: character select, the settings and the
// match scenes of its versus matches. The others are least scenes until they are built.
constexpr uint32_t kProgramScenes[] = {8, 12, 16, 32, 34, 35};
constexpr uint32_t kEndlessScene = 7;
constexpr uint32_t kGroupEndlessScene = 33;
constexpr uint32_t kTeamSelectScene = 9;
constexpr uint32_t kTournamentTeamSelectScene = 10;
constexpr uint32_t kTournamentScene = 37;

class PanelMenuTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        g_localPlayers = 1;
        for (uint32_t scene : kProgramScenes) MarkReady(scene);
        sequence_ = new MainMenuSeq(nullptr, nullptr, 1);
        sequence_->Update();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        for (uint32_t scene = 0; scene < SceneSequence::kSceneCount; ++scene) (void)SceneSequence::SetScenePlayed(scene, false);
        TaskBase::Kill(sequence_);
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }
    template <typename Menu>
    Menu* Make(uint8_t first, uint8_t panel) {
        auto* menu = static_cast<Menu*>(Menu::Create(&heap_));
        if constexpr (std::is_same_v<Menu, ObjTokotonMenu>) {
            menu->StoreSetupQword(first | (uint64_t{panel} << ObjTokotonMenu::kPanelShift));
        } else {
            menu->StoreSetupU16(static_cast<uint16_t>(first | (panel << 8)));
        }
        menu->SetEnvironment(MenuEnvironment{&LocalPlayers, nullptr});
        game_->AddGameObject(menu);
        menu->Step(0);
        EXPECT_EQ(menu->GetState(), State::kSelection);
        return menu;
    }
    // A scene the program will show once it is built.
    static void MarkReady(uint32_t scene) { ASSERT_TRUE(SceneSequence::SetScenePlayed(scene, true)); }
    static void Steps(PanelMenu* menu, int count) {
        for (int i = 0; i < count; ++i) menu->Step(0);
    }
    // The least screen the sequence started with closes first; the request is made the
    // frame after.
    uint32_t RequestedScreen() {
        sequence_->Update();
        sequence_->Update();
        return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    }

    // The solo menu's count dialog (without its layout its animations end at once): one
    // frame per press, then frames until it has closed, then the menu's frame.
    void AnswerCountDialog(PanelMenu* menu, std::initializer_list<uint32_t> presses) {
        PersonComDialog* dialog = menu->GetCountDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->SetInput(&dialogInput_);
        for (int i = 0; i < 3 && dialog->GetState() != PersonComDialog::kStateInput; ++i) DialogFrame(dialog);
        ASSERT_EQ(dialog->GetState(), PersonComDialog::kStateInput);
        for (uint32_t press : presses) {
            dialogInput_.Press(press);
            DialogFrame(dialog);
            dialogInput_.Release();
        }
        for (int i = 0; i < 5 && dialog->IsSelecting(); ++i) DialogFrame(dialog);
        EXPECT_FALSE(dialog->IsSelecting());
        menu->Step(0);
    }
    // The versus match's device window (without its layout it opens and closes at once):
    // the presses, then the menu's frame that reads the answer.
    static void AnswerDevicePopup(PanelMenu* menu, std::initializer_list<uint32_t> presses) {
        ObjPopupMultiDevice* popup = menu->GetDevicePopup();
        ASSERT_NE(popup, nullptr);
        popup->Step(0);
        ASSERT_EQ(popup->GetState(), ObjPopupMultiDevice::State::kInput);
        for (uint32_t press : presses) popup->Step(press);
        popup->Step(0);
        EXPECT_EQ(popup->GetState(), ObjPopupMultiDevice::State::kFinished);
        menu->Step(0);
        EXPECT_TRUE(popup->IsKilled());
        EXPECT_EQ(menu->GetDevicePopup(), nullptr);
    }
    static void DialogFrame(PersonComDialog* dialog) { dialog->Update(rk::game::StepTiming{1.0f / 60.0f}, 1); }

    MainMenuSeq* sequence_ = nullptr;
    test::ScriptInput dialogInput_;
};

struct WalkCase {
    uint8_t start;
    uint32_t slot;
    uint8_t expected;
};
class SoloNeighbourTest : public PanelMenuTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(SoloNeighbourTest, RowsWrapAndTheLowerRowMapsUp) {
    auto* menu = Make<ObjHitorideMenu>(0, GetParam().start);
    menu->Step(Slot(GetParam().slot));
    EXPECT_EQ(menu->GetCurrentPanel(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SoloNeighbourTest,
                         ::testing::Values(WalkCase{0, menu_action::kLeft, 2}, WalkCase{2, menu_action::kRight, 0},
                                           WalkCase{3, menu_action::kLeft, 6}, WalkCase{6, menu_action::kRight, 3},
                                           WalkCase{5, menu_action::kUp, 1}, WalkCase{6, menu_action::kDown, 2},
                                           WalkCase{2, menu_action::kUp, 6}));

TEST_F(PanelMenuTest, TheSkillBattlePanelStartsAtOnceAgainstOneComputer) {
    MarkReady(kTeamSelectScene);
    auto* menu = Make<ObjHitorideMenu>(0, rules::kSkillBattlePanel);
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.gameKind, 5);
    EXPECT_EQ(state.matchSettings.playerCount, 2);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 9u);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 8u);
    EXPECT_EQ(MenuSelectionState::GetMode(), 1u);
}

// The hint key, or the footer's hint button, opens the window of the rule under the cursor
// in the menu's colour; decide or back answers it and the panels take keys again.
struct HintCase {
    const char* menu;
    uint8_t origin;  // the endless menu's
    uint8_t panel;
    bool byFooter;
    uint32_t colour;
    uint32_t hintIndex;
};
class PanelHintTest : public PanelMenuTest, public ::testing::WithParamInterface<HintCase> {
protected:
    PanelMenu* MakeMenu(const HintCase& c) {
        const std::string menu = c.menu;
        if (menu == "solo") return Make<ObjHitorideMenu>(0, c.panel);
        if (menu == "together") return Make<ObjMinnadeMenu>(0, c.panel);
        return Make<ObjTokotonMenu>(c.origin, c.panel);
    }
};

TEST_P(PanelHintTest, TheHintKeyShowsTheRulesWindowUntilItIsAnswered) {
    const HintCase& c = GetParam();
    PanelMenu* menu = MakeMenu(c);
    if (c.byFooter) {
        EXPECT_TRUE(menu->OnFooterTouch(11));
        menu->Step(0);
    } else {
        menu->Step(Slot(menu_action::kHint));
    }
    ASSERT_EQ(menu->GetState(), State::kHint);
    ObjHint* hint = menu->GetHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->GetColorIndex(), c.colour);
    EXPECT_EQ(hint->GetHintIndex(), c.hintIndex);
    // Directions do not reach the panels under the window.
    menu->Step(Slot(menu_action::kRight));
    EXPECT_EQ(menu->GetState(), State::kHint);
    EXPECT_EQ(menu->GetCurrentPanel(), c.panel);
    menu->Step(Slot(c.byFooter ? menu_action::kBack : menu_action::kAdvance));
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_TRUE(hint->IsPressed());
    EXPECT_EQ(menu->GetHint(), nullptr);
    EXPECT_EQ(menu->GetCurrentPanel(), c.panel);
    // The answer is not taken again as the panels' decide or back.
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kSelection);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelHintTest,
                         ::testing::Values(HintCase{"solo", 0, 3, false, 1, 5}, HintCase{"solo", 0, 1, true, 1, 0},
                                           HintCase{"together", 0, 4, false, 2, 1},
                                           HintCase{"endless", 0, 0, false, 1, 8},
                                           HintCase{"endless", 1, 5, true, 2, 11},
                                           HintCase{"endless", 2, 2, false, 4, 7}));

TEST_F(PanelMenuTest, TheHintKeyDoesNothingOnTheEndlessPanel) {
    auto* menu = Make<ObjHitorideMenu>(0, rules::kEndlessPanel);
    menu->Step(Slot(menu_action::kHint));
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetHint(), nullptr);
    EXPECT_TRUE(menu->OnFooterTouch(11));
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetHint(), nullptr);
}

TEST_F(PanelMenuTest, AfterTheHintTheDecideOpensThePopup) {
    auto* menu = Make<ObjHitorideMenu>(0, 3);
    menu->Step(Slot(menu_action::kHint));
    ASSERT_EQ(menu->GetState(), State::kHint);
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kSelection);
    menu->Step(Slot(menu_action::kAdvance));
    EXPECT_EQ(menu->GetState(), State::kPopup);
}

TEST_F(PanelMenuTest, CancellingThePopupWritesNoMatch) {
    auto* menu = Make<ObjHitorideMenu>(0, 3);
    const int32_t kindBefore = GameState::Get().matchSettings.gameKind;
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kPopup);
    menu->Step(Slot(menu_action::kRight));
    EXPECT_EQ(menu->GetOption(), rules::kOptionSecond);
    menu->Step(Slot(menu_action::kBack));
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetCurrentPanel(), 3);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, kindBefore);
}

struct SoloOptionCase {
    uint8_t option;
    int32_t playContext;
    uint8_t players;
};
class SoloOptionTest : public PanelMenuTest, public ::testing::WithParamInterface<SoloOptionCase> {};

TEST_P(SoloOptionTest, ThePopupChoosesTheMatch) {
    MarkReady(kEndlessScene);  // where a winning streak plays
    auto* menu = Make<ObjHitorideMenu>(0, 2);
    menu->Step(Slot(menu_action::kAdvance));
    if (GetParam().option == rules::kOptionSecond) menu->Step(Slot(menu_action::kLeft));
    menu->Step(Slot(menu_action::kAdvance));
    if (GetParam().option == rules::kOptionFirst) {
        ASSERT_EQ(menu->GetState(), State::kDialogWait);
        AnswerCountDialog(menu, {Input::button::kDecide, Input::button::kDecide});  // to OK, then OK
    }
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    EXPECT_EQ(settings.gameKind, 2);
    EXPECT_EQ(settings.playContext, GetParam().playContext);
    EXPECT_EQ(settings.playerCount, GetParam().players);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneCharacterSelect);
}

INSTANTIATE_TEST_SUITE_P(Table, SoloOptionTest,
                         ::testing::Values(SoloOptionCase{rules::kOptionFirst, 0, 2}, SoloOptionCase{rules::kOptionSecond, 2, 1}));

// One play asks for the computers: the people's row follows them and cannot be chosen.
TEST_F(PanelMenuTest, OnePlayTakesTheComputersOfTheCountDialog) {
    auto* menu = Make<ObjHitorideMenu>(0, 3);
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kDialogWait);
    PersonComDialog* dialog = menu->GetCountDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetCursor(), PersonComDialog::kItemCom) << "the people's row is not available";
    EXPECT_EQ(dialog->GetComCount(), 1);
    EXPECT_EQ(dialog->GetMemberCount(), 2);
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kDialogWait) << "waits while the dialog is open";
    AnswerCountDialog(menu, {Input::button::kRight, Input::button::kRight, Input::button::kDecide,
                             Input::button::kDecide});
    EXPECT_EQ(dialog->GetMemberCount(), 4);
    EXPECT_EQ(menu->GetComputers(), 3u);
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    EXPECT_EQ(GameState::Get().matchSettings.playerCount, 4);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, 4);
}

TEST_F(PanelMenuTest, CancellingTheCountDialogReturnsToThePanels) {
    auto* menu = Make<ObjHitorideMenu>(0, 3);
    const int32_t kindBefore = GameState::Get().matchSettings.gameKind;
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    AnswerCountDialog(menu, {Input::button::kCancel});
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetCurrentPanel(), 3);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, kindBefore);
}

// The solo menu asks for its computers and the together menu for its tournament's size in
// the count dialog; the endless menu has none.
TEST_F(PanelMenuTest, TheSoloAndTogetherMenusMakeTheCountDialog) {
    EXPECT_NE(Make<ObjHitorideMenu>(0, 0)->GetCountDialog(), nullptr);
    EXPECT_NE(Make<ObjMinnadeMenu>(0, 0)->GetCountDialog(), nullptr);
    EXPECT_EQ(Make<ObjTokotonMenu>(0, 0)->GetCountDialog(), nullptr);
}

// The together menu's tournament: eight entrants at first, the computers filling the places
// the local players leave (all but one with one player, up to all but two with more); the
// eight-player block takes the counts and the panel's set-up scene is asked for.
struct TournamentStartCase {
    uint8_t panel;
    uint32_t localPlayers;
    int8_t computers;
    uint32_t scene;
};
class TournamentStartTest : public PanelMenuTest, public ::testing::WithParamInterface<TournamentStartCase> {};

TEST_P(TournamentStartTest, TheCountDialogSetsUpTheBracket) {
    const TournamentStartCase& c = GetParam();
    MarkReady(kTournamentScene);
    MarkReady(kTournamentTeamSelectScene);
    MarkReady(kTeamSelectScene);  // the skill battle's panel opens for its versus first
    g_localPlayers = c.localPlayers;
    auto* menu = Make<ObjMinnadeMenu>(0, c.panel);
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kPopup);
    menu->Step(Slot(menu_action::kRight));
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kDialogWait);
    PersonComDialog* dialog = menu->GetCountDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMemberCount(), 8);
    EXPECT_EQ(dialog->GetComCount(), c.computers);
    AnswerCountDialog(menu, {Input::button::kDecide, Input::button::kDecide, Input::button::kDecide});
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.playContext, 4);
    EXPECT_EQ(state.gameSetting8P.playerCount, 8);
    EXPECT_EQ(state.gameSetting8P.computerCount, c.computers);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), c.scene);
}

INSTANTIATE_TEST_SUITE_P(Table, TournamentStartTest,
                         ::testing::Values(TournamentStartCase{0, 1, 7, SceneSequence::kSceneCharacterSelect},
                                           TournamentStartCase{0, 2, 6, SceneSequence::kSceneCharacterSelect},
                                           TournamentStartCase{rules::kSkillBattlePanel, 2, 6, 10}));

struct EndlessPanelCase {
    bool together;
    uint32_t screen;
};
class EndlessPanelTest : public PanelMenuTest, public ::testing::WithParamInterface<EndlessPanelCase> {};

TEST_P(EndlessPanelTest, TheLastPanelOpensTheEndlessMenu) {
    PanelMenu* menu = GetParam().together ? static_cast<PanelMenu*>(Make<ObjMinnadeMenu>(0, rules::kEndlessPanel))
                                          : Make<ObjHitorideMenu>(0, rules::kEndlessPanel);
    menu->Step(Slot(menu_action::kAdvance));
    Steps(menu, 1);
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), rules::kEndlessEntryBase);
    EXPECT_EQ(RequestedScreen(), GetParam().screen);
}

INSTANTIATE_TEST_SUITE_P(Table, EndlessPanelTest,
                         ::testing::Values(EndlessPanelCase{false, 4}, EndlessPanelCase{true, 6}));

// A choice whose game plays on a scene still to be built (the endless scenes, where a winning
// streak plays too, team select, the tournament) shows the notice instead, writes no match
// and changes no scene; once the notice has gone the panels take keys again where they were,
// and back returns to the menu the panels came from.
struct LaterCase {
    const char* name;
    uint8_t kind;  // 0 solo, 1 together, 2 endless
    uint8_t origin;  // the endless menu's
    uint8_t panel;
    bool secondOption;  // the popup's second way to play, else the panel's first step
};
class LaterChoiceTest : public PanelMenuTest, public ::testing::WithParamInterface<LaterCase> {
protected:
    // The session's screens down to the menu under test, as a player reaches it.
    void OpenScreens(const LaterCase& c) {
        std::vector<uint32_t> screens;
        if (c.kind == 0 || (c.kind == 2 && c.origin == 0)) screens.push_back(3);
        if (c.kind == 1 || (c.kind == 2 && c.origin == 1)) screens.push_back(5);
        if (c.kind == 2) screens.push_back(c.origin == 0 ? 4 : 6);
        for (uint32_t screen : screens) {
            MainMenuSeq::RequestScreen(screen);
            ASSERT_EQ(RequestedScreen(), screen);
        }
    }
    PanelMenu* MakeMenu(const LaterCase& c) {
        if (c.kind == 0) return Make<ObjHitorideMenu>(0, c.panel);
        if (c.kind == 1) return Make<ObjMinnadeMenu>(0, c.panel);
        return Make<ObjTokotonMenu>(c.origin, c.panel);
    }
};

TEST_P(LaterChoiceTest, ChoosingItShowsTheNoticeAndBackStillLeaves) {
    const LaterCase& c = GetParam();
    g_localPlayers = 2;
    OpenScreens(c);
    const uint32_t menuScreen = sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1);
    const uint32_t parentScreen = sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 2);
    PanelMenu* menu = MakeMenu(c);
    const int32_t kindBefore = GameState::Get().matchSettings.gameKind;
    const uint32_t sceneBefore = SceneSequence::GetRequestedScene();

    menu->Step(Slot(menu_action::kAdvance));
    if (c.secondOption) {
        ASSERT_EQ(menu->GetState(), State::kPopup);
        menu->Step(Slot(menu_action::kRight));
        menu->Step(Slot(menu_action::kAdvance));
    }
    ASSERT_EQ(menu->GetState(), State::kNotice);
    ASSERT_NE(menu->GetNotice(), nullptr);
    Steps(menu, kFadeFrames);
    EXPECT_EQ(menu->GetState(), State::kNotice) << "waits for the notice";
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, kindBefore);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), sceneBefore);
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), menuScreen);

    menu->GetNotice()->Kill();
    menu->Step(0);
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetCurrentPanel(), c.panel);
    menu->Step(Slot(menu_action::kBack));
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(RequestedScreen(), parentScreen);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LaterChoiceTest,
    ::testing::Values(LaterCase{"SoloSkillBattle", 0, 0, rules::kSkillBattlePanel, false},
                      LaterCase{"SoloWinningStreak", 0, 0, 0, true}, LaterCase{"SoloMixedWinningStreak", 0, 0, 4, true},
                      LaterCase{"TogetherSkillBattle", 1, 0, rules::kSkillBattlePanel, false},
                      LaterCase{"TogetherTournament", 1, 0, 0, true}, LaterCase{"SoloFever", 2, 0, 0, false},
                      LaterCase{"SoloUltra", 2, 0, 5, false}, LaterCase{"TogetherMarathon", 2, 1, 4, false}),
    [](const ::testing::TestParamInfo<LaterCase>& info) { return std::string(info.param.name); });

// Versus asks each player's device; the match seats the players the window left in, the
// computers last.
TEST_F(PanelMenuTest, ATogetherVersusSeatsThePlayersOfTheDeviceWindow) {
    g_localPlayers = 3;
    auto* menu = Make<ObjMinnadeMenu>(0, 4);
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kCountWait);
    ASSERT_NE(menu->GetDevicePopup(), nullptr);
    EXPECT_FALSE(menu->GetDevicePopup()->IsSkillBattle());
    EXPECT_EQ(menu->GetDevicePopup()->GetAvailablePlayers(), 3u);
    AnswerDevicePopup(menu, {Slot(ObjPopupMultiDevice::kSlotAdvance)});
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    const GameState& state = GameState::Get();
    EXPECT_EQ(state.matchSettings.gameKind, 9);
    EXPECT_EQ(state.matchSettings.playerCount, 4);
    EXPECT_EQ(menu->GetComputers(), 1u);
    EXPECT_EQ(state.matchSettings.playContext, 1);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 18u);
    EXPECT_EQ(MenuSelectionState::GetMode(), 3u);
}

TEST_F(PanelMenuTest, TheSkillBattleVersusIsTwoPeople) {
    MarkReady(kTeamSelectScene);
    g_localPlayers = 4;
    auto* menu = Make<ObjMinnadeMenu>(0, rules::kSkillBattlePanel);
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_NE(menu->GetDevicePopup(), nullptr);
    EXPECT_TRUE(menu->GetDevicePopup()->IsSkillBattle());
    AnswerDevicePopup(menu, {Slot(ObjPopupMultiDevice::kSlotAdvance)});
    Steps(menu, kFadeFrames);
    EXPECT_EQ(GameState::Get().matchSettings.playerCount, 2);
    EXPECT_EQ(menu->GetComputers(), 0u);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), 9u);
}

TEST_F(PanelMenuTest, TheDeviceWindowGoesWithAMenuThatGoesFirst) {
    g_localPlayers = 2;
    auto* menu = Make<ObjMinnadeMenu>(0, 0);
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_NE(menu->GetDevicePopup(), nullptr);
    const rk::game::GameObjectHandle popup(menu->GetDevicePopup());
    menu->Kill();
    game_->RemoveKilledObjects();
    EXPECT_FALSE(popup.IsAlive());
}

TEST_F(PanelMenuTest, CancellingTheDeviceWindowReturnsToThePanelsWithNoMatch) {
    g_localPlayers = 2;
    auto* menu = Make<ObjMinnadeMenu>(0, 2);
    const uint32_t sceneBefore = SceneSequence::GetRequestedScene();
    const int32_t kindBefore = GameState::Get().matchSettings.gameKind;
    menu->Step(Slot(menu_action::kAdvance));
    menu->Step(Slot(menu_action::kAdvance));
    AnswerDevicePopup(menu, {Slot(ObjPopupMultiDevice::kSlotBack)});
    EXPECT_EQ(menu->GetState(), State::kSelection);
    EXPECT_EQ(menu->GetCurrentPanel(), 2);
    Steps(menu, kFadeFrames);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, kindBefore);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), sceneBefore);
}

TEST_F(PanelMenuTest, TheSoloEndlessMenuStartsAOnePlayerGameWithoutAPopup) {
    MarkReady(kEndlessScene);
    auto* menu = Make<ObjTokotonMenu>(0, 1);
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kFadeStart);
    Steps(menu, kFadeFrames);
    const GameState::MatchSettings& settings = GameState::Get().matchSettings;
    EXPECT_EQ(settings.gameKind, 11);
    EXPECT_EQ(settings.playerCount, 1);
    EXPECT_EQ(settings.playContext, 5);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), 22u);
    EXPECT_EQ(MenuSelectionState::GetMode(), 2u);
    EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneCharacterSelect);
}

struct MarathonCase {
    uint8_t origin;
    uint8_t marathonEndless;
};
class MarathonTest : public PanelMenuTest, public ::testing::WithParamInterface<MarathonCase> {};

TEST_P(MarathonTest, OnlyTheTogetherMarathonEndsItsLevels) {
    MarkReady(kEndlessScene);
    MarkReady(kGroupEndlessScene);
    g_localPlayers = 2;
    auto* menu = Make<ObjTokotonMenu>(GetParam().origin, 4);
    menu->Step(Slot(menu_action::kAdvance));
    if (menu->GetState() == State::kPopup) {
        menu->Step(Slot(menu_action::kAdvance));
        AnswerDevicePopup(menu, {Slot(ObjPopupMultiDevice::kSlotAdvance)});
    }
    Steps(menu, kFadeFrames);
    EXPECT_EQ(Gumo::GameMode::Gumo2KlotanMode::GetRuleSettings()->marathonEndless, GetParam().marathonEndless);
}

INSTANTIATE_TEST_SUITE_P(Table, MarathonTest, ::testing::Values(MarathonCase{0, 1}, MarathonCase{1, 0}));

// The endless menu's set-up is eight bytes: the origin as a whole word (anything past the
// online room is the online room), then the returning flag and the first panel.
TEST_F(PanelMenuTest, EndlessSetupReadsItsOriginWordAndPanelByte) {
    auto* menu = static_cast<ObjTokotonMenu*>(ObjTokotonMenu::Create(&heap_));
    game_->AddGameObject(menu);
    menu->StoreSetupQword(uint64_t{1} | (uint64_t{1} << ObjTokotonMenu::kReturningShift) |
                          (uint64_t{3} << ObjTokotonMenu::kPanelShift));
    EXPECT_EQ(menu->GetOrigin(), rules::EndlessOrigin::kTogether);
    EXPECT_EQ(menu->GetCurrentPanel(), 3);
    menu->StoreSetupQword(uint64_t{0x100} | (uint64_t{200} << ObjTokotonMenu::kPanelShift));
    EXPECT_EQ(menu->GetOrigin(), rules::EndlessOrigin::kOnlineRoom) << "a high origin byte is not read as solo";
    EXPECT_EQ(menu->GetCurrentPanel(), 0) << "a panel past the menu's starts on the first";
}

TEST_F(PanelMenuTest, TheOnlineRoomOnlyKeepsTheRule) {
    auto* menu = Make<ObjTokotonMenu>(2, 3);
    const int32_t kindBefore = GameState::Get().matchSettings.gameKind;
    menu->Step(Slot(menu_action::kAdvance));
    ASSERT_EQ(menu->GetState(), State::kOnlineRule);
    menu->Step(0);
    EXPECT_EQ(menu->GetRoomRule(), 12u);
    EXPECT_EQ(GameState::Get().matchSettings.gameKind, kindBefore);
    EXPECT_EQ(RequestedScreen(), 26u);
}

struct BackCase {
    uint8_t kind;  // 0 solo, 1 together, 2 endless
    uint8_t first;
    uint32_t entryId;
    uint32_t mode;
};
class PanelBackTest : public PanelMenuTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(PanelBackTest, BackRemembersWhereToReturn) {
    const BackCase& c = GetParam();
    PanelMenu* menu = c.kind == 0   ? static_cast<PanelMenu*>(Make<ObjHitorideMenu>(c.first, 0))
                      : c.kind == 1 ? static_cast<PanelMenu*>(Make<ObjMinnadeMenu>(c.first, 0))
                                    : static_cast<PanelMenu*>(Make<ObjTokotonMenu>(c.first, 0));
    menu->Step(Slot(menu_action::kBack));
    EXPECT_EQ(menu->GetState(), State::kIdle);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), c.entryId);
    EXPECT_EQ(MenuSelectionState::GetMode(), c.mode);
    EXPECT_EQ(MenuSelectionState::GetOptionA(), 1);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelBackTest,
                         ::testing::Values(BackCase{0, 0, 1, 0}, BackCase{1, 0, 2, 0}, BackCase{2, 0, 13, 1},
                                           BackCase{2, 1, 20, 3}));

// An object of the menu layer that keeps what the menus send the header and the background.
class LayerListener final : public rk::game::GameObject {
public:
    explicit LayerListener(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(TopMenuScreen::kLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override {
        if (message.GetId() == MsgIndexPlayIndexAnimation::kId) {
            const auto& play = static_cast<const MsgIndexPlayIndexAnimation&>(message);
            headerOut.push_back(std::string(play.mainAnimation != nullptr ? play.mainAnimation : "-") + "/" +
                                (play.subAnimation != nullptr ? play.subAnimation : "-"));
        }
        if (message.GetId() == MsgMenuBgDrawBg::kId) background = static_cast<const MsgMenuBgDrawBg&>(message).index;
        return GameObject::DispatchMessage(message);
    }
    std::vector<std::string> headerOut;
    uint32_t background = MenuBg::kNone;
};

struct HeaderCase {
    uint8_t kind;  // 0 solo, 1 together, 2 endless
    uint8_t first;
    uint32_t main, sub, style;
    uint32_t background;
    const char* out;  // what back sends the header
};
class PanelHeaderTest : public PanelMenuTest, public ::testing::WithParamInterface<HeaderCase> {};

// Each menu heads its screen and tints its background and asks the settings screen to start
// from the default rules; going back takes the header's lines along (the sub line only where
// there is one), and the header dies with the menu.
TEST_P(PanelHeaderTest, TheHeaderNamesTheMenuAndLeavesWithIt) {
    const HeaderCase& c = GetParam();
    OutgameContext::Current().gameSettingResetPending = 0;
    auto* listener = new (&heap_) LayerListener(&heap_);
    game_->AddGameObject(listener);
    PanelMenu* menu = c.kind == 0   ? static_cast<PanelMenu*>(Make<ObjHitorideMenu>(c.first, 0))
                      : c.kind == 1 ? static_cast<PanelMenu*>(Make<ObjMinnadeMenu>(c.first, 0))
                                    : static_cast<PanelMenu*>(Make<ObjTokotonMenu>(c.first, 0));
    const UIIndex* header = menu->GetHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->GetMainIndex(), c.main);
    EXPECT_EQ(header->GetSubIndex(), c.sub);
    EXPECT_EQ(header->GetKind(), c.style);
    EXPECT_TRUE(header->GetPassword().empty());
    EXPECT_EQ(listener->background, c.background);
    EXPECT_EQ(OutgameContext::Current().gameSettingResetPending, 1);

    menu->Step(Slot(menu_action::kBack));
    EXPECT_EQ(listener->headerOut, std::vector<std::string>{c.out});

    const rk::game::GameObjectHandle kept(menu->GetHeader());
    menu->Kill();
    game_->RemoveKilledObjects();
    EXPECT_EQ(kept.Get(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, PanelHeaderTest,
                         ::testing::Values(HeaderCase{0, 0, 2, 24, 4, 1, "out/-"}, HeaderCase{1, 0, 3, 24, 4, 2, "out/-"},
                                           HeaderCase{2, 0, 9, 24, 4, 1, "out/-"}, HeaderCase{2, 1, 10, 15, 2, 2, "out/out"},
                                           HeaderCase{2, 2, 11, 24, 4, 4, "out/-"}));

TEST_F(PanelMenuTest, AClickOnTheEndlessPanelChoosesItLikeTheKey) {
    auto* menu = Make<ObjHitorideMenu>(0, 0);
    menu->HandlePointer(rk::ui::UIPointerMessage::kTapped, rules::kEndlessPanel);
    EXPECT_EQ(menu->GetCurrentPanel(), rules::kEndlessPanel);
    EXPECT_EQ(MenuSelectionState::GetFirstValue(), rules::kEndlessEntryBase);
    EXPECT_EQ(menu->GetState(), State::kToEndless);
}

}  // namespace panel_menu_test
}  // namespace app::ui
