// Every entry the title and the menus offer, with the screens and scenes the program itself
// registers: choosing it opens a screen that is built, leads to a scene that is built (and
// whose match plays on a built scene), shows the notice for entries whose screens come later,
// or is refused while it is out of reach; and back then returns to the menu it came from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/collision/ui_pointer_message.h"
#include "src/ui/gamesetting/one_point_tutorial_window.h"
#include "src/ui/topmenu/auto_difficulty_question.h"
#include "src/app/match_parts.h"
#include "src/game/mode/gumo_gumo2klotan_mode.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/overlay/adventure/adventure_scenes.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/gamesetting/setting_exchange.h"
#include "src/ui/lesson/lesson_object.h"
#include "src/overlay/mydata/mydata_option_obj.h"
#include "src/overlay/mydata/mydata_player.h"
#include "src/overlay/mydata/mydata_seiseki.h"
#include "src/overlay/mydata/mydata_kansyou.h"
#include "src/overlay/mydata/mydata_shop.h"
#include "src/overlay/mydata/mydata_top.h"
#include "src/overlay/internet_menu/club_registration.h"
#include "src/overlay/internet_menu/league_registration.h"
#include "src/overlay/internet_menu/obj_internet_menu.h"
#include "src/overlay/internet_menu/rankings_registration.h"
#include "src/overlay/internet_menu/replay_posting_registration.h"
#include "src/ui/topmenu/obj_connect_internet_popup.h"
#include "src/ui/outgameobject/outgame_screen_states.h"
#include "src/ui/popup/obj_popup_multi_device.h"
#include "src/ui/popup/person_com_dialog.h"
#include "src/ui/title/obj_title_quit_popup.h"
#include "src/ui/title/title_object.h"
#include "src/ui/title/title_screen.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/panel_menu.h"
#include "src/ui/topmenu/later_menu_screen.h"
#include "src/ui/topmenu/top_menus.h"
#include "src/ui/outgame_context.h"
#include "src/ui/popup/obj_popup.h"
#include "src/ui/teamsetting/obj_team_setting.h"
#include "src/ui/teamsetting/teamsettingtask.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/src/ui/outgameobject/scripted_input.h"

namespace app {
namespace menu_entries_test {

using ui::ObjMainMenu;
using ui::PanelMenu;
namespace action = ui::menu_action;

constexpr uint32_t Slot(uint32_t slot) { return 1u << slot; }
// Enough frames for any fade of the menus.
constexpr int kSettleFrames = 40;

// Menu screen ids of the main-menu sequence.
constexpr uint32_t kMain = 1;
constexpr uint32_t kSolo = 3;
constexpr uint32_t kSoloEndless = 4;
constexpr uint32_t kTogether = 5;
constexpr uint32_t kTogetherEndless = 6;
constexpr uint32_t kPlayerData = 7;
constexpr uint32_t kCharacterSelect = SceneSequence::kSceneCharacterSelect;
constexpr uint32_t kTeamSelect = SceneSequence::kSceneTeamSelect;
// The skill battle's tournament team select, before the tournament's bracket.
constexpr uint32_t kTournamentTeamSelect = 10;

uint32_t g_localPlayers = 1;
bool g_online = false;
uint32_t LocalPlayers() { return g_localPlayers; }
bool Online() { return g_online; }

// The program's registrations, in a game of the test's own; the menu sequence makes the
// screens through them, and the test presses the screens' action slots.
class MenuEntriesFixture : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
        MenuSelectionState::Reset();
        Gumo::GameMode::Gumo2KlotanMode::ResetRuleSettings();
        TaskManager::Init();
        SceneSequence::Init(SceneSequence::kSceneMainMenu);
        ScreenFade::SetBrightness(0, 0.0f);
        ui::OutgameObject::ResetSharedPointer();
        g_localPlayers = 1;
        g_online = false;
        ui::RegisterTitleScreen();
        ui::RegisterTopMenus();
        ui::RegisterPlayerDataScreens();
        adventure::RegisterAdventureScenes();
        ui::RegisterLessonScreens();
        ui::teamsetting::RegisterTeamSettingScreen();
        RegisterMatchParts();
    }
    void TearDown() override {
        game_->KillAllGameObjects();
        game_->RemoveKilledObjects();
        if (sequence_ != nullptr) TaskBase::Kill(sequence_);
        for (uint32_t id = 0; id < MainMenuSeq::kScreenCount; ++id) (void)MainMenuSeq::SetScreenCreator(id, nullptr);
        ui::OutgameContext::Current().unbuiltMenuScreen = nullptr;
        // The story's windows were registered for these menus only.
        ui::SetAutoDifficultyQuestionClass(nullptr);
        ui::SetOnePointTutorialClass(nullptr);
        ui::MydataMenuTask::ResetRememberedCursor();
        ui::MydataMenuTask::FirstEntry() = 1;
        for (uint32_t id = 0; id < SceneSequence::kSceneCount; ++id) {
            (void)SceneSequence::SetSceneTaskCreator(id, nullptr);
            (void)SceneSequence::SetSceneObjectClass(id, nullptr);
            (void)SceneSequence::SetScenePlayed(id, false);
        }
        SceneSequence::Shutdown();
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
    }

