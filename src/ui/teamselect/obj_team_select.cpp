#include "src/ui/teamselect/obj_team_select.h"

#include <cstring>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/draw_list.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_panel.h"
#include "src/ui/teamselect/obj_team_select_panel_club.h"
#include "src/ui/teamselect/obj_team_select_panel_multi.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_fade_in.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_select_timer.h"
#include "src/ui/teamselect/team_setup.h"
#include "src/ui/teamselect/team_select_routines.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kScreenClass("ObjTeamSelect", sizeof(ObjTeamSelect), &ObjTeamSelect::Create);

constexpr uint8_t kScreenPriority = 35;
constexpr uint8_t kSyncStart = 49;
constexpr uint8_t kSyncDecided = 51;
constexpr uint8_t kSyncExchanged = 53;
constexpr int32_t kFooterLabelDecided = 0;
constexpr int32_t kFooterLabelComputer = 27;
constexpr uint32_t kSpectatorSeats = 6;
constexpr const char* kSideLayers[2] = {"ref_team_select_1", "ref_team_select_2"};

template <typename T>
T* Living(const rk::game::GameObjectHandle& handle) {
    rk::game::GameObject* object = handle.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<T*>(object) : nullptr;
}

net::BaseMatching* InternetMatching() {
    net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network == nullptr || !network->IsInternetSession()) return nullptr;
    return network->GetMatching();
}

template <typename T>
T* AddChildOf(rk::game::GameObject* parent, const rk::game::GameObjectClass* record) {
    rk::game::GameManager* manager = parent->GetManager();
    if (manager == nullptr) return nullptr;
    auto* child = static_cast<T*>(rk::game::GameObjectClass::Instantiate(record));
    if (child == nullptr) return nullptr;
    parent->AddChild(child);
    return child;
}

void AddToGame(rk::game::GameObject* parent, rk::game::GameObject* child) {
    if (child != nullptr) parent->GetManager()->AddGameObject(child);
}

}  // namespace

rk::game::GameObject* ObjTeamSelect::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjTeamSelect(allocator); }

const rk::game::GameObjectClass* ObjTeamSelect::GetStaticClass() { return &kScreenClass; }

ObjTeamSelect::ObjTeamSelect(qel::fnd::IAllocator* allocator) : ObjTeamSelectBase(allocator) {
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
    SetLayer(kTeamSelectLayer);
}

ObjTeamSelect::~ObjTeamSelect() = default;

void ObjTeamSelect::Configure(const TeamSelectSetup& setup) {
    GetNameString().Assign("ObjTeameSelect");
    kind_ = setup.kind;
    localPlayer_ = setup.localPlayer;
    playerCount_ = setup.playerCount;
    computerCount_ = setup.computerCount;
    const OutgameContext& remembered = OutgameContext::Current();
    if (kind_ == TeamSelectKind::kOnline || computerCount_ > 0) {
        firstTeam_ = remembered.teamSelectSingle;
        secondTeam_ = 0;
    } else {
        firstTeam_ = remembered.teamSelectFirstOffline;
        secondTeam_ = remembered.teamSelectSecondOffline;
    }
    TeamSelectContextSetup contextSetup;
    contextSetup.humanCount = playerCount_ > computerCount_ ? playerCount_ - computerCount_ : 1u;
    contextSetup.kind = kind_;
    contextSetup.localPlayer = localPlayer_;
    contextSetup.firstTeam = firstTeam_;
    contextSetup.secondTeam = secondTeam_;
    contextSetup.online = kind_ == TeamSelectKind::kOnline ? 1 : 0;
    context_.Setup(contextSetup);
}

void ObjTeamSelect::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectBase::OnAddedToGame(manager);
    BuildLayout();
    MakePanels();
    if (context_.online != 0) MakeTimer();
    MakeInputAndUsers();
    if (net::BaseMatching* matching = InternetMatching()) ListenForTeamRecords(matching);
    state_ = next_ = State::kWaitStart;
    Enter(State::kWaitStart);
}

