#include "src/overlay/main_menu/main_menu_seq.h"

#include <initializer_list>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/color_universal_manager.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/ui/menu_selection_state.h"
#include "src/system/network_manager.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_bg.h"
#include "src/ui/activeusername/obj_active_user_name.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/menu_screen_requests.h"

namespace {

// The sequence the current out-game context runs (one at a time).
MainMenuSeq* RunningSequence() { return app::ui::OutgameContext::Current().mainMenu; }

// Screen ids by what they lead to.
constexpr uint32_t kScreenTitle = 0;
constexpr uint32_t kScreenMainMenu = 1;
constexpr uint32_t kScreenStory = 2;
constexpr uint32_t kScreenSoloMenu = 3;
constexpr uint32_t kScreenEndlessMenu = 4;
constexpr uint32_t kScreenTogetherMenu = 5;
constexpr uint32_t kScreenTogetherEndless = 6;
constexpr uint32_t kScreenPlayerData = 7;
constexpr uint32_t kScreenTeamSetting = 9;
constexpr uint32_t kScreenWatchReplays = 13;
constexpr uint32_t kScreenLesson = 14;
constexpr uint32_t kScreenLessonTry = 15;
constexpr uint32_t kScreenLessonMatch = 16;
constexpr uint32_t kScreenOnlineMenu = 17;
constexpr uint32_t kScreenCharacterSelect = 18;
constexpr uint32_t kScreenCharacterSelectOther = 19;
constexpr uint32_t kScreenTeamSelectTournament = 20;
constexpr uint32_t kScreenOnlineStart = 21;
constexpr uint32_t kScreenPuzzleLeagueSelect = 24;
constexpr uint32_t kScreenPuzzleLeague = 25;
constexpr uint32_t kScreenClubSelect = 26;
constexpr uint32_t kScreenClubPrevious = 28;
constexpr uint32_t kScreenRoomMaking = 29;
constexpr uint32_t kScreenInternetEndless = 30;
constexpr uint32_t kScreenMatching = 31;
constexpr uint32_t kScreenClubMatching = 32;
constexpr uint32_t kScreenLeagueStandby = 33;
constexpr uint32_t kScreenClubStandby = 34;
constexpr uint32_t kScreenBlobVersusBlock = 40;
constexpr uint32_t kScreenPosting = 41;
constexpr uint32_t kScreenClubSelectAgain = 47;
constexpr uint32_t kScreenClubMatchingAgain = 48;

constexpr uint32_t kSkillBattleKind = 5;
constexpr uint8_t kMainScreenFade = 0;

std::array<MenuScreenCreator, MainMenuSeq::kScreenCount> g_creators{};

// Ids that end the session: the sequence leaves for a top-level scene.
bool LeavesSession(uint32_t id) {
    switch (id) {
        case kScreenTitle: case kScreenStory: case kScreenLessonMatch: case kScreenCharacterSelect:
        case kScreenCharacterSelectOther: case kScreenTeamSelectTournament: case 22: case 23:
            return true;
        default:
            return false;
    }
}

// Ids that stay on the history without a screen.
bool ShowsNothing(uint32_t id) {
    switch (id) {
        case kScreenOnlineStart: case 35: case 36: case 37: case 43: case 44: case 46:
            return true;
        default:
            return id >= kScreenClubMatchingAgain;
    }
}

MenuScreenCreator CreatorOf(uint32_t id) {
    if (id >= MainMenuSeq::kScreenCount) return nullptr;
    if (g_creators[id] != nullptr) return g_creators[id];
    // A screen not built yet: the "not ready" notice the top menus set, which goes back once
    // it is closed (none when no top menus are there).
    return app::ui::OutgameContext::Current().unbuiltMenuScreen;
}

void SetColorFilterFor(uint32_t topEntry) {
    ColorUniversalManager* colour = ColorUniversalManager::GetInstance();
    if (colour == nullptr) return;
    if (topEntry == kScreenLessonTry) {
        colour->SetContext(0, 1, 1);
    } else if (topEntry != kScreenCharacterSelect && topEntry != kScreenCharacterSelectOther) {
        colour->SetOffContext();
    }
}

// The history a first screen starts with, so that going back walks through its usual
// parents, and the screen the first id shows.
struct FirstScreen {
    uint32_t firstId;
    uint32_t screenId;
    std::initializer_list<uint32_t> history;
};

const FirstScreen kFirstScreens[] = {
    {kScreenSoloMenu, kScreenSoloMenu, {0, 1, 3}},
    {kScreenEndlessMenu, kScreenEndlessMenu, {0, 1, 3, 4}},
    {kScreenTogetherMenu, kScreenTogetherMenu, {0, 1, 5}},
    {kScreenTogetherEndless, kScreenTogetherEndless, {0, 1, 5, 6}},
    {kScreenTeamSetting, kScreenTeamSetting, {0}},
    {kScreenWatchReplays, kScreenWatchReplays, {7, 13}},
    {kScreenLesson, kScreenLesson, {1}},
    {kScreenLessonTry, kScreenLessonTry, {15}},
    {kScreenOnlineMenu, kScreenOnlineMenu, {0, 1, 17}},
    {kScreenPuzzleLeague, kScreenPuzzleLeague, {0, 1, 17, 24, 25}},
    {kScreenClubSelect, kScreenClubSelect, {0, 1, 17, 28, 26}},
    {kScreenClubPrevious, kScreenClubSelect, {0, 1, 17, 28, 26}},
    {kScreenClubStandby, kScreenClubStandby, {0, 1, 17, 34}},
    {35, kScreenMatching, {0, 1, 17, 25, 31}},
    {36, kScreenClubMatching, {0, 1, 17, 28, 26, 32}},
    {kScreenBlobVersusBlock, kScreenBlobVersusBlock, {0, 1, 17, 40}},
    {kScreenPosting, kScreenPosting, {0, 1, 17, 40, 41}},
    {kScreenClubSelectAgain, kScreenClubSelectAgain, {0, 1, 17, 28, 47}},
    {kScreenClubMatchingAgain, kScreenClubMatching, {0, 1, 17, 28, 47, 32}},
};

}  // namespace