    MainMenuSeq* sequence_ = nullptr;
};

// How a case reaches and chooses its entry.
enum class Menu : uint8_t { kMain, kSolo, kTogether, kSoloEndless, kTogetherEndless };
enum class Way : uint8_t { kDecide, kFirstOption, kSecondOption };
// kStory: the story's map scene; kOwnScreen: a menu screen of its own kind, not one of the top menus;
// kOnlineMenu: with the online screens registered as the program registers them, yes to the
// question whether to connect opens the online top menu.
enum class Outcome : uint8_t { kScreen, kScene, kNotice, kRefused, kStory, kOwnScreen, kOnlineMenu };

struct EntryCase {
    const char* name;
    Menu menu;
    uint8_t entry;  // the item or panel
    Way way;
    uint32_t players;
    Outcome outcome;
    uint32_t target;  // the screen or scene of kScreen and kScene
    bool online = false;  // the online services answer
};

class MenuEntryTest : public MenuEntriesFixture, public ::testing::WithParamInterface<EntryCase> {
protected:
    // The screens a player passes on the way to the case's menu, the main menu first.
    static std::vector<uint32_t> PathTo(Menu menu) {
        switch (menu) {
            case Menu::kMain: return {kMain};
            case Menu::kSolo: return {kMain, kSolo};
            case Menu::kTogether: return {kMain, kTogether};
            case Menu::kSoloEndless: return {kMain, kSolo, kSoloEndless};
            case Menu::kTogetherEndless: return {kMain, kTogether, kTogetherEndless};
        }
        return {kMain};
    }

