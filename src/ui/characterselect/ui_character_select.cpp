#include "src/ui/characterselect/ui_character_select.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/input_manager.h"
#include "src/game/blob_rules/gumo_chara_table.h"
#include "src/game/color_universal_manager.h"
#include "src/game/scene_sequence.h"
#include "src/graphic/draw_list.h"
#include "src/network/league/network_invite_checker_task.h"
#include "src/network/network_manager.h"
#include "src/overlay/gumo2p/bg/pre_game_setting_bg.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/system/random.h"
#include "src/system/win/input_win.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/characterselect/character_select_background.h"
#include "src/ui/characterselect/character_select_layout_view.h"
#include "src/ui/characterselect/character_select_matching_session.h"
#include "src/ui/characterselect/character_select_packages.h"
#include "src/ui/characterselect/character_select_step_selector.h"
#include "src/ui/characterselect/character_select_view.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "src/ui/characterselect/ui_character_select_team.h"
#include "src/ui/persistent_menu_bg.h"
#include "src/ui/outgameobject/loading_object.h"
#include "src/ui/outgameobject/obj_footer.h"
#include "src/ui/outgameobject/obj_return.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/mainmenu/ui_index.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

const rk::game::GameObjectClass kScreenClass("UICharacterSelect", sizeof(UICharacterSelect), &UICharacterSelect::Create);

constexpr int32_t kScreenEightPlayerContext = 4;
constexpr int32_t kScreenFixedTeamsContext = 6;
constexpr int32_t kScreenEndlessContext = 5;
constexpr uint8_t kFadeScreen = 0;
constexpr uint32_t kBgmSlot = 0;
constexpr uint32_t kBgmCue = 2;
constexpr uint32_t kMusicStopFrames = 16;
constexpr uint16_t kEndlessMaxSpeedBit = 0x2;
constexpr uint32_t kTeamPhasePlayers = 3;
// Over the screen's own layouts.
constexpr int32_t kFooterPriority = 110;

struct FooterLabel {
    uint32_t mask;
    int32_t label;
};
constexpr FooterLabel kFooterLabels[] = {{2, 6},   {3, 0},  {7, 13}, {33, 16}, {35, 8},
                                         {39, 9}, {41, 15}, {43, 7}, {47, 4}};

namespace footer {
constexpr uint32_t kDecide = 0x1;
constexpr uint32_t kBack = 0x2;
constexpr uint32_t kPlayers = 0x4;
constexpr uint32_t kVoiceChange = 0x8;
constexpr uint32_t kStart = 0x20;
}  // namespace footer

// Status word: bits 0 and 2 cleared, bit 1 set; level word: bits 0 and 1 kept, the blob
// level in 2 to 5; flags word: style and voice change kept, the four-block level in 0 to 3.
constexpr uint16_t kStatusClear = 0x5;
constexpr uint16_t kStatusSet = 0x2;
constexpr uint16_t kLevelKeep = 0x3;
constexpr uint16_t kFlagsKeep = 0xC000;

// The screen's layouts are one pack of the image.
constexpr const char* kScreenPackage = "ui/ui_charaselect";

uint16_t TraitLevel(uint8_t traits) { return static_cast<uint16_t>((traits >> 3) & 0xF); }

uint32_t PickStageBelow(uint32_t count) {
    return count == 0 ? 0 : static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(count)));
}

}  // namespace

rk::game::GameObject* UICharacterSelect::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UICharacterSelect(allocator);
}

const rk::game::GameObjectClass* UICharacterSelect::GetStaticClass() { return &kScreenClass; }

void UICharacterSelect::Register() {
    (void)SceneSequence::SetSceneObjectClass(SceneSequence::kSceneCharacterSelect, &kScreenClass);
}

UICharacterSelect::UICharacterSelect(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kCharacterSelectLayer);
    SetOwnPhaseMask(0x1);
    context_.input = &defaultInput_;
    context_.sound = &defaultSound_;
}

UICharacterSelect::~UICharacterSelect() {
    if (context_.session != nullptr && connectionOpen_) context_.session->CloseConnection();
    if (view_ != nullptr) TaskBase::Kill(view_);
    if (packages_ != nullptr) packages_->ReleaseAll();
}

std::vector<std::string> UICharacterSelect::PackagesOf(int32_t stage) {
    std::vector<std::string> packages = {kScreenPackage};
    std::string stagePackage;
    if (Gumo::P2P::FormatStageUiPackage(&stagePackage, stage)) packages.push_back(stagePackage);
    return packages;
}