void ObjTeamSelect::BuildLayout() {
    sprite_ = layers::MakeSprite(this, kProject, kScreenPriority);
    composition_ = layers::MakeComposition(this, sprite_);
    teamSelect_ = layers::MakeLayer(sprite_, nullptr, "team_select", NextReference(), false);
    for (size_t side = 0; side < sides_.size(); ++side) {
        sides_[side] = teamSelect_ != nullptr ? teamSelect_->GetRefCastLayer(kSideLayers[side], NextReference()) : nullptr;
        layers::SetVisible(sides_[side], false);
    }
    rk::ui::LayerController* timerRoot = layers::MakeLayer(sprite_, nullptr, "timer", NextReference(), true);
    timerHolder_ = timerRoot;
    timerLayer_ = timerRoot != nullptr ? timerRoot->GetRefCastLayer("timer", NextReference()) : nullptr;
    layers::SetVisible(timerLayer_, false);
}

void ObjTeamSelect::MakePanels() {
    for (uint32_t side = 0; side < 2; ++side) {
        PanelSetupDesc desc;
        desc.composition = composition_;
        desc.layer = sides_[side];
        desc.side = side;
        desc.player = static_cast<uint8_t>(side);
        desc.team = side == 0 ? firstTeam_ : secondTeam_;
        desc.referenceBase = referenceId_;
        desc.computer = side == 1 && computerCount_ > 0 ? 1 : 0;
        ObjTeamSelectPanelBase* panel = nullptr;
        if (context_.online != 0) {
            // The two users of an online room: the own panel is this machine's user's.
            PanelSetupDesc club = desc;
            club.computer = side == localPlayer_ ? 1 : 0;
            club.team = side == localPlayer_ ? firstTeam_ : 0;
            auto* panelClub = AddChildOf<ObjTeamSelectPanelClub>(this, ObjTeamSelectPanelClub::GetStaticClass());
            if (panelClub != nullptr) panelClub->Configure(club);
            panel = panelClub;
        } else if (computerCount_ == 0) {
            // Two people here choose on the two-player panels, with the control-type step.
            auto* multi = AddChildOf<ObjTeamSelectPanelMulti>(this, ObjTeamSelectPanelMulti::GetStaticClass());
            if (multi != nullptr) multi->Configure(desc);
            panel = multi;
        } else {
            auto* standard = AddChildOf<ObjTeamSelectPanel>(this, ObjTeamSelectPanel::GetStaticClass());
            if (standard != nullptr) standard->Configure(desc);
            panel = standard;
        }
        if (panel == nullptr) continue;
        AddToGame(this, panel);
        const uint16_t used = context_.online != 0 ? ObjTeamSelectPanelClub::kReferenceCount : ObjTeamSelectPanel::kReferenceCount;
        referenceId_ = static_cast<uint16_t>(referenceId_ + used);
        panels_[side] = rk::game::GameObjectHandle(panel);
        context_.panels.push_back(panels_[side]);
    }
}

void ObjTeamSelect::MakeTimer() {
    auto* timer = AddChildOf<ObjTeamSelectTimer>(this, ObjTeamSelectTimer::GetStaticClass());
    if (timer == nullptr) return;
    timer->Configure({timerLayer_, localPlayer_});
    AddToGame(this, timer);
    timer_ = rk::game::GameObjectHandle(timer);
}

void ObjTeamSelect::MakeInputAndUsers() {
    auto* input = AddChildOf<ObjTeamSelectInput>(this, ObjTeamSelectInput::GetStaticClass());
    if (input != nullptr) {
        input->Configure(&context_);
        AddToGame(this, input);
        input_ = rk::game::GameObjectHandle(input);
        context_.input = input_;
    }
    const uint32_t humans = context_.humanCount;
    for (uint32_t i = 0; i < humans; ++i) {
        auto* user = AddChildOf<ObjTeamSelectUser>(this, ObjTeamSelectUser::GetStaticClass());
        if (user == nullptr) continue;
        TeamSelectUserSetup setup;
        setup.context = &context_;
        setup.player = static_cast<int16_t>(i);
        if (context_.online != 0) {
            setup.device = i == localPlayer_ ? 0 : -1;
            setup.initialTeam = i == localPlayer_ ? firstTeam_ : 0;
        } else {
            setup.device = static_cast<int32_t>(i);
            setup.initialTeam = i == 0 ? firstTeam_ : secondTeam_;
            setup.controlType = GetSavedControlType();
            setup.twoStep = computerCount_ == 0 ? 1 : 0;
        }
        user->Configure(setup);
        AddToGame(this, user);
        context_.users.push_back(rk::game::GameObjectHandle(user));
    }
}