    [[nodiscard]] uint32_t TopScreen() const { return sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1); }
    [[nodiscard]] ui::TopMenuScreen* CurrentScreen() const {
        const auto* holder = dynamic_cast<const ui::ObjectMenuScreen*>(sequence_->GetCurrentScreenTask());
        return holder != nullptr ? dynamic_cast<ui::TopMenuScreen*>(holder->GetObject()) : nullptr;
    }
    // The sequence runs a request: the old screen closes, the next one is made.
    void RunSequence() {
        sequence_->Update();
        sequence_->Update();
        game_->RemoveKilledObjects();
    }
    static void StepScreen(ui::TopMenuScreen* screen, uint32_t slots) {
        if (auto* main = dynamic_cast<ObjMainMenu*>(screen)) main->Step(slots);
        if (auto* panels = dynamic_cast<PanelMenu*>(screen)) panels->Step(slots);
        if (auto* options = dynamic_cast<ui::MydataOptionObj*>(screen)) options->Step(slots, 0);
        if (auto* playerData = dynamic_cast<ui::MydataMenuTask*>(screen)) playerData->Step(slots);
        if (auto* profile = dynamic_cast<ui::MydataPlayerObject*>(screen)) profile->Step(slots);
        if (auto* records = dynamic_cast<ui::MydataSeisekiObj*>(screen)) records->Step(slots);
        if (auto* shop = dynamic_cast<ui::MydataShopObject*>(screen)) shop->Step(slots);
        if (auto* gallery = dynamic_cast<ui::MydataKansyouObject*>(screen)) gallery->Step(slots);
    }
    // A fresh screen of the sequence: told how many people are here, opened until it takes keys.
    ui::TopMenuScreen* Opened() {
        ui::TopMenuScreen* screen = CurrentScreen();
        if (screen == nullptr) return nullptr;
        screen->SetEnvironment(ui::MenuEnvironment{&LocalPlayers, &Online});
        for (int i = 0; i < 3; ++i) StepScreen(screen, 0);
        return screen;
    }

    void OpenMenu(Menu menu) {
        const std::vector<uint32_t> path = PathTo(menu);
        sequence_ = new MainMenuSeq(nullptr, game_, kMain);
        sequence_->Update();
        ASSERT_EQ(sequence_->GetState(), MainMenuSeq::kStateRun);
        for (size_t i = 1; i < path.size(); ++i) {
            MainMenuSeq::RequestScreen(path[i]);
            RunSequence();
        }
        ASSERT_EQ(TopScreen(), path.back());
        ASSERT_NE(Opened(), nullptr);
    }

    // The pointer moves onto the entry, then the decide key and the popup's way to play.
    void Choose(ui::TopMenuScreen* screen, const EntryCase& c) {
        screen->HandlePointer(rk::ui::UIPointerMessage::kEntered, c.entry);
        StepScreen(screen, Slot(action::kAdvance));
        auto* panels = dynamic_cast<PanelMenu*>(screen);
        if (panels == nullptr || c.way == Way::kDecide) return;
        ASSERT_EQ(panels->GetState(), PanelMenu::State::kPopup);
        if (c.way == Way::kSecondOption) StepScreen(screen, Slot(action::kRight));
        StepScreen(screen, Slot(action::kAdvance));
    }

    // The dialogs between the choice and the scene: the solo count dialog goes (its answers
    // are the solo menu's own tests'), which starts the match against one computer; the
    // device window is confirmed with the players it shows.
    void PassDialogs(PanelMenu* panels) {
        if (panels->GetState() == PanelMenu::State::kDialogWait) {
            ASSERT_NE(panels->GetCountDialog(), nullptr);
            panels->GetCountDialog()->Kill();
            game_->RemoveKilledObjects();
            panels->Step(0);
        }
        if (panels->GetState() == PanelMenu::State::kCountWait) {
            ui::ObjPopupMultiDevice* popup = panels->GetDevicePopup();
            ASSERT_NE(popup, nullptr);
            popup->Step(0);
            popup->Step(Slot(ui::ObjPopupMultiDevice::kSlotAdvance));
            popup->Step(0);
            panels->Step(0);
        }
    }

    void Settle(ui::TopMenuScreen* screen) {
        for (int i = 0; i < kSettleFrames; ++i) StepScreen(screen, 0);
    }

    // The online screens, registered as the program registers them at start-up.
    static void RegisterOnlineScreens() {
        ui::RegisterRankingScreens();
        ui::RegisterReplayPostingScreens();
        ui::RegisterInternetMenu();
        ui::RegisterClubScreens();
        ui::RegisterLeagueScreens();
    }

    // The main menu's question whether to connect, answered with its first button, yes.
    void AnswerConnectQuestion(ObjMainMenu* main) {
        ui::ObjConnectInternetPopup* popup = main->GetConnectPopup();
        ASSERT_NE(popup, nullptr) << "the online entry asks whether to connect";
        const rk::game::StepTiming frame{1.0f / 60.0f};
        for (int i = 0; i < kSettleFrames && popup->GetPhase() != ui::TwoButtonPopup::Phase::kOpen; ++i) {
            popup->Update(frame, 1);
        }
        popup->HandleInput(Slot(ui::TwoButtonPopup::kSlotDecide));
        for (int i = 0; i < kSettleFrames && !popup->IsClosed(); ++i) popup->Update(frame, 1);
        ASSERT_TRUE(popup->IsClosed());
    }

    [[nodiscard]] static bool HasNotice(ui::TopMenuScreen* screen) {
        return screen->GetNotice() != nullptr && !screen->GetNotice()->IsKilled();
    }

    // Back on the screen now shown (after the notice, if one was shown) returns to `parent`:
    // the menu before it, or the title from the main menu.
    void ExpectBackReturnsTo(ui::TopMenuScreen* screen, uint32_t parent) {
        if (rk::game::GameObject* notice = screen->GetNotice()) {
            notice->Kill();
            game_->RemoveKilledObjects();
            StepScreen(screen, 0);
        }
        StepScreen(screen, Slot(action::kBack));
        Settle(screen);
        RunSequence();
        if (parent == 0) {
            sequence_->Update();
            EXPECT_EQ(SceneSequence::GetRequestedScene(), SceneSequence::kSceneTitle);
            return;
        }
        EXPECT_EQ(TopScreen(), parent);
        EXPECT_NE(CurrentScreen(), nullptr) << "the menu is made again";
    }
};