void UICharacterSelect::QueuePackages() {
    if (packages_ == nullptr) return;
    for (const std::string& package : PackagesOf(stage_)) packages_->Queue(package.c_str());
}

// The menus' mask for the players on screen; the players may toggle the filter, each for
// themselves where the match allows it. Online every player's target may be toggled.
void UICharacterSelect::SwitchColorFilter() {
    ColorUniversalManager* colours = ColorUniversalManager::GetInstance();
    if (colours == nullptr) return;
    colours->SetContext(GetColorFilterModeIndex(), 1, IsColorFilterAllowed() ? 1 : 0);
    if (context_.IsOnline()) colours->EnableAllTargets();
}

void UICharacterSelect::ReleaseColorFilter() {
    ColorUniversalManager* colours = ColorUniversalManager::GetInstance();
    if (colours == nullptr) return;
    colours->SetTypeAndStrength(0, 0);
    colours->DisableAllTargets();
}

void UICharacterSelect::ReadPlayers() {
    GameState::MatchSettings& match = *GetGameState();
    context_.eightPlayerContext = match.playContext == kScreenEightPlayerContext;
    uint32_t count = 0;
    if (context_.eightPlayerContext) {
        const GameState::GameSetting8P& eight = *GetGameSetting8P();
        count = eight.playerCount > eight.computerCount ? eight.playerCount - eight.computerCount : 0;
    } else {
        count = GetPlayerCount();
    }
    const uint32_t limit = context_.eightPlayerContext ? kMaxSelectPlayers : kMaxRecordPlayers;
    context_.playerCount = count < limit ? count : limit;
    uint32_t humans = 0;
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        context_.setups[i] = context_.eightPlayerContext ? GetPlayerSetup8P(&i) : GetPlayerSetup(&i);
        if (IsComputer(*context_.setups[i])) {
            hasComputer_ = true;
        } else {
            ++humans;
        }
    }
    severalHumans_ = hasComputer_ && humans > 1;
    // The grid's inputs: one online and in the eight-player context, else one per person.
    context_.keyboardMouseInput = context_.FindKeyboardMouseInput(context_.eightPlayerContext || context_.IsOnline() ? 1 : humans);
    for (uint32_t id = 0; id < kCharacterCount && !voiceChangeExists_; ++id) {
        voiceChangeExists_ = context_.IsUnlocked(id) && context_.IsVoiceChangeAvailable(id);
    }
    if (match.playContext == kScreenEndlessContext) {
        for (uint32_t i = 0; i < match.playerCount && i < kMaxRecordPlayers; ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.gumoLevel = static_cast<uint16_t>(setup.gumoLevel & ~kEndlessMaxSpeedBit);
            SetPlayerSetup(&i, &setup);
        }
    }
    if (context_.playerCount <= 1) {
        layout_ = 0;
    } else if (context_.playerCount == 2) {
        layout_ = 1;
    } else if (context_.playerCount <= kMaxRecordPlayers) {
        layout_ = 2;
    } else {
        layout_ = 3;
    }
    if (context_.eightPlayerContext) layout_ = 3;
}

void UICharacterSelect::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    context_.manager = manager;
    RefreshFirstActivePad();
    if (context_.session == nullptr && CharacterSelectMatchingSession::IsOnlineSession()) {
        app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
        ownSession_ = std::make_unique<CharacterSelectMatchingSession>(network->GetMatching(), network);
        context_.session = ownSession_.get();
    }
    if (packages_ == nullptr) {
        ownPackages_ = std::make_unique<CharacterSelectPackages>(GetAllocator());
        packages_ = ownPackages_.get();
    }
    ReadPlayers();
    menuBackground_ = CreatePersistentMenuBg();
    stage_ = ChooseCharacterSelectStage(&PickStageBelow);
    SwitchColorFilter();
    if (context_.IsOnline()) {
        for (uint32_t i = 0; i < context_.playerCount && i < kMaxRecordPlayers; ++i) {
            const GameState::PlayerSetup& setup = *context_.setups[i];
            uint8_t flags = 0;
            if ((setup.klotLevel & kStyleBit) != 0) flags |= record_flag::kFourBlockStyle;
            if ((setup.klotLevel & kVoiceChangeBit) != 0) flags |= record_flag::kVoiceChange;
            current_[i] = CharacterSelectRecord{setup.characterId, 0, flags};
        }
        previous_ = current_;
    }
    if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) {
        sound->SetBgm(kBgmSlot, kBgmCue);
        (void)sound->PlayBgm(kBgmSlot, 0);
    }
    // The grid takes pointer clicks, so the mouse step runs while the screen is up.
    if (Input::InputPf* input = Input::InputPf::GetPlatformInstance()) input->SetMouseMoveEnabled(true);
    state_ = StateBoot;
}

