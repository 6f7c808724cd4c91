#include "src/ui/teamselect/obj_team_select_panel_multi.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/network_manager.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kMultiClass("ObjTeamSelectPanelMulti", sizeof(ObjTeamSelectPanelMulti),
                                            &ObjTeamSelectPanelMulti::Create);

constexpr uint32_t kMultiNoPlayerValue = 0xFFFFFFFFu;
constexpr uint32_t kPadValueBit = 0x1;
constexpr uint32_t kKeyboardValueBit = 0x2;

}  // namespace

rk::game::GameObject* ObjTeamSelectPanelMulti::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectPanelMulti(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectPanelMulti::GetStaticClass() { return &kMultiClass; }

ObjTeamSelectPanelMulti::ObjTeamSelectPanelMulti(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {}

ObjTeamSelectPanelMulti::~ObjTeamSelectPanelMulti() = default;

void ObjTeamSelectPanelMulti::Configure(const PanelSetupDesc& desc) {
    composition_ = desc.composition;
    layer_ = desc.layer;
    side_ = desc.side;
    player_ = desc.player;
    team_ = desc.team;
    referenceId_ = desc.referenceBase;
    controlType_ = GetPlayerControlType(player_);
    GetNameString().Assign(side_ == 0 ? "ObjTeamSelectPanelMulti_Left" : "ObjTeamSelectPanelMulti_Right");
    layers::ApplyPattern(layer_, "control_select_in");
}

uint32_t ObjTeamSelectPanelMulti::DeviceKindOf(uint32_t deviceKind, uint32_t playerValue) {
    if (playerValue == kMultiNoPlayerValue) return deviceKind;
    if ((playerValue & kPadValueBit) != 0) return 0;
    if ((playerValue & kKeyboardValueBit) != 0) return 1;
    return deviceKind;
}

void ObjTeamSelectPanelMulti::ShowDevice(uint32_t kind) {
    devicePattern_ = DevicePatternName(kind);
    ApplyDevicePattern(layer_, devicePattern_, true);
}

void ObjTeamSelectPanelMulti::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    uint32_t kind = Input::IsPlayerUsingKeyboard(player_) ? 1 : 0;
    const auto* input = manager != nullptr
                            ? static_cast<const rk::game::InputManager*>(manager->GetService(rk::game::InputManager::GetStaticClass()))
                            : nullptr;
    if (input != nullptr) kind = DeviceKindOf(kind, static_cast<uint32_t>(input->GetPlayerValue(player_)));
    ShowDevice(kind);
    if (player_ <= 1) layers::ApplyPattern(layer_, player_ == 0 ? "PRM_1p" : "PRM_2p");
    CastItemIcons(layer_, referenceId_, icons_, {"PRM_max_bonus_off"});
    CastArrows(layer_, referenceId_, arrows_);
    okMark_ = CastKeyPatternsAndOkMark(layer_, composition_, side_, keyPatterns_, referenceId_);
    if (arrows_[0] != nullptr && arrows_[1] != nullptr) {
        MakeCollider();
        AddTouchPart(arrows_[0], "col1", kPartArrowUp);
        AddTouchPart(arrows_[1], "col1", kPartArrowDown);
        AddTouchPart(layer_, "Cast_1207", kPartBody);
        AddTouchPart(layer_, "r_shadow", kPartRight);
        AddTouchPart(layer_, "l_shadow", kPartLeft);
        AddTouchPart(layer_, "sysf_control_type", kPartControlType);
    }
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectPanelMulti::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool ObjTeamSelectPanelMulti::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgTeamSelectChangeUsingDevice::kId) {
        const auto& change = static_cast<const MsgTeamSelectChangeUsingDevice&>(message);
        if (change.value.inputSlot == player_) ShowDevice(DeviceKindOf(change.value.deviceKind, change.value.playerValue));
        return true;
    }
    return ObjTeamSelectPanelBase::DispatchMessage(message);
}