TEST_P(MenuEntryTest, LeadsToABuiltScreenOrTheNoticeAndBackReturns) {
    const EntryCase& c = GetParam();
    g_localPlayers = c.players;
    g_online = c.online;
    if (c.outcome == Outcome::kOnlineMenu) RegisterOnlineScreens();
    OpenMenu(c.menu);
    const std::vector<uint32_t> path = PathTo(c.menu);
    const uint32_t menuScreen = path.back();
    const uint32_t parent = path.size() >= 2 ? path[path.size() - 2] : 0;
    ui::TopMenuScreen* screen = CurrentScreen();
    ASSERT_NE(screen, nullptr);
    const uint32_t sceneBefore = SceneSequence::GetRequestedScene();
    // The story's automatic-difficulty question is answered on this save: the story entry
    // leads straight on (the question window has tests of its own).
    if (c.outcome == Outcome::kStory) {
        if (uint8_t* profile = GetPrimarySaveProfile()) profile[16] |= 0x08;
    }

    Choose(screen, c);
    if (auto* panels = dynamic_cast<PanelMenu*>(screen)) PassDialogs(panels);
    Settle(screen);

    switch (c.outcome) {
        case Outcome::kNotice:
        case Outcome::kRefused:
            EXPECT_EQ(HasNotice(screen), c.outcome == Outcome::kNotice);
            EXPECT_EQ(SceneSequence::GetRequestedScene(), sceneBefore) << "no scene is asked for";
            RunSequence();
            EXPECT_EQ(TopScreen(), menuScreen) << "no screen is opened";
            ExpectBackReturnsTo(screen, parent);
            return;
        case Outcome::kScreen: {
            RunSequence();
            ASSERT_EQ(TopScreen(), c.target);
            EXPECT_TRUE(MainMenuSeq::HasScreenCreator(c.target));
            ui::TopMenuScreen* next = Opened();
            ASSERT_NE(next, nullptr) << "the screen is built";
            ExpectBackReturnsTo(next, menuScreen);
            return;
        }
        case Outcome::kStory: {
            // The story leaves the menus' session for its map, the main menu pushed beneath.
            for (int i = 0; i < 4 && SceneSequence::GetRequestedScene() != c.target; ++i) RunSequence();
            EXPECT_EQ(SceneSequence::GetRequestedScene(), c.target);
            EXPECT_TRUE(SceneSequence::IsSceneReady(c.target));
            const int32_t top = SceneSequence::GetReturnStackTop();
            ASSERT_GE(top, 0);
            EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(top)), SceneSequence::kSceneMainMenu);
            return;
        }
        case Outcome::kOnlineMenu: {
            auto* main = dynamic_cast<ObjMainMenu*>(screen);
            ASSERT_NE(main, nullptr);
            EXPECT_FALSE(HasNotice(screen)) << "the online entry opens its screen";
            ASSERT_NO_FATAL_FAILURE(AnswerConnectQuestion(main));
            Settle(screen);
            RunSequence();
            ASSERT_EQ(TopScreen(), c.target);
            EXPECT_EQ(dynamic_cast<ui::LaterMenuScreen*>(sequence_->GetCurrentScreenTask()), nullptr) << "no notice";
            EXPECT_NE(dynamic_cast<ui::ObjInternetMenu*>(CurrentScreen()), nullptr) << "the online top menu";
            return;
        }
        case Outcome::kOwnScreen:
            RunSequence();
            ASSERT_EQ(TopScreen(), c.target);
            EXPECT_TRUE(MainMenuSeq::HasScreenCreator(c.target));
            ASSERT_NE(sequence_->GetCurrentScreenTask(), nullptr) << "the screen is built";
            EXPECT_EQ(dynamic_cast<ui::LaterMenuScreen*>(sequence_->GetCurrentScreenTask()), nullptr) << "no notice";
            return;
        case Outcome::kScene: {
            EXPECT_EQ(SceneSequence::GetRequestedScene(), c.target);
            EXPECT_TRUE(SceneSequence::IsSceneReady(c.target));
            const GameState::MatchSettings& match = GameState::Get().matchSettings;
            const uint32_t matchScene =
                ui::PreGameSetting::ChooseMatchSceneId(match.playContext, match.gameKind, match.playerCount).scene;
            EXPECT_TRUE(SceneSequence::IsSceneReady(matchScene)) << "the match plays on scene " << matchScene;
            // The scene's own back returns to the menus the choice pushed.
            const int32_t top = SceneSequence::GetReturnStackTop();
            ASSERT_GE(top, 0);
            EXPECT_EQ(SceneSequence::GetReturnStackEntry(static_cast<uint32_t>(top)), SceneSequence::kSceneMainMenu);
            return;
        }
    }
}