void UICharacterSelect::OnRemovedFromGame(rk::game::GameManager* manager) {
    if (context_.session != nullptr && connectionOpen_) {
        context_.session->CloseConnection();
        connectionOpen_ = false;
    }
    GameObject::OnRemovedFromGame(manager);
}

template <typename T>
T* UICharacterSelect::AddChildObject(T* child) {
    if (child == nullptr) return nullptr;
    AddChild(child);
    GetManager()->AddGameObject(child);
    return child;
}

void UICharacterSelect::CreateChildren() {
    auto* grid = static_cast<UICharacterSelectIcon*>(rk::game::GameObjectClass::Instantiate(UICharacterSelectIcon::GetStaticClass()));
    if (grid != nullptr) {
        grid->SetContext(&context_);
        grid_ = rk::game::GameObjectHandle(AddChildObject(grid));
    }
    auto* style = static_cast<UICharacterSelectStyle*>(rk::game::GameObjectClass::Instantiate(UICharacterSelectStyle::GetStaticClass()));
    if (style != nullptr) {
        style->SetContext(&context_);
        style_ = rk::game::GameObjectHandle(AddChildObject(style));
    }
    auto* control =
        static_cast<UICharacterSelectControl*>(rk::game::GameObjectClass::Instantiate(UICharacterSelectControl::GetStaticClass()));
    if (control != nullptr) {
        control->SetContext(&context_);
        control_ = rk::game::GameObjectHandle(AddChildObject(control));
    }
    if (IsTeamPhaseNeeded()) {
        auto* team = static_cast<UICharacterSelectTeam*>(rk::game::GameObjectClass::Instantiate(UICharacterSelectTeam::GetStaticClass()));
        if (team != nullptr) {
            team->SetSetup(&context_, current_.data());
            team_ = rk::game::GameObjectHandle(AddChildObject(team));
        }
    }
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        auto* panel =
            static_cast<UICharacterSelectPlayer*>(rk::game::GameObjectClass::Instantiate(UICharacterSelectPlayer::GetStaticClass()));
        if (panel == nullptr) continue;
        UICharacterSelectPlayer::Setup setup;
        setup.layout = layout_;
        setup.player = i;
        setup.setup = context_.setups[i];
        setup.context = &context_;
        // Only the local player's panel writes its record; the exchange writes the others.
        setup.record = i < kMaxRecordPlayers && IsLocalPlayer(i) ? &current_[i] : nullptr;
        panel->SetSetup(setup);
        panels_[i] = rk::game::GameObjectHandle(AddChildObject(panel));
    }
}

// The key help along the bottom, shown from the first label the panels give it, and the
// return button, whose taps reach the grid, the selectors and the team window as their cancel.
void UICharacterSelect::CreateFooterAndReturn() {
    auto* footer = static_cast<ObjFooter*>(rk::game::GameObjectClass::Instantiate(ObjFooter::GetStaticClass()));
    if (footer != nullptr) {
        ObjFooter::Labels labels;
        labels.menuVisible = 0;
        labels.label = ObjFooter::kNoLabel;
        labels.drawPriority = kFooterPriority;
        footer->SetLabels(labels);
        AddChildObject(footer);
    }
    auto* button = static_cast<ObjReturn*>(rk::game::GameObjectClass::Instantiate(ObjReturn::GetStaticClass()));
    if (button != nullptr) {
        AddChildObject(button);
        layoutView_->SetReturnButton(button);
    }
}

namespace {

constexpr uint32_t kCharacterSelectHeader = 7;
constexpr uint32_t kNoHeaderSubLine = 24;
constexpr uint32_t kHeaderStyleUnused = 4;
// The header's sub line for each game kind 0 to 14.
constexpr std::array<uint32_t, 15> kHeaderSubLineOfKind = {8, 3, 4, 2, 5, 0, kNoHeaderSubLine, 1, 1, 1, 7, 6, 9, 10, 11};
constexpr uint32_t kHeaderStyleLocal = 0;
constexpr uint32_t kHeaderStyleInternet = 1;
constexpr uint32_t kHeaderStyleTogether = 2;

}  // namespace