void ObjTeamSelectPanelMulti::Open() {
    openRequested_ = true;
    settled_ = false;
}
void ObjTeamSelectPanelMulti::Close() { openRequested_ = false; }
void ObjTeamSelectPanelMulti::SetTeam(uint32_t /*player*/, uint8_t team) {
    team_ = team;
    refreshRequested_ = true;
}
void ObjTeamSelectPanelMulti::Decide(uint32_t /*player*/) {
    decided_ = true;
    settled_ = false;
}
void ObjTeamSelectPanelMulti::Undecide(uint32_t /*player*/, uint8_t /*team*/) {
    decided_ = false;
    settled_ = false;
}
void ObjTeamSelectPanelMulti::SelectControlType(uint32_t /*player*/, uint32_t type, uint8_t right) {
    controlType_ = type;
    pressedRight_ = right != 0;
    refreshRequested_ = true;
}
void ObjTeamSelectPanelMulti::ConfirmControlType(uint32_t /*player*/) {
    confirmed_ = true;
    settled_ = false;
}
void ObjTeamSelectPanelMulti::CancelControlType(uint32_t /*player*/) {
    confirmed_ = false;
    settled_ = false;
}
void ObjTeamSelectPanelMulti::ResetDecision(uint32_t /*player*/) {
    settled_ = false;
    decided_ = false;
    confirmed_ = false;
}
bool ObjTeamSelectPanelMulti::IsUndecided(uint32_t /*player*/) const { return !decided_; }
bool ObjTeamSelectPanelMulti::IsControlTypeUnconfirmed(uint32_t /*player*/) const { return !confirmed_; }

void ObjTeamSelectPanelMulti::SetTouchEnabled(uint8_t flag) {
    ObjTeamSelectPanelBase::SetTouchEnabled(flag);
    teamParts_ = flag != 0;
    controlParts_ = false;
    SetCollider(flag != 0);
}

void ObjTeamSelectPanelMulti::OnTouchPart(uint32_t part) {
    const bool teamPart = part <= kPartBody;
    if ((teamPart && !teamParts_) || (!teamPart && !controlParts_) || GetManager() == nullptr) return;
    MsgTeamSelectTouchPanel touch({player_, part});
    GetManager()->SendMessageToLayer(kTeamSelectLayer, touch);
}

void ObjTeamSelectPanelMulti::RefreshControlType() { ShowControlType(Target(), controlType_); }

ObjTeamSelectPanelBase::DrawTarget ObjTeamSelectPanelMulti::Target() const {
    return {composition_, layer_, side_ == 0 ? "ref_team_select_1" : "ref_team_select_2", side_};
}

bool ObjTeamSelectPanelMulti::IsFirstPadPlayer() const {
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    if (network != nullptr && network->IsInternetSession()) return false;
    const auto* input = GetManager() != nullptr
                            ? static_cast<const rk::game::InputManager*>(GetManager()->GetService(rk::game::InputManager::GetStaticClass()))
                            : nullptr;
    return FindFirstActivePad(input) == player_;
}

void ObjTeamSelectPanelMulti::Refresh() {
    TeamData team;
    if (team_ >= kSavedTeamSlots || !ConvertSavedTeam(team_, &team)) return;
    const DrawTarget target = Target();
    ShowControlType(target, controlType_);
    ShowStyle(target, team);
    ShowTeamEffects(target, team);
    ShowCharacters(target, team);
    for (uint32_t i = 0; i < kIconCount; ++i) {
        ShowItemBonus(icons_[i], team, i);
        if (icons_[i] != nullptr) {
            (void)icons_[i]->SetCastCropIndex("rpl_item_icon_5", 0, static_cast<int32_t>(side_ == 0 ? i : i + 4));
        }
    }
    ShowTeamNumber(target, team_);
    ShowSkills(target, team);
    ShowStatus(target, team);
    ShowLevels(target, team);
}

void ObjTeamSelectPanelMulti::BringArrowsIn() {
    BringInAll(arrows_);
}