// The screens' bases ask the running sequence through these.
constexpr MenuScreenRequests kMainMenuSeqScreenRequests{&MainMenuSeq::RequestScreen, &MainMenuSeq::GetCurrentScreen,
                                                        &MainMenuSeq::PopHistory};

MainMenuSeq::MainMenuSeq(TaskBase* parent, rk::game::GameManager* manager, uint32_t firstId)
    : TaskBase(kGroup, parent), manager_(manager), context_(&app::ui::OutgameContext::Current()) {
    context_->mainMenu = this;
    // The menus made afresh are outside the player-data area: its hold on the shared replay
    // channel goes (and, after an error report, what the area remembers).
    if (context_->releaseBroadcastOnError != nullptr) (void)context_->releaseBroadcastOnError(false);
    if (context_->releaseHeldBroadcast != nullptr) (void)context_->releaseHeldBroadcast();
    SetMenuScreenRequests(&kMainMenuSeqScreenRequests);
    GameState::Get().matchSettings.fromTitle = 0;
    if (ColorUniversalManager* colour = ColorUniversalManager::GetInstance()) colour->SetOffContext();
    CreateMenuBackground();
    CreateActiveUserName();
    ApplyRememberedSelection(&firstId);
    CreateFirstScreen(firstId);
}

MainMenuSeq::~MainMenuSeq() {
    if (context_->mainMenu == this) context_->mainMenu = nullptr;
    if (rk::game::GameObject* background = menuBackground_.Get()) background->Kill();
    if (rk::game::GameObject* name = activeUserName_.Get()) name->Kill();
}

// The screens switch it by message as they open; it stays from one screen to the next.
void MainMenuSeq::CreateMenuBackground() {
    if (manager_ == nullptr) return;
    rk::game::GameObject* background =
        rk::game::GameObjectClass::Instantiate(app::ui::MenuBg::GetClassRecord(), manager_->GetAllocator());
    if (background == nullptr) return;
    manager_->AddGameObject(background);
    TaskBase::AddChildObject(this, background);
    menuBackground_ = rk::game::GameObjectHandle(background);
}

// Made before the first screen, whose opening message shows it; it hears the user entries'
// sign-in changes for as long as the session lasts.
void MainMenuSeq::CreateActiveUserName() {
    if (manager_ == nullptr) return;
    rk::game::GameObject* object =
        rk::game::GameObjectClass::Instantiate(app::ui::ObjActiveUserName::GetStaticClass(), manager_->GetAllocator());
    if (object == nullptr) return;
    auto* name = static_cast<app::ui::ObjActiveUserName*>(object);
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    name->SetUserEntries(input != nullptr ? input->GetUserEntryManager() : nullptr);
    manager_->AddGameObject(name);
    TaskBase::AddChildObject(this, name);
    activeUserName_ = rk::game::GameObjectHandle(name);
}

app::ui::ObjActiveUserName* MainMenuSeq::GetActiveUserName() const {
    return static_cast<app::ui::ObjActiveUserName*>(activeUserName_.Get());
}