UICharacterSelect::HeaderLines UICharacterSelect::HeaderLinesOf(uint32_t gameKind, int32_t playContext, bool internetMode) {
    if (gameKind >= kHeaderSubLineOfKind.size() || kHeaderSubLineOfKind[gameKind] == kNoHeaderSubLine) {
        return {kNoHeaderSubLine, kHeaderStyleUnused};
    }
    uint32_t style = kHeaderStyleUnused;
    switch (playContext) {
        case 0:
        case 2:
        case 5: style = kHeaderStyleLocal; break;
        case 1:
        case 4:
        case 6: style = internetMode ? kHeaderStyleInternet : kHeaderStyleTogether; break;
        default: break;
    }
    return {kHeaderSubLineOfKind[gameKind], style};
}

// The screen header names the screen, the game kind and how it is played; it goes with the screen.
void UICharacterSelect::CreateHeader() {
    auto* header = static_cast<UIIndex*>(UIIndex::Create(GetAllocator()));
    if (header == nullptr) return;
    const GameState::MatchSettings& match = *GetGameState();
    const app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
    const bool internetMode = network != nullptr && network->IsInternetMode();
    const HeaderLines lines = HeaderLinesOf(match.gameKind, match.playContext, internetMode);
    header->Setup(kCharacterSelectHeader, lines.subIndex, lines.style, {});
    header_ = rk::game::GameObjectHandle(AddChildObject(header));
}

UIIndex* UICharacterSelect::GetHeader() const { return static_cast<UIIndex*>(header_.Get()); }

UICharacterSelectPlayer* UICharacterSelect::GetPanel(uint32_t player) const {
    return player < kMaxSelectPlayers ? static_cast<UICharacterSelectPlayer*>(panels_[player].Get()) : nullptr;
}

LoadingObject* UICharacterSelect::GetLoading() const { return static_cast<LoadingObject*>(loading_.Get()); }

Gumo::P2P::PreGameSettingBg* UICharacterSelect::GetStageBackground() const {
    return static_cast<Gumo::P2P::PreGameSettingBg*>(stageBackground_.Get());
}

UICharacterSelectIcon* UICharacterSelect::GetGrid() const { return static_cast<UICharacterSelectIcon*>(grid_.Get()); }

UICharacterSelectTeam* UICharacterSelect::GetTeam() const { return static_cast<UICharacterSelectTeam*>(team_.Get()); }

UICharacterSelectStyle* UICharacterSelect::GetStyleSelector() const {
    return static_cast<UICharacterSelectStyle*>(style_.Get());
}

UICharacterSelectControl* UICharacterSelect::GetControlSelector() const {
    return static_cast<UICharacterSelectControl*>(control_.Get());
}

bool UICharacterSelect::IsTeamPhaseNeeded() const {
    const int32_t playContext = GetGameState()->playContext;
    return playContext != kScreenEightPlayerContext && playContext != kScreenFixedTeamsContext &&
           context_.playerCount >= kTeamPhasePlayers;
}

void UICharacterSelect::ChangeState(State next) {
    ExitState();
    state_ = next;
    EnterState();
}

void UICharacterSelect::ExitState() {
    switch (state_) {
        case StateBoot: SetReturnButtonEnabled(GetManager(), false); break;
        case StateSetup:
            if (auto* loading = static_cast<LoadingObject*>(loading_.Get())) loading->Close();
            break;
        case StateOnlineWait:
            connectionOpen_ = false;
            if (context_.session != nullptr) context_.session->CloseConnection();
            break;
        default: break;
    }
}

void UICharacterSelect::EnterState() {
    switch (state_) {
        case StateLoad: QueuePackages(); break;
        case StateLoading:
            if (auto* loading = static_cast<LoadingObject*>(rk::game::GameObjectClass::Instantiate(LoadingObject::GetStaticClass()))) {
                loading->SetShowAtOnce(true);
                loading_ = rk::game::GameObjectHandle(AddChildObject(loading));
            }
            break;
        case StateSetup:
            CreateChildren();
            stageBackground_.Set(StartCharacterSelectBackground(this, stage_));
            CreateHeader();
            layoutView_ = CharacterSelectLayoutView::Create(this);
            if (layoutView_ == nullptr) {
                view_ = new CharacterSelectView(this);
            } else {
                CreateFooterAndReturn();
            }
            if (context_.IsOnline()) {
                connectionOpen_ = true;
                context_.session->OpenConnection();
            }
            break;
        case StateOnlineWait:
            context_.session->ResetLocalSlot();
            clockStart_ = context_.session->GetClock();
            break;
        case StateSelect: {
            phase_ = kPhaseCharacters;
            timer_ = 0.0f;
            stateFlags_ &= static_cast<uint8_t>(~kFlagDecideAllCharacters);
            MsgCharacterSelectChangeState change({kPhaseCharacters});
            SendToScreen(GetManager(), change);
            break;
        }
        case StateTeamSelect: {
            phase_ = kPhaseTeams;
            timer_ = 0.0f;
            stateFlags_ &= static_cast<uint8_t>(~kFlagDecideAllTeams);
            MsgCharacterSelectChangeState change({kPhaseTeams});
            SendToScreen(GetManager(), change);
            break;
        }
        case StateOut:
            if (Sound::SoundFrontEnd* sound = Sound::GetFrontEnd()) sound->StopAllBgm(kMusicStopFrames);
            break;
        case StateExit: Leave(); break;
        default: break;
    }
}