void ObjTeamSelectPanelMulti::SendArrowsOut() {
    PlayOut(arrows_);
}

void ObjTeamSelectPanelMulti::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kHidden:
        case State::kDecided:
        case State::kClosed:
            settled_ = true;
            return;
        case State::kOpening:
            settled_ = false;
            Refresh();
            BringIn(layer_);
            BringInAll(icons_);
            BringArrowsIn();
            return;
        case State::kChoosing:
            settled_ = true;
            teamParts_ = true;
            return;
        case State::kControlTypeIn:
            settled_ = true;
            layers::PlaySequence(layer_, "control_select_in", "control_select_loop");
            SendArrowsOut();
            if (voicePending_) {
                PlayDecideVoice(team_);
                voicePending_ = false;
            }
            return;
        case State::kControlType:
            settled_ = true;
            controlParts_ = true;
            return;
        case State::kConfirming:
            settled_ = false;
            layers::Play(okMark_, "in");
            return;
        case State::kDeciding:
            SendArrowsOut();
            if (voicePending_) {
                PlayDecideVoice(team_);
                voicePending_ = false;
            }
            settled_ = false;
            layers::Play(okMark_, "in");
            return;
        case State::kReselecting:
        case State::kUndeciding:
            settled_ = false;
            layers::Play(okMark_, "out");
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(layer_, "out");
            PlayOut(icons_);
            if (!decided_) SendArrowsOut();
            if (confirmed_) {
                layers::Play(layer_, "control_select_out");
                layers::Play(okMark_, "out");
            }
            return;
    }
}

void ObjTeamSelectPanelMulti::Exit(State state) {
    if (state == State::kChoosing) teamParts_ = false;
    if (state == State::kControlType) controlParts_ = false;
}

void ObjTeamSelectPanelMulti::Step() {
    if (next_ != state_) {
        Exit(state_);
        Enter(next_);
    }
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsTeamSelectLayerAt(layer_, "loop")) Request(State::kChoosing);
            return;
        case State::kChoosing:
            if (refreshRequested_) {
                Refresh();
                refreshRequested_ = false;
            }
            if (!openRequested_) Request(State::kClosing);
            if (decided_) {
                voicePending_ = true;
                Request(IsFirstPadPlayer() ? State::kDeciding : State::kControlTypeIn);
            }
            return;
        case State::kControlTypeIn:
            if (IsTeamSelectLayerAt(layer_, "control_select_loop")) Request(State::kControlType);
            return;
        case State::kControlType:
            if (refreshRequested_) {
                Refresh();
                lastPress_ = pressedRight_ ? "control_select_press_r" : "control_select_press_l";
                layers::PlaySequence(layer_, lastPress_, "control_select_loop");
                refreshRequested_ = false;
            }
            if (!openRequested_) {
                Request(State::kClosing);
            } else if (confirmed_) {
                layers::Play(layer_, "control_select_out");
                Request(State::kConfirming);
            } else if (!decided_) {
                layers::Play(layer_, "control_select_out");
                BringArrowsIn();
                Request(State::kChoosing);
            }
            return;
        case State::kConfirming:
        case State::kDeciding:
            if (layers::IsEnded(okMark_)) Request(State::kDecided);
            return;
        case State::kDecided:
            if (IsFirstPadPlayer() && !decided_) {
                Request(State::kUndeciding);
            } else if (IsFirstPadPlayer() || confirmed_) {
                if (!openRequested_) Request(State::kClosing);
            } else {
                Request(State::kReselecting);
            }
            return;
        case State::kReselecting:
            if (layers::IsEnded(okMark_)) Request(State::kControlTypeIn);
            return;
        case State::kUndeciding:
            if (layers::IsEnded(okMark_)) {
                BringArrowsIn();
                Request(State::kChoosing);
            }
            return;
        case State::kClosing:
            if (layers::IsEnded(layer_)) Request(State::kClosed);
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
