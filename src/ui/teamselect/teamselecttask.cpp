#include "src/ui/teamselect/teamselecttask.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "src/game/color_universal_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/ui/gamesetting/option_lists.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/ui/characterselect/character_select_background.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/menu_selection_state.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/ui/teamselect/obj_team_select.h"
#include "src/ui/teamselect/obj_team_select_adv.h"
#include "src/ui/teamselect/obj_team_select_boss.h"
#include "src/ui/teamselect/obj_team_select_tournament.h"

namespace app::ui::teamselect {
namespace {

constexpr uint32_t kTeamSelectScene = 9;
constexpr uint32_t kPreGameSettingsScene = 12;
constexpr uint32_t kHeaderMain = 8;
constexpr uint32_t kHeaderSkillBattle = 0;
constexpr uint32_t kHeaderStyleNormal = 0;
constexpr uint32_t kHeaderStyleInternet = 1;
constexpr uint32_t kHeaderStyleTogether = 2;
constexpr int32_t kFooterComputerLabel = 27;
constexpr int32_t kFooterPlainLabel = 3;
constexpr uint8_t kFooterPriority = 9;
constexpr uint32_t kMenuModeAlone = 3;
constexpr uint32_t kMenuModeComputer = 1;
constexpr uint32_t kMenuModeTeamSetting = 11;
constexpr float kBlack = ScreenFade::kBlack;
constexpr uint8_t kFadeScreen = 0;
constexpr uint16_t kFadeFrames = 16;
constexpr uint16_t kComputerIdentityBits = 0x78;
constexpr uint16_t kOwnLevelBits = 0x3;
constexpr int32_t kStoryContext = Gumo::kContextStory;

uint8_t CountComputerPlayers(uint8_t players) {
    uint8_t computers = 0;
    for (uint32_t p = 0; p < players && p < GameState::kPlayerCount; ++p) {
        if ((GetPlayerSetup(&p)->control & kComputerIdentityBits) != 0) ++computers;
    }
    return computers;
}

// The stage behind the screen: the first of the stages the player may have.
uint32_t FirstStageIndex(uint32_t /*count*/) { return 0; }

// Every kind has its screen; a kind outside them goes back where it came from.
bool HasScreen(TeamSelectKind kind) { return static_cast<uint32_t>(kind) <= static_cast<uint32_t>(TeamSelectKind::kOnlineBoss); }

}  // namespace

TeamSelectTask::TeamSelectTask(TaskBase* parent, rk::game::GameManager* manager, TeamSelectKind kind)
    : CommonPopupOwnerMenuTask(parent), manager_(manager), kind_(kind) {
    const uint8_t players = GetGameState()->playerCount;
    const bool computers = CountComputerPlayers(players) > 0;
    switch (kind_) {
        case TeamSelectKind::kNormal:
            headerSub_ = kHeaderSkillBattle;
            headerStyle_ = computers ? kHeaderStyleNormal : kHeaderStyleTogether;
            MenuSelectionState::SetMode(computers ? kMenuModeComputer : kMenuModeAlone);
            footerLabel_ = kFooterComputerLabel;
            makesReturnButton_ = true;
            break;
        case TeamSelectKind::kTournament:
            headerSub_ = kHeaderSkillBattle;
            headerStyle_ = kHeaderStyleTogether;
            makesReturnButton_ = true;
            break;
        case TeamSelectKind::kAdventure:
        case TeamSelectKind::kOnlineBoss:
            footerLabel_ = kFooterPlainLabel;
            break;
        case TeamSelectKind::kOnline:
            headerSub_ = kHeaderSkillBattle;
            headerStyle_ = kHeaderStyleInternet;
            footerLabel_ = kFooterPlainLabel;
            break;
    }
    straightToMatch_ = kind_ == TeamSelectKind::kOnline || kind_ == TeamSelectKind::kOnlineBoss;
    MakeWidgets();
    if (GameKindSelection* rules = PreGameSetting::GetRuleSettingsOfGameKind(GetGameState()->gameKind)) rules->chosenStage = 0xFFFF;
    stageId_ = ChooseCharacterSelectStage(&FirstStageIndex);
}

TeamSelectTask::~TeamSelectTask() {
    if (ObjTeamSelectBase* screen = GetScreen()) screen->Close();
    if (net::NetworkInviteCheckerTask::IsAccepting()) {
        MenuSelectionState::SetMode(0);
        net::NetworkInviteCheckerTask::LeaveCurrentMode(nullptr);
    }
}

void TeamSelectTask::MakeWidgets() {
    if (manager_ == nullptr) return;
    if (auto* header = static_cast<UIIndex*>(rk::game::GameObjectClass::Instantiate(UIIndex::GetStaticClass()))) {
        header->Setup(kHeaderMain, headerSub_, headerStyle_, {});
        manager_->AddGameObject(header);
        header_ = rk::game::GameObjectHandle(header);
        TaskBase::AddChildObject(this, header);
    }
    if (makesFooter_) {
        if (auto* footer = static_cast<ObjFooter*>(rk::game::GameObjectClass::Instantiate(ObjFooter::GetStaticClass()))) {
            ObjFooter::Labels labels;
            labels.dialogueVariant = 0;
            labels.whiteBoxVisible = 1;
            labels.menuVisible = 1;
            labels.keepShapes = 0;
            labels.deviceFollow = 1;
            labels.label = footerLabel_;
            labels.drawPriority = kFooterPriority;
            footer->SetLabels(labels);
            manager_->AddGameObject(footer);
            footer_ = rk::game::GameObjectHandle(footer);
            TaskBase::AddChildObject(this, footer);
        }
    }
    if (makesReturnButton_) {
        if (auto* button = static_cast<ObjReturn*>(rk::game::GameObjectClass::Instantiate(ObjReturn::GetStaticClass()))) {
            button->SetMode(1);
            manager_->AddGameObject(button);
            returnButton_ = rk::game::GameObjectHandle(button);
            TaskBase::AddChildObject(this, button);
        }
    }
}

ObjTeamSelectBase* TeamSelectTask::GetScreen() const {
    rk::game::GameObject* object = screen_.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectBase*>(object) : nullptr;
}

void TeamSelectTask::CreateScreen() {
    const uint8_t players = GetGameState()->playerCount;
    if (kind_ == TeamSelectKind::kNormal) {
        for (uint32_t p = 0; p < players && p < GameState::kPlayerCount; ++p) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&p);
            setup.gumoLevel = static_cast<uint16_t>(setup.gumoLevel & ~kOwnLevelBits);
            SetPlayerSetup(&p, &setup);
        }
    }
    if (manager_ == nullptr || !HasScreen(kind_)) return;
    TeamSelectSetup setup;
    setup.kind = kind_;
    setup.localPlayer = GetLocalPlayerIndex();
    setup.playerCount = players;
    setup.computerCount = kind_ == TeamSelectKind::kNormal ? CountComputerPlayers(players) : 0;
    if (kind_ == TeamSelectKind::kOnline || kind_ == TeamSelectKind::kOnlineBoss) {
        const net::NetworkManager* network = net::NetworkManager::GetInstance();
        const net::BaseMatching* matching = network != nullptr ? network->GetMatching() : nullptr;
        if (matching != nullptr && matching->GetRoomPlayerCount() != 0) {
            setup.playerCount = static_cast<uint8_t>(matching->GetRoomPlayerCount());
        }
    }
    ObjTeamSelectBase* screen = nullptr;
    if (kind_ == TeamSelectKind::kAdventure) {
        auto* story = static_cast<ObjTeamSelectAdv*>(rk::game::GameObjectClass::Instantiate(ObjTeamSelectAdv::GetStaticClass()));
        if (story != nullptr) story->Configure();
        screen = story;
    } else if (kind_ == TeamSelectKind::kTournament) {
        auto* tournament = static_cast<ObjTeamSelectTournament*>(
            rk::game::GameObjectClass::Instantiate(ObjTeamSelectTournament::GetStaticClass()));
        const GameState::GameSetting8P& eight = *GetGameSetting8P();
        if (tournament != nullptr) tournament->Configure({eight.playerCount, eight.computerCount});
        screen = tournament;
    } else if (kind_ == TeamSelectKind::kOnlineBoss) {
        auto* boss = static_cast<ObjTeamSelectBoss*>(rk::game::GameObjectClass::Instantiate(ObjTeamSelectBoss::GetStaticClass()));
        if (boss != nullptr) boss->Configure(setup);
        screen = boss;
    } else {
        auto* normal = static_cast<ObjTeamSelect*>(rk::game::GameObjectClass::Instantiate(ObjTeamSelect::GetStaticClass()));
        if (normal != nullptr) normal->Configure(setup);
        screen = normal;
    }
    if (screen == nullptr) return;
    manager_->AddGameObject(screen);
    TaskBase::AddChildObject(this, screen);
    screen_ = rk::game::GameObjectHandle(screen);
    if (Gumo::P2P::IsStageBackgroundId(stageId_)) background_ = new Gumo::P2P::PreGameSettingBg(this, static_cast<uint8_t>(stageId_));
}