void ObjTeamSelect::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool ObjTeamSelect::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgObjReturnTellButtonWasTouched::kId) return true;
    return ObjTeamSelectBase::DispatchMessage(message);
}

void ObjTeamSelect::SetHoldFlag() {
    hold_ = 1;
    secondHold_ = 0;
}

void ObjTeamSelect::ClearHoldFlag() { hold_ = secondHold_ = 0; }

bool ObjTeamSelect::GetHoldState() const { return !PanelsSettled() && secondHold_ != 0; }

void ObjTeamSelect::Close() {
    for (const rk::game::GameObjectHandle& handle : panels_) {
        if (rk::game::GameObject* panel = Living<rk::game::GameObject>(handle)) panel->Kill();
    }
    if (rk::game::GameObject* timer = Living<rk::game::GameObject>(timer_)) timer->Kill();
    Kill();
}

ObjTeamSelectPanelBase* ObjTeamSelect::GetPanel(uint32_t side) const {
    return side < panels_.size() ? Living<ObjTeamSelectPanelBase>(panels_[side]) : nullptr;
}

ObjTeamSelectTimer* ObjTeamSelect::GetTimer() const { return Living<ObjTeamSelectTimer>(timer_); }

bool ObjTeamSelect::PanelsSettled() const {
    for (uint32_t side = 0; side < 2; ++side) {
        const ObjTeamSelectPanelBase* panel = GetPanel(side);
        if (panel != nullptr && !panel->IsSettled()) return false;
    }
    return true;
}

bool ObjTeamSelect::PanelsVoiceFinished() const {
    for (uint32_t side = 0; side < 2; ++side) {
        const ObjTeamSelectPanelBase* panel = GetPanel(side);
        if (panel != nullptr && !panel->IsVoiceFinished()) return false;
    }
    return true;
}

bool ObjTeamSelect::PassedSync(uint8_t code) const {
    net::BaseMatching* matching = InternetMatching();
    return matching == nullptr || matching->AgreeShareValue(code);
}

void ObjTeamSelect::ClearSharedSlot() const {
    if (net::BaseMatching* matching = InternetMatching()) matching->ClearLocalShareData();
}

void ObjTeamSelect::SetUsersActive(bool active) {
    for (ObjTeamSelectUser* user : context_.GetUsers()) user->SetActive(active);
}

void ObjTeamSelect::SetPanelsTouch(bool on) {
    for (uint32_t side = 0; side < 2; ++side) {
        if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->SetTouchEnabled(on ? 1 : 0);
    }
}

void ObjTeamSelect::SendReturnInput(bool on) {
    if (GetManager() == nullptr) return;
    MsgObjReturnSetEnableInput enable(on);
    GetManager()->SendMessageToLayer(kTeamSelectLayer, enable);
}

void ObjTeamSelect::RememberTeams() {
    OutgameContext& remembered = OutgameContext::Current();
    const std::vector<ObjTeamSelectUser*> users = context_.GetUsers();
    if (context_.online == 0 && computerCount_ == 0) {
        if (!users.empty() && !users[0]->Entries().empty()) remembered.teamSelectFirstOffline = static_cast<uint8_t>(users[0]->Entries()[0].team);
        if (users.size() > 1 && !users[1]->Entries().empty()) remembered.teamSelectSecondOffline = static_cast<uint8_t>(users[1]->Entries()[0].team);
        return;
    }
    const ObjTeamSelectUser* own = context_.online != 0 ? context_.FindUser(localPlayer_) : (users.empty() ? nullptr : users[0]);
    if (own != nullptr && !own->Entries().empty()) remembered.teamSelectSingle = static_cast<uint8_t>(own->Entries()[0].team);
}