void UICharacterSelect::Leave() {
    if ((stateFlags_ & kFlagInvitation) != 0) {
        Kill();
        return;
    }
    if ((stateFlags_ & kFlagForceFinish) != 0) {
        SceneSequence::PopScene();
        return;
    }
    ReleaseColorFilter();
    if (!context_.IsOnline()) {
        (void)SceneSequence::ChangeScene(kSettingsScene);
        return;
    }
    WriteRemoteSetups();
    (void)SceneSequence::ChangeSceneUnwind(GetNextScene());
}

uint32_t UICharacterSelect::GetNextScene() const {
    if (!context_.IsOnline()) return kSettingsScene;
    GameState::MatchSettings settings = *GetGameState();
    const bool mixed = settings.gameKind >= 7 && settings.gameKind <= 9;
    if (context_.playerCount < kTeamPhasePlayers) {
        switch (settings.playContext) {
            case kScreenEndlessContext: return 7;
            case 2:
            case kScreenFixedTeamsContext:
                settings.playerCount = 2;
                SetMatchSettings(&settings);
                return mixed ? 36 : 7;
            case -1:
            case 7: return 1;
            default: return mixed ? 34 : 16;
        }
    }
    if (settings.gameKind == 0) return 33;
    if (settings.gameKind <= 6) return 32;
    if (mixed) return 35;
    if (settings.gameKind <= 14) return 33;
    return 32;
}

void UICharacterSelect::WriteRemoteSetups() {
    const uint32_t local = GetLocalPlayerIndex();
    for (uint32_t i = 0; i < context_.playerCount && i < kMaxRecordPlayers; ++i) {
        if (i == local) continue;
        GameState::PlayerSetup setup = *GetPlayerSetup(&i);
        const CharacterSelectRecord& record = current_[i];
        setup.characterId = record.character;
        setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & ~(kStyleBit | kVoiceChangeBit)) |
                                                ((record.flags & record_flag::kFourBlockStyle) != 0 ? kStyleBit : 0) |
                                                ((record.flags & record_flag::kVoiceChange) != 0 ? kVoiceChangeBit : 0));
        const uint32_t team = (setup.control & kTeamMask) >> kTeamShift;
        if (record.team != 0 && record.team != team) (void)StoreTeam(&setup, record.team);
        SetPlayerSetup(&i, &setup);
    }
}

bool UICharacterSelect::AllPanelsComplete() const {
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        const UICharacterSelectPlayer* panel = GetPanel(i);
        if (panel == nullptr || !panel->IsComplete()) return false;
    }
    return context_.playerCount > 0;
}

void UICharacterSelect::CompleteCharacterPhase() {
    const int32_t playContext = GetGameState()->playContext;
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        GameState::PlayerSetup setup = GetPanel(i)->GetSetupCopy();
        const auto character = static_cast<int8_t>(setup.characterId < kCharacterCount ? setup.characterId : 0);
        setup.control = static_cast<uint16_t>((setup.control & ~kStatusClear) | kStatusSet);
        setup.gumoLevel = static_cast<uint16_t>((setup.gumoLevel & kLevelKeep) | (TraitLevel(*Gumo::GetCharaGumoTraits(character)) << 2));
        setup.klotLevel = static_cast<uint16_t>((setup.klotLevel & kFlagsKeep) | TraitLevel(*Gumo::GetCharaKlotanTraits(character)));
        if (context_.eightPlayerContext) {
            SetPlayerSetup8P(&i, &setup);
            continue;
        }
        if (playContext == kScreenFixedTeamsContext && context_.playerCount >= kTeamPhasePlayers) (void)StoreTeam(&setup, i + 1);
        SetPlayerSetup(&i, &setup);
    }
    if (IsTeamPhaseNeeded()) {
        ChangeState(StateTeamSelect);
    } else {
        ChangeState(context_.IsOnline() ? StateOnlineEnd : StateOut);
    }
}