void TeamSelectTask::Update() {
    switch (stage_) {
        case kStageLoad:
            // The team-select layouts are resident with the other menu packs.
            stage_ = kStageCreate;
            return;
        case kStageCreate:
            CreateScreen();
            stage_ = kStageRun;
            return;
        case kStageRun:
            if (screen_.IsNull() && !HasScreen(kind_)) {
                // A kind whose screen is not built goes back to where it came from.
                result_ = kResultBack;
                stage_ = kStageFadeOut;
                return;
            }
            if (const ObjTeamSelectBase* screen = GetScreen(); screen != nullptr && screen->IsFinished()) {
                result_ = screen->GetResult();
                stage_ = kStageFadeOut;
            }
            if (net::NetworkInviteCheckerTask::IsAccepting()) {
                result_ = kResultInvitation;
                stage_ = kStageFadeOut;
            }
            return;
        case kStageFadeOut:
            if (ScreenFade::GetBrightness(kFadeScreen) != kBlack) {
                (void)ScreenFade::StepToBlack(kFadeScreen, kFadeFrames);
                return;
            }
            stage_ = kStageClose;
            return;
        case kStageClose:
            if (ObjTeamSelectBase* screen = GetScreen()) screen->Close();
            if (background_ != nullptr && TaskBase::IsValid(background_)) TaskBase::Kill(background_);
            background_ = nullptr;
            stage_ = kStageWait;
            return;
        case kStageWait:
            if (screen_.Get() == nullptr) stage_ = kStageLeave;
            return;
        case kStageLeave:
            Leave();
            return;
        default:
            return;
    }
}