void ObjTeamSelect::SendTeamRecords() {
    net::BaseMatching* matching = InternetMatching();
    if (matching == nullptr) return;
    const TeamData& own = GetTeamDataTable()->teams[localPlayer_ < GameState::kTeamCount ? localPlayer_ : 0];
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (p != localPlayer_) (void)SendTeamRecord(matching, static_cast<int32_t>(p), own);
    }
    const uint32_t spectators = matching->GetRoomSpectatorCount();
    const uint32_t firstSpectator = matching->GetMaxPlayers() != 0 ? matching->GetMaxPlayers() : 2;
    for (uint32_t s = 0; s < kSpectatorSeats && s < spectators; ++s) {
        (void)SendTeamRecord(matching, static_cast<int32_t>(firstSpectator + s), own);
    }
}

bool ObjTeamSelect::ExchangeDone() const {
    if (InternetMatching() == nullptr || playerCount_ == 0) return true;
    for (uint32_t p = 0; p < playerCount_; ++p) {
        if (p != localPlayer_ && !TeamSetup::IsReceived(p)) return false;
    }
    return true;
}

void ObjTeamSelect::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kWaitStart:
            ClearSharedSlot();
            secondHold_ = 0;
            return;
        case State::kFadeIn:
            for (uint32_t side = 0; side < 2; ++side) {
                if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->Open();
            }
            if (ObjTeamSelectTimer* timer = GetTimer()) {
                timer->Activate();
                timer->StartCount();
            }
            PlayLayerAnimations(teamSelect_, "in", "loop");
            return;
        case State::kSelect:
            SetUsersActive(true);
            SetPanelsTouch(true);
            SendReturnInput(true);
            return;
        case State::kAllDecided:
            RememberTeams();
            SetPanelsTouch(false);
            SendReturnInput(false);
            return;
        case State::kExchange:
            ClearSharedSlot();
            SendTeamRecords();
            return;
        case State::kWaitExchange:
            ClearSharedSlot();
            return;
        case State::kFadeOut:
            SetUsersActive(false);
            SetPanelsTouch(false);
            SendReturnInput(false);
            for (uint32_t side = 0; side < 2; ++side) {
                if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->Close();
            }
            if (ObjTeamSelectTimer* timer = GetTimer()) timer->Deactivate();
            PlayLayerAnimation(teamSelect_, "out");
            return;
        case State::kEnd:
            context_.ApplyTeamsToPlayers();
            finished_ = true;
            return;
        default:
            return;
    }
}

void ObjTeamSelect::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kWaitStart:
            if (PassedSync(kSyncStart)) Request(State::kWaitPanels);
            return;
        case State::kWaitPanels:
            if (!PanelsSettled()) return;
            if (composition_ != nullptr) composition_->StartElements();
            Request(State::kFadeIn);
            return;
        case State::kFadeIn:
            if (StepTeamSelectFadeIn() && PanelsSettled()) Request(State::kSelect);
            return;
        case State::kSelect: {
            if (computerCount_ == 1 && GetManager() != nullptr) {
                footerLabel_ = context_.FirstUserDecided() ? kFooterLabelDecided : kFooterLabelComputer;
                MsgFooterChangeTextLabel label({footerLabel_, true});
                GetManager()->SendMessageToLayer(kTeamSelectLayer, label);
            }
            if (context_.AllUsersDone()) {
                result_ = kResultDecided;
                Request(State::kAllDecided);
            } else if (context_.SomeUserWantsBack()) {
                result_ = kResultBack;
                if (GetManager() != nullptr) {
                    MsgObjReturnPlayAnim play(false);
                    GetManager()->SendMessageToLayer(kTeamSelectLayer, play);
                }
                Request(State::kFadeOut);
            } else if (context_.SomeUserAskedTeamSetting()) {
                result_ = kResultTeamSetting;
                Request(State::kFadeOut);
            }
            return;
        }
        case State::kAllDecided:
            if (PassedSync(kSyncDecided)) Request(State::kExchange);
            return;
        case State::kExchange:
            if (ExchangeDone()) Request(State::kWaitExchange);
            return;
        case State::kWaitExchange:
            if (PassedSync(kSyncExchanged) && PanelsSettled()) Request(State::kWaitVoices);
            return;
        case State::kWaitVoices:
            if (PanelsVoiceFinished()) Request(State::kFadeOut);
            return;
        case State::kFadeOut:
            if (layers::IsEnded(teamSelect_)) Request(State::kEnd);
            return;
        case State::kEnd:
            return;
    }
}

}  // namespace app::ui::teamselect