bool UICharacterSelect::NoLeadingPlayerOffline() const {
    return (!hasComputer_ || severalHumans_) && layout_ != 0 && !context_.eightPlayerContext;
}

int32_t UICharacterSelect::LeadingPlayer() const {
    if (context_.IsOnline()) return static_cast<int32_t>(GetLocalPlayerIndex());
    if (NoLeadingPlayerOffline()) return -1;
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        const UICharacterSelectPlayer* panel = GetPanel(i);
        if (panel != nullptr && !panel->IsFinished()) return static_cast<int32_t>(i);
    }
    return -1;
}

void UICharacterSelect::SetFooterForPanelState(int32_t code) {
    const bool online = context_.IsOnline();
    uint32_t mask = 0;
    switch (code) {
        case kPanelChoosingCharacter:
        case kPanelRandomSelect:
            mask = footer::kDecide | (online ? 0 : footer::kBack) | (NoLeadingPlayerOffline() ? 0 : footer::kPlayers);
            break;
        case kPanelChoosingStyle:
            mask = !hasComputer_ && layout_ != 0 && !context_.eightPlayerContext ? 0x3 : 0x7;
            break;
        case kPanelDecided: mask = online ? footer::kBack : 0; break;
        case kPanelTeamPhase:
            mask = footer::kDecide | (online ? 0 : footer::kBack) |
                   (severalHumans_ || (!hasComputer_ && layout_ != 0) ? 0 : footer::kPlayers);
            break;
        case kPanelTeamDecided: mask = footer::kBack; break;
        default: return;
    }
    SetFooterMask(mask);
}

void UICharacterSelect::SetFooterMask(uint32_t mask) {
    if (mask == footerMask_) return;
    footerMask_ = mask;
    const int32_t label = FooterLabelOfMask(mask);
    if (label == kNoFooterLabel) return;
    footerLabel_ = label;
    screen_widgets::ChangeFooterLabel(GetManager(), label);
}

int32_t UICharacterSelect::FooterLabelOfMask(uint32_t mask) {
    for (const FooterLabel& entry : kFooterLabels) {
        if (entry.mask == mask) return entry.label;
    }
    return kNoFooterLabel;
}

void UICharacterSelect::UpdateFooter() {
    if (context_.IsSpectatingInternetSession()) return;
    const int32_t lead = LeadingPlayer();
    const UICharacterSelectPlayer* leadPanel = lead >= 0 ? GetPanel(static_cast<uint32_t>(lead)) : nullptr;
    int32_t code = phase_ == kPhaseCharacters ? kPanelChoosingCharacter : (phase_ == kPhaseTeams ? kPanelTeamPhase : kPanelNotStarted);
    if (leadPanel != nullptr) code = leadPanel->GetStateCode();
    if (code != lastStateCode_) {
        lastStateCode_ = code;
        SetFooterForPanelState(code);
    }
    uint32_t mask = footerMask_ & ~(footer::kVoiceChange | footer::kStart);
    if (phase_ == kPhaseCharacters) {
        bool anyChoosing = false;
        bool anyRandom = false;
        bool anyStyle = false;
        bool anyVoice = false;
        for (uint32_t i = 0; i < context_.playerCount; ++i) {
            const UICharacterSelectPlayer* panel = GetPanel(i);
            if (panel == nullptr) continue;
            anyChoosing |= panel->GetStateCode() == kPanelChoosingCharacter;
            anyRandom |= panel->GetStateCode() == kPanelRandomSelect;
            anyStyle |= panel->GetStateCode() == kPanelChoosingStyle;
            anyVoice |= panel->GetStateCode() == kPanelChoosingCharacter && context_.IsVoiceChangeAvailable(panel->GetCharacter());
        }
        if (leadPanel == nullptr) {
            if (voiceChangeExists_ && anyVoice) mask |= footer::kVoiceChange;
            if (anyChoosing) mask |= footer::kStart;
        } else {
            const bool leadChoosing = leadPanel->GetStateCode() == kPanelChoosingCharacter;
            if (leadChoosing && voiceChangeExists_ && context_.IsVoiceChangeAvailable(leadPanel->GetCharacter()) && !anyRandom) {
                mask |= footer::kVoiceChange;
            }
            const bool leagueOnline = context_.IsOnline() && GetGameState()->link == 2;
            const bool styleBusy = leagueOnline ? leadPanel->GetStateCode() == kPanelChoosingStyle : anyStyle;
            if (!styleBusy && !anyRandom) mask |= footer::kStart;
        }
    }
    SetFooterMask(mask);
}