constexpr uint8_t kStory = ObjMainMenu::kItemStory;
constexpr uint8_t kSoloItem = ObjMainMenu::kItemSolo;
constexpr uint8_t kTogetherItem = ObjMainMenu::kItemTogether;
constexpr uint8_t kPlayerDataItem = ObjMainMenu::kItemPlayerData;
constexpr uint8_t kOnlineItem = ObjMainMenu::kItemOnline;
constexpr uint8_t kLessons = ObjMainMenu::kItemLessons;
// The rule panels: classic, skill battle, swap, party, mixed, big bang, endless.
constexpr uint8_t kSkill = ui::panel_menu::kSkillBattlePanel;
constexpr uint8_t kEndless = ui::panel_menu::kEndlessPanel;

INSTANTIATE_TEST_SUITE_P(
    Table, MenuEntryTest,
    ::testing::Values(
        EntryCase{"MainStory", Menu::kMain, kStory, Way::kDecide, 1, Outcome::kStory, SceneSequence::kSceneAdventureMap},
        EntryCase{"MainSolo", Menu::kMain, kSoloItem, Way::kDecide, 1, Outcome::kScreen, kSolo},
        EntryCase{"MainTogether", Menu::kMain, kTogetherItem, Way::kDecide, 2, Outcome::kScreen, kTogether},
        EntryCase{"MainTogetherAlone", Menu::kMain, kTogetherItem, Way::kDecide, 1, Outcome::kRefused, 0},
        EntryCase{"MainPlayerData", Menu::kMain, kPlayerDataItem, Way::kDecide, 1, Outcome::kScreen, kPlayerData},
        EntryCase{"MainOnlineWithoutHub", Menu::kMain, kOnlineItem, Way::kDecide, 1, Outcome::kRefused, 0},
        EntryCase{"MainOnline", Menu::kMain, kOnlineItem, Way::kDecide, 1, Outcome::kOnlineMenu,
                  ui::ObjInternetMenu::kMenuId, true},
        EntryCase{"MainLessons", Menu::kMain, kLessons, Way::kDecide, 1, Outcome::kOwnScreen, ui::LessonObject::kMenuId},
        EntryCase{"SoloClassicOnePlay", Menu::kSolo, 0, Way::kFirstOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloClassicStreak", Menu::kSolo, 0, Way::kSecondOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloSkillBattle", Menu::kSolo, kSkill, Way::kDecide, 1, Outcome::kScene, kTeamSelect},
        EntryCase{"SoloSwapOnePlay", Menu::kSolo, 2, Way::kFirstOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloSwapStreak", Menu::kSolo, 2, Way::kSecondOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloPartyOnePlay", Menu::kSolo, 3, Way::kFirstOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloPartyStreak", Menu::kSolo, 3, Way::kSecondOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloMixedOnePlay", Menu::kSolo, 4, Way::kFirstOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloMixedStreak", Menu::kSolo, 4, Way::kSecondOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloBigBangOnePlay", Menu::kSolo, 5, Way::kFirstOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloBigBangStreak", Menu::kSolo, 5, Way::kSecondOption, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndless", Menu::kSolo, kEndless, Way::kDecide, 1, Outcome::kScreen, kSoloEndless},
        EntryCase{"TogetherClassicVersus", Menu::kTogether, 0, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherClassicTournament", Menu::kTogether, 0, Way::kSecondOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherSkillBattle", Menu::kTogether, kSkill, Way::kFirstOption, 2, Outcome::kScene, kTeamSelect},
        EntryCase{"TogetherSkillBattleTournament", Menu::kTogether, kSkill, Way::kSecondOption, 2, Outcome::kScene,
                  kTournamentTeamSelect},
        EntryCase{"TogetherSwapVersus", Menu::kTogether, 2, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherSwapTournament", Menu::kTogether, 2, Way::kSecondOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherPartyVersus", Menu::kTogether, 3, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherPartyTournament", Menu::kTogether, 3, Way::kSecondOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherMixedVersus", Menu::kTogether, 4, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherMixedTournament", Menu::kTogether, 4, Way::kSecondOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherBigBangVersus", Menu::kTogether, 5, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherBigBangTournament", Menu::kTogether, 5, Way::kSecondOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndless", Menu::kTogether, kEndless, Way::kDecide, 2, Outcome::kScreen, kTogetherEndless},
        EntryCase{"SoloEndlessFever", Menu::kSoloEndless, 0, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndlessBlob", Menu::kSoloEndless, 1, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndlessSmall", Menu::kSoloEndless, 2, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndlessLine", Menu::kSoloEndless, 3, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndlessMarathon", Menu::kSoloEndless, 4, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"SoloEndlessUltra", Menu::kSoloEndless, 5, Way::kDecide, 1, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessFever", Menu::kTogetherEndless, 0, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessBlob", Menu::kTogetherEndless, 1, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessSmall", Menu::kTogetherEndless, 2, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessLine", Menu::kTogetherEndless, 3, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessMarathon", Menu::kTogetherEndless, 4, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect},
        EntryCase{"TogetherEndlessUltra", Menu::kTogetherEndless, 5, Way::kFirstOption, 2, Outcome::kScene, kCharacterSelect}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// The title's buttons: the main menu leaves for the menus' scene, the quick games say their
// scene comes later and keep the title, and back (like the exit button) asks whether to quit.
// The one-player endless scene the title's quick games play on.
constexpr uint32_t kEndlessScene = 7;

struct TitleCase {
    const char* name;
    int32_t button;
    bool notice;
    uint32_t returnScene = SceneSequence::kSceneMainMenu;  // where the title leads
};
class TitleEntryTest : public MenuEntriesFixture, public ::testing::WithParamInterface<TitleCase> {
protected:
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            title_->UpdateScreen(1.0f / 60.0f);
            if (ui::ObjTitleQuitPopup* popup = title_->GetQuitPopup()) popup->Update(rk::game::StepTiming{1.0f / 60.0f}, 1);
            game_->RemoveKilledObjects();
        }
    }
    void Press(uint32_t mask) {
        input_.Press(mask);
        Frames(1);
        input_.Release();
    }

    ui::test::ScriptedInput input_;
    ui::TitleObject* title_ = nullptr;
};

TEST_P(TitleEntryTest, LeadsOnOrSaysItComesLaterAndBackAsksToQuit) {
    title_ = static_cast<ui::TitleObject*>(ui::TitleObject::Create(&heap_));
    title_->SetInput(&input_);
    game_->AddGameObject(title_);
    Frames(3);
    ASSERT_TRUE(title_->IsMenuEnabled());
    title_->HandlePointer(rk::ui::UIPointerMessage::kEntered, static_cast<uint32_t>(GetParam().button));
    Press(Input::button::kDecide);
    Frames(kSettleFrames);
    if (GetParam().button == ui::TitleObject::kButtonQuit) {
        EXPECT_TRUE(title_->IsQuitPopupOpen());
        return;
    }
    if (!GetParam().notice) {
        EXPECT_EQ(title_->GetReturnScene(), GetParam().returnScene) << "the menu sequence's or the endless scene";
        return;
    }
    ASSERT_NE(title_->GetLaterNotice(), nullptr);
    EXPECT_NE(title_->GetState(), ui::OutgameObject::kStateLeave) << "the title stays";
    title_->GetLaterNotice()->Kill();
    Frames(2);
    Press(Input::button::kCancel);
    EXPECT_TRUE(title_->IsQuitPopupOpen());
}

INSTANTIATE_TEST_SUITE_P(Table, TitleEntryTest,
                         ::testing::Values(TitleCase{"MainMenu", ui::TitleObject::kButtonMainMenu, false},
                                           TitleCase{"EndlessBlob", ui::TitleObject::kButtonBlob, false, kEndlessScene},
                                           TitleCase{"Marathon", ui::TitleObject::kButtonFourBlock, false, kEndlessScene},
                                           TitleCase{"Quit", ui::TitleObject::kButtonQuit, false}),
                         [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

}  // namespace menu_entries_test
}  // namespace app

namespace app::menu_entries_test {

// A menu screen of the sequence that is not built yet shows the "not ready" notice and goes
// back to the screen it was asked from once the player closes it: never an empty screen.
TEST_F(MenuEntriesFixture, AScreenNotBuiltYetShowsTheNoticeAndGoesBack) {
    constexpr uint32_t kRoomMaking = 29;  // a menu screen with no screen of its own yet
    ASSERT_FALSE(MainMenuSeq::HasScreenCreator(kRoomMaking));
    sequence_ = new MainMenuSeq(nullptr, game_, kMain);
    sequence_->Update();
    MainMenuSeq::RequestScreen(kRoomMaking);
    sequence_->Update();
    sequence_->Update();
    auto* later = dynamic_cast<ui::LaterMenuScreen*>(sequence_->GetCurrentScreenTask());
    ASSERT_NE(later, nullptr);
    later->Update();
    rk::game::GameObject* notice = nullptr;
    for (rk::game::GameObject* object : game_->GetObjects()) {
        if (dynamic_cast<ui::ObjPopup*>(object) != nullptr && !object->IsKilled()) notice = object;
    }
    ASSERT_NE(notice, nullptr) << "the notice is shown";
    later->Update();
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), kRoomMaking) << "it waits for the player";
    notice->Kill();
    game_->RemoveKilledObjects();
    later->Update();
    sequence_->Update();
    sequence_->Update();
    EXPECT_EQ(sequence_->GetHistoryEntry(sequence_->GetHistoryCount() - 1), kMain);
}