void MainMenuSeq::ApplyRememberedSelection(uint32_t* firstId) {
    const uint32_t mode = MenuSelectionState::GetMode();
    if (MenuSelectionState::GetOptionA() == 0 || mode > 11) return;
    switch (mode) {
        case 0: MenuSelectionState::SetOptionA(0); break;
        case 1: *firstId = kScreenSoloMenu; MenuSelectionState::SetMenuFlag(0); break;
        case 2: *firstId = kScreenEndlessMenu; MenuSelectionState::SetMenuFlag(0); break;
        case 3: *firstId = kScreenTogetherMenu; break;
        case 4: *firstId = kScreenTogetherEndless; MenuSelectionState::SetMenuFlag(0); break;
        case 5: *firstId = kScreenLesson; break;
        case 6:
            *firstId = kScreenLessonTry;
            if (ColorUniversalManager* colour = ColorUniversalManager::GetInstance()) colour->SetContext(0, 1, 1);
            break;
        case 7:
            PushHistory(kScreenTitle);
            PushHistory(kScreenMainMenu);
            *firstId = kScreenWatchReplays;
            break;
        case 8:
            // Watching online replays: back to them inside an online session, else the main menu.
            PushHistory(kScreenTitle);
            PushHistory(kScreenMainMenu);
            if (NetworkManager::IsActive()) {
                PushHistory(kScreenOnlineMenu);
                *firstId = kScreenWatchReplays;
            } else {
                *firstId = kScreenMainMenu;
            }
            MenuSelectionState::SetOptionA(0);
            break;
        case 9: *firstId = kScreenStory; break;
        case 10: *firstId = kScreenOnlineStart; break;
        default: *firstId = kScreenTeamSetting; break;
    }
}

void MainMenuSeq::CreateFirstScreen(uint32_t firstId) {
    for (const FirstScreen& first : kFirstScreens) {
        if (first.firstId != firstId) continue;
        for (uint32_t id : first.history) PushHistory(id);
        MenuScreenSetup setup;
        (void)MakeSetup(first.screenId, &setup);
        if (firstId == kScreenClubSelectAgain || firstId == kScreenClubMatchingAgain) {
            setup.record[0] = 1;
        }
        setup.inMenuSequence = (firstId == kScreenWatchReplays || firstId == kScreenClubSelectAgain ||
                                firstId == kScreenClubMatchingAgain) ? 1 : 0;
        CreateScreen(first.screenId, setup);
        return;
    }
    PushHistory(kScreenMainMenu);
    MenuScreenSetup setup;
    (void)MakeSetup(kScreenMainMenu, &setup);
    setup.record[0] = 0;
    CreateScreen(kScreenMainMenu, setup);
}

bool MainMenuSeq::MakeSetup(uint32_t screenId, MenuScreenSetup* setup) {
    const uint32_t firstCursor = RuleToCursorIndex(MenuSelectionState::GetFirstValue());
    const uint32_t secondCursor = RuleToCursorIndex(MenuSelectionState::GetSecondValue());
    setup->inMenuSequence = 1;
    switch (screenId) {
        case kScreenMainMenu:
            setup->record[0] = 1;
            setup->record[1] = static_cast<uint8_t>(secondCursor < 6 ? secondCursor : 0);
            break;
        case kScreenSoloMenu:
        case kScreenTogetherMenu:
            setup->record[0] = endlessMenu_;
            setup->record[1] = static_cast<uint8_t>(firstCursor < 7 ? firstCursor : 0);
            endlessMenu_ = 0;
            break;
        case kScreenEndlessMenu:
        case kScreenTogetherEndless:
        case kScreenInternetEndless:
            setup->record[0] = static_cast<uint8_t>(screenId == kScreenEndlessMenu ? 0
                                                   : screenId == kScreenTogetherEndless ? 1 : 2);
            setup->record[1] = static_cast<uint8_t>(firstCursor < 6 ? firstCursor : 0);
            endlessMenu_ = 1;
            break;
        case kScreenLesson:
            setup->record[0] = static_cast<uint8_t>(
                historyCount_ >= 2 && history_[historyCount_ - 2] == kScreenMainMenu ? 0 : 1);
            break;
        case kScreenClubSelect:
            setup->record[0] = 0;
            break;
        case kScreenClubSelectAgain:
            setup->record[0] = 1;
            break;
        default:
            break;
    }
    return true;
}

void MainMenuSeq::CreateScreen(uint32_t screenId, MenuScreenSetup setup) {
    currentScreen_ = nullptr;
    if (LeavesSession(screenId)) {
        state_ = kStateLeave;
        return;
    }
    if (ShowsNothing(screenId)) return;
    const MenuScreenCreator creator = CreatorOf(screenId);
    if (creator == nullptr) return;
    currentScreen_ = creator(this, manager_, screenId, setup);
    if (currentScreen_ != nullptr) currentScreen_->SetInMenuSequence(1);
}