void TeamSelectTask::Leave() {
    if (ColorUniversalManager* filter = ColorUniversalManager::GetInstance()) filter->SetTypeAndStrength(0, 0);
    for (const rk::game::GameObjectHandle& handle : {header_, footer_}) {
        if (rk::game::GameObject* object = handle.Get()) object->Kill();
    }
    stage_ = kStageDone;
    switch (result_) {
        case kResultDecided:
            (void)SceneSequence::ChangeSceneUnwind(straightToMatch_ ? SceneSequence::kSceneMatch : kPreGameSettingsScene);
            return;
        case kResultBack:
            SceneSequence::PopScene();
            return;
        case kResultTeamSetting:
            MenuSelectionState::SetMode(kMenuModeTeamSetting);
            (void)SceneSequence::ChangeScene(SceneSequence::kSceneMainMenu);
            return;
        default:
            TaskBase::Kill(this);
            return;
    }
}

TeamSelectKind TeamSelectTask::VersusKindNow() {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network != nullptr && network->IsInternetSession()) return TeamSelectKind::kOnline;
    if (GetGameState()->playContext == kStoryContext) return TeamSelectKind::kAdventure;
    return TeamSelectKind::kNormal;
}

TaskBase* TeamSelectTask::CreateVersus(TaskBase* parent, rk::game::GameManager* manager) {
    return new TeamSelectTask(parent, manager, VersusKindNow());
}

TaskBase* TeamSelectTask::CreateTournament(TaskBase* parent, rk::game::GameManager* manager) {
    return new TeamSelectTask(parent, manager, TeamSelectKind::kTournament);
}

TaskBase* TeamSelectTask::CreateOnlineBoss(TaskBase* parent, rk::game::GameManager* manager) {
    return new TeamSelectTask(parent, manager, TeamSelectKind::kOnlineBoss);
}

// Only the versus scene is registered: the menus' sequence names scene 11 for a tournament's
// team select, so the online boss battle's creator waits for the online screens that open it.
void TeamSelectTask::Register() { (void)SceneSequence::SetSceneTaskCreator(kTeamSelectScene, &TeamSelectTask::CreateVersus); }

}  // namespace app::ui::teamselect