// The player-data menu's panels whose screens are not built show the notice and come back
// to the menu on the same panel; the options, profile, team setting, records, shop and gallery
// panels open their screens.
TEST_F(MenuEntryTest, PlayerDataPanelsOpenTheirScreenOrTheNotice) {
    constexpr uint32_t kOptions = 12;
    constexpr uint32_t kProfile = 8;
    constexpr uint32_t kRecords = 11;
    constexpr uint32_t kShop = 10;
    constexpr uint32_t kGallery = 13;
    constexpr uint32_t kTeamSettings = 9;
    sequence_ = new MainMenuSeq(nullptr, game_, kMain);
    sequence_->Update();
    MainMenuSeq::RequestScreen(kPlayerData);
    RunSequence();
    for (int32_t panel = 0; panel < ui::MydataMenuTask::kPanelCount; ++panel) {
        const uint32_t target = ui::MydataMenuTask::GetPanel(panel).menuId;
        SCOPED_TRACE(target);
        auto* top = dynamic_cast<ui::MydataMenuTask*>(CurrentScreen());
        ASSERT_NE(top, nullptr);
        Settle(top);
        // The pointer moves onto the panel, then the decide key.
        top->HandlePointer(rk::ui::UIPointerMessage::kEntered, static_cast<uint32_t>(panel));
        ASSERT_EQ(top->GetCursor(), panel);
        StepScreen(top, Slot(action::kAdvance));
        Settle(top);
        RunSequence();
        ASSERT_EQ(TopScreen(), target);
        if (target == kOptions) {
            ASSERT_NE(dynamic_cast<ui::MydataOptionObj*>(CurrentScreen()), nullptr) << "the options are built";
            MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
            RunSequence();
            continue;
        }
        if (target == kTeamSettings) {
            auto* task = dynamic_cast<ui::teamsetting::TeamSettingTask*>(sequence_->GetCurrentScreenTask());
            ASSERT_NE(task, nullptr) << "the team setting is built";
            task->Update();
            auto* screen = dynamic_cast<ui::teamsetting::ObjTeamSetting*>(task->GetScreen());
            ASSERT_NE(screen, nullptr);
            // Back on its team row leaves it for the menu once its leaving has played.
            screen->Step(Slot(action::kBack));
            // The task removes the screen once it has finished: it is not stepped after that.
            bool finished = screen->IsFinished();
            for (int i = 0; i < kSettleFrames && task->GetState() != ui::teamsetting::TeamSettingTask::State::kDone; ++i) {
                if (!finished) {
                    screen->Step(0);
                    finished = screen->IsFinished();
                }
                task->Update();
                game_->RemoveKilledObjects();
            }
            RunSequence();
            ASSERT_EQ(TopScreen(), kPlayerData);
            auto* back = dynamic_cast<ui::MydataMenuTask*>(CurrentScreen());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetCursor(), panel);
            continue;
        }
        if (target == kProfile || target == kRecords || target == kShop || target == kGallery) {
            ui::TopMenuScreen* built = CurrentScreen();
            const bool right = target == kProfile   ? dynamic_cast<ui::MydataPlayerObject*>(built) != nullptr
                               : target == kRecords ? dynamic_cast<ui::MydataSeisekiObj*>(built) != nullptr
                               : target == kShop    ? dynamic_cast<ui::MydataShopObject*>(built) != nullptr
                                                    : dynamic_cast<ui::MydataKansyouObject*>(built) != nullptr;
            ASSERT_TRUE(right) << "the screen is built";
            // Back on its tab row leaves it for the menu, on its own panel, once the screens that
            // play their panels out have played them.
            StepScreen(built, Slot(action::kBack));
            RunSequence();
            for (int i = 0; i < kSettleFrames && TopScreen() == target; ++i) {
                StepScreen(built, 0);
                RunSequence();
            }
            ASSERT_EQ(TopScreen(), kPlayerData);
            auto* back = dynamic_cast<ui::MydataMenuTask*>(CurrentScreen());
            ASSERT_NE(back, nullptr);
            EXPECT_EQ(back->GetCursor(), panel);
            continue;
        }
        auto* later = dynamic_cast<ui::LaterMenuScreen*>(sequence_->GetCurrentScreenTask());
        ASSERT_NE(later, nullptr) << "the notice stands in for the screen";
        later->Update();
        for (rk::game::GameObject* object : game_->GetObjects()) {
            if (dynamic_cast<ui::ObjPopup*>(object) != nullptr) object->Kill();
        }
        game_->RemoveKilledObjects();
        later->Update();
        RunSequence();
        ASSERT_EQ(TopScreen(), kPlayerData) << "back on the player-data menu";
        auto* back = dynamic_cast<ui::MydataMenuTask*>(CurrentScreen());
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetCursor(), panel);
    }
}

}  // namespace app::menu_entries_test