void MainMenuSeq::PushHistory(uint32_t id) {
    if (historyCount_ >= kHistorySize) return;
    history_[historyCount_++] = id;
}

void MainMenuSeq::ChangeScreen(uint32_t id) {
    if (id == kScreenBack) {
        if (historyCount_ <= 1) {
            historyCount_ = 0;
            state_ = kStateLeave;
            return;
        }
        --historyCount_;
    } else {
        PushHistory(id);
    }
    const uint32_t top = history_[historyCount_ - 1];
    SetColorFilterFor(top);
    MenuScreenSetup setup;
    (void)MakeSetup(top, &setup);
    CreateScreen(top, setup);
}

void MainMenuSeq::Update() {
    switch (state_) {
        case kStateWaitForFade: {
            const float brightness = ScreenFade::GetBrightness(kMainScreenFade);
            if (brightness != 0.0f && brightness != lastBrightness_) {
                lastBrightness_ = brightness;
                return;
            }
            state_ = kStateRun;
            return;
        }
        case kStateRun:
            RunRequests();
            return;
        default:
            Leave();
            return;
    }
}

void MainMenuSeq::RunRequests() {
    if (requestPending_) {
        if (currentScreen_ != nullptr) {
            // The old screen closes first; the new one is made on the next frame.
            closingScreen_ = currentScreen_;
            currentScreen_ = nullptr;
        } else {
            requestPending_ = false;
            ChangeScreen(requestedId_);
        }
    }
    if (closingScreen_ != nullptr && closingScreen_->CanLeave()) {
        TaskBase::Kill(closingScreen_);
        closingScreen_ = nullptr;
    }
}

void MainMenuSeq::Leave() {
    if (left_) return;
    left_ = true;
    if (historyCount_ == 0) {
        SceneSequence::PopScene();
        return;
    }
    switch (history_[historyCount_ - 1]) {
        case kScreenTitle:
            SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
            SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneTitle);
            return;
        case kScreenStory:
            SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
            SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneAdventureMap);
            return;
        case kScreenLessonMatch:
            SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
            SceneSequence::ChangeSceneUnwind(SceneSequence::kSceneLessonManager);
            return;
        case kScreenCharacterSelect:
        case kScreenCharacterSelectOther:
        case kScreenTeamSelectTournament: {
            if (NetworkManager::IsActive()) {
                SceneSequence::SetParam(SceneSequence::kSceneMainMenu, 0);
            } else {
                SceneSequence::PushScene(SceneSequence::kSceneMainMenu);
            }
            const uint32_t top = history_[historyCount_ - 1];
            const bool skillBattle = GameState::Get().matchSettings.gameKind == static_cast<int32_t>(kSkillBattleKind);
            SceneSequence::ChangeSceneUnwind(top == kScreenTeamSelectTournament ? SceneSequence::kSceneTeamSelectTournament
                                             : skillBattle ? SceneSequence::kSceneTeamSelect
                                                           : SceneSequence::kSceneCharacterSelect);
            return;
        }
        default:
            // Nothing to leave for: the session waits for the scene to change.
            return;
    }
}

MainMenuSeq* MainMenuSeq::GetInstance() { return RunningSequence(); }

void MainMenuSeq::RequestScreen(uint32_t id) {
    MainMenuSeq* running = RunningSequence();
    if (running == nullptr) return;
    running->requestPending_ = true;
    running->requestedId_ = id;
}

bool MainMenuSeq::IsScreenInHistory(uint32_t id) {
    MainMenuSeq* running = RunningSequence();
    if (running == nullptr) return false;
    for (uint32_t i = 0; i < running->historyCount_; ++i) {
        if (running->history_[i] == id) return true;
    }
    return false;
}

bool MainMenuSeq::IsPreviousScreen(uint32_t id) {
    MainMenuSeq* running = RunningSequence();
    if (running == nullptr) return false;
    if (running->historyCount_ < 2) return id == kScreenBack;
    return running->history_[running->historyCount_ - 2] == id;
}

rk::game::GameObject* MainMenuSeq::GetCurrentScreen() { return nullptr; }

void MainMenuSeq::PopHistory() {
    MainMenuSeq* running = RunningSequence();
    if (running == nullptr || running->historyCount_ == 0) return;
    if (--running->historyCount_ == 0) running->state_ = kStateLeave;
}

bool MainMenuSeq::SetScreenCreator(uint32_t id, MenuScreenCreator creator) {
    if (id >= kScreenCount) return false;
    g_creators[id] = creator;
    return true;
}

bool MainMenuSeq::HasScreenCreator(uint32_t id) { return id < kScreenCount && g_creators[id] != nullptr; }