void UICharacterSelect::OnDecideAllPlayer(uint32_t player) {
    if (phase_ == kPhaseNotStarted) return;
    for (uint32_t i = 0; i < context_.playerCount; ++i) {
        const bool takesPart =
            i == player || IsComputer(*context_.setups[i]) || context_.eightPlayerContext || context_.IsOnline();
        if (!takesPart) continue;
        if (phase_ == kPhaseCharacters) {
            MsgCharacterSelectDecideAll decide({i, 0, 0, 0, 0});
            SendToScreen(GetManager(), decide);
        } else {
            MsgCharacterSelectDecideTeam decide({i, static_cast<uint8_t>((stateFlags_ & kFlagDecideAllTeams) != 0 ? 1 : 0)});
            SendToScreen(GetManager(), decide);
        }
    }
}

void UICharacterSelect::OnFinishTeamSelect(const charsel::FinishTeamSelect& finish) {
    if (finish.cancelled != 0) {
        ChangeState(StateSelect);
        return;
    }
    for (uint32_t i = 0; i < context_.playerCount && i < kMaxRecordPlayers; ++i) {
        GameState::PlayerSetup setup = *GetPlayerSetup(&i);
        // Only a team of one to four reaches the status word, and only its four bits.
        if (StoreTeam(&setup, finish.teams[i])) SetPlayerSetup(&i, &setup);
    }
    if (context_.IsOnline() && !context_.IsSpectatingInternetSession()) {
        const uint32_t local = GetLocalPlayerIndex();
        if (local < kMaxRecordPlayers) current_[local].flags |= record_flag::kTeamsFinished;
    }
    ChangeState(context_.IsOnline() ? StateOnlineEnd : StateOut);
}

bool UICharacterSelect::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgCharacterSelectDecideAllPlayer::kId:
            OnDecideAllPlayer(MessageAs<MsgCharacterSelectDecideAllPlayer>(message).payload.player);
            return true;
        case MsgCharacterSelectFinishTeamSelect::kId:
            OnFinishTeamSelect(MessageAs<MsgCharacterSelectFinishTeamSelect>(message).payload);
            return true;
        case MsgCharacterSelectForceFinish::kId:
            stateFlags_ |= kFlagForceFinish;
            ChangeState(StateOut);
            return true;
        case MsgCharacterSelectSelectChara::kId: {
            const auto& payload = MessageAs<MsgCharacterSelectSelectChara>(message).payload;
            if (layout_ == 0 && payload.player == 0 && payload.value != infoCharacter_) infoCharacter_ = payload.value;
            return true;
        }
        default: return GameObject::DispatchMessage(message);
    }
}

void UICharacterSelect::UpdateOnlineTimer(float dt) {
    if (!context_.IsOnline()) return;
    if (context_.IsSessionHost()) timer_ += dt;
    if (phase_ == kPhaseCharacters) {
        const UICharacterSelectIcon* grid = GetGrid();
        if (timer_ >= kOnlineSeconds && (stateFlags_ & kFlagDecideAllCharacters) == 0 && grid != nullptr &&
            !grid->IsAnyRandomRunning()) {
            stateFlags_ |= kFlagDecideAllCharacters;
            MsgCharacterSelectDecideAllPlayer all({GetLocalPlayerIndex()});
            SendToScreen(GetManager(), all);
            context_.Cue("se_sys02_decide");
        }
    } else if (phase_ == kPhaseTeams) {
        const bool due = (stateFlags_ & kFlagPeerFinishedTeams) != 0 || timer_ >= kOnlineSeconds;
        if (due && (stateFlags_ & kFlagDecideAllTeams) == 0) {
            stateFlags_ |= kFlagDecideAllTeams;
            MsgCharacterSelectDecideAllPlayer all({GetLocalPlayerIndex()});
            SendToScreen(GetManager(), all);
            context_.Cue("se_sys02_decide");
        }
    }
}

void UICharacterSelect::ExchangeShareSlots() {
    CharacterSelectSession& session = *context_.session;
    session.CheckConnection();
    const uint32_t local = GetLocalPlayerIndex();
    const bool owner = session.IsLobbyOwner();
    if (uint8_t* slot = session.GetLocalSlot(); slot != nullptr && !session.IsSpectator() && local < kMaxRecordPlayers) {
        CharacterSelectExchange::WriteRecord(slot, current_[local]);
        if (owner) CharacterSelectExchange::WriteOwnerFields(slot, timer_, phase_);
    }
    const int32_t ownerSlot = session.GetLobbyOwnerSlot();
    for (uint32_t i = 0; i < context_.playerCount && i < kMaxRecordPlayers; ++i) {
        if (i == local) continue;
        const uint8_t* slot = session.GetPlayerSlot(i);
        if (slot == nullptr) continue;
        if (!owner && static_cast<int32_t>(i) == ownerSlot && slot[share_slot::kPhase] == phase_) {
            timer_ = CharacterSelectExchange::ReadTimer(slot);
        }
        CharacterSelectExchange::ReadRecord(slot, &current_[i]);
    }
    if (phase_ != kPhaseNotStarted &&
        CharacterSelectExchange::SendRemoteChanges(GetManager(), current_, &previous_, context_.playerCount, local)) {
        stateFlags_ |= kFlagPeerFinishedTeams;
    }
}

void UICharacterSelect::UpdateState(float dt) {
    switch (state_) {
        case StateBoot: ChangeState(StateLoad); return;
        // A screen that comes in from white (back from a match) shows the loading indicator
        // until its first loop.
        case StateLoad:
            if (packages_ != nullptr && packages_->HasPending()) return;
            ChangeState(ScreenFade::GetBrightness(kFadeScreen) > 0.0f ? StateLoading : StateSetup);
            return;
        case StateLoading: {
            const auto* loading = static_cast<const LoadingObject*>(loading_.Get());
            if (loading == nullptr || loading->IsLooping()) ChangeState(StateSetup);
            return;
        }
        case StateSetup:
            if (ScreenFade::GetBrightness(kFadeScreen) == 0.0f) {
                ChangeState(context_.IsOnline() ? StateOnlineWait : StateSelect);
            } else {
                (void)ScreenFade::StepToNormal(kFadeScreen, kFadeFrames);
            }
            return;
        case StateOnlineWait:
            if (context_.session->Barrier(kBarrierEnter)) {
                ChangeState(StateSelect);
            } else if (context_.session->GetClock() - clockStart_ >= kWaitTimeoutTicks) {
                context_.session->NotifyTimeout();
            }
            return;
        case StateSelect:
            if ((stateFlags_ & kFlagInvitation) != 0) {
                ChangeState(StateOut);
                return;
            }
            UpdateFooter();
            if (AllPanelsComplete()) {
                CompleteCharacterPhase();
                return;
            }
            UpdateOnlineTimer(dt);
            return;
        case StateTeamSelect:
            if ((stateFlags_ & kFlagInvitation) != 0) {
                ChangeState(StateOut);
                return;
            }
            UpdateFooter();
            UpdateOnlineTimer(dt);
            return;
        case StateOnlineEnd:
            if (context_.session->Barrier(kBarrierLeave)) {
                leaving_ = true;
                ChangeState(StateOut);
            }
            return;
        case StateOut: {
            const bool white = context_.IsOnline() && (stateFlags_ & (kFlagInvitation | kFlagForceFinish)) == 0;
            const bool reached = white ? ScreenFade::StepToWhite(kFadeScreen, kFadeFrames)
                                       : ScreenFade::StepToBlack(kFadeScreen, kFadeFrames);
            if (reached) ChangeState(StateExit);
            return;
        }
        case StateExit: return;
    }
}

// The pad that also speaks for the computers follows the input manager; a game without one
// (a headless run) keeps the first pad.
void UICharacterSelect::RefreshFirstActivePad() {
    rk::game::GameManager* manager = GetManager();
    const auto* input = manager != nullptr ? static_cast<const rk::game::InputManager*>(
                                                 manager->GetService(rk::game::InputManager::GetStaticClass()))
                                           : nullptr;
    if (input != nullptr) context_.firstActivePad = FindFirstActivePad(input);
}

void UICharacterSelect::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    RefreshFirstActivePad();
    if (!leaving_ && context_.IsOnline() && state_ > StateSetup) ExchangeShareSlots();
    if (app::net::NetworkInviteCheckerTask::IsAccepting()) stateFlags_ |= kFlagInvitation;
    UpdateState(timing.deltaTime);
    if (layoutView_ != nullptr) layoutView_->Update(*this);
}

}  // namespace app::ui
