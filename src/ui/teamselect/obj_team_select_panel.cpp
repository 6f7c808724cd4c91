#include "src/ui/teamselect/obj_team_select_panel.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kPanelClass("ObjTeamSelectPanel", sizeof(ObjTeamSelectPanel), &ObjTeamSelectPanel::Create);

}  // namespace

rk::game::GameObject* ObjTeamSelectPanel::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectPanel(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectPanel::GetStaticClass() { return &kPanelClass; }

ObjTeamSelectPanel::ObjTeamSelectPanel(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {}

ObjTeamSelectPanel::~ObjTeamSelectPanel() = default;

void ObjTeamSelectPanel::Configure(const PanelSetupDesc& desc) {
    composition_ = desc.composition;
    layer_ = desc.layer;
    side_ = desc.side;
    player_ = desc.player;
    team_ = desc.team;
    referenceId_ = desc.referenceBase;
    computer_ = desc.computer != 0;
    if (!computer_) controlType_ = GetSavedControlType();
    GetNameString().Assign(side_ == 0 ? "ObjTeamSelectPanel_Left" : "ObjTeamSelectPanel_Right");
    layers::ApplyPattern(layer_, "control_select_in");
}

void ObjTeamSelectPanel::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    if (computer_) {
        layers::ApplyPattern(layer_, Input::IsPlayerUsingKeyboard(-1) ? "PRM_keyboard" : "PRM_gamepad");
        layers::ApplyPattern(layer_, "PRM_2p");
    } else {
        ApplyDevicePattern(layer_, DevicePatternName(Input::IsPlayerUsingKeyboard(player_) ? 1 : 0), true);
        if (player_ <= 1) layers::ApplyPattern(layer_, player_ == 0 ? "PRM_1p" : "PRM_2p");
    }
    CastItemIcons(layer_, referenceId_, icons_, {"PRM_max_bonus_off", "PRM_favarite_off"});
    CastArrows(layer_, referenceId_, arrows_);
    okMark_ = CastKeyPatternsAndOkMark(layer_, composition_, side_, keyPatterns_, referenceId_);
    AddArrowAndBodyParts(arrows_, layer_);
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectPanel::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

bool ObjTeamSelectPanel::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgTeamSelectChangeUsingDevice::kId) {
        if (!computer_) {
            const auto& change = static_cast<const MsgTeamSelectChangeUsingDevice&>(message);
            ApplyDevicePattern(layer_, DevicePatternName(change.value.deviceKind), suppressConfigPattern_ == 0);
        }
        return true;
    }
    return ObjTeamSelectPanelBase::DispatchMessage(message);
}

void ObjTeamSelectPanel::Open() {
    openRequested_ = true;
    settled_ = false;
}

void ObjTeamSelectPanel::Close() { openRequested_ = false; }

void ObjTeamSelectPanel::ShowArrows(uint32_t /*player*/) { arrowsInRequested_ = true; }

void ObjTeamSelectPanel::HideArrows(uint32_t /*player*/) { arrowsOutRequested_ = true; }

void ObjTeamSelectPanel::SetTeam(uint32_t /*player*/, uint8_t team) {
    team_ = team;
    refreshRequested_ = true;
}

void ObjTeamSelectPanel::Decide(uint32_t /*player*/) {
    decided_ = true;
    settled_ = false;
}

void ObjTeamSelectPanel::Undecide(uint32_t /*player*/, uint8_t /*team*/) {
    decided_ = false;
    settled_ = false;
}

void ObjTeamSelectPanel::ResetDecision(uint32_t /*player*/) {
    decided_ = false;
    settled_ = false;
}

bool ObjTeamSelectPanel::IsUndecided(uint32_t /*player*/) const { return !decided_; }

void ObjTeamSelectPanel::SetTouchEnabled(uint8_t flag) {
    ObjTeamSelectPanelBase::SetTouchEnabled(flag);
    SetCollider(flag != 0);
}

void ObjTeamSelectPanel::OnTouchPart(uint32_t part) {
    if (!arrowsShown_ || GetManager() == nullptr) return;
    MsgTeamSelectTouchPanel touch({player_, part});
    GetManager()->SendMessageToLayer(kTeamSelectLayer, touch);
}

void ObjTeamSelectPanel::RefreshControlType() {
    if (!computer_) ShowControlType(Target(), controlType_);
}

ObjTeamSelectPanelBase::DrawTarget ObjTeamSelectPanel::Target() const {
    return {composition_, layer_, side_ == 0 ? "ref_team_select_1" : "ref_team_select_2", side_};
}

void ObjTeamSelectPanel::BringArrowsIn() {
    BringInAll(arrows_);
    arrowsShown_ = true;
}

void ObjTeamSelectPanel::SendArrowsOut() {
    PlayOut(arrows_);
    arrowsShown_ = false;
}

bool ObjTeamSelectPanel::ReadTeam(TeamData* out) const {
    if (team_ == kAdventureTeamIndex) {
        ClearTeamRecord(*out);
        *out = GetTeamDataTable()->skillBattleTeams[kAdventurePlayerRecord];
        return true;
    }
    return team_ < kSavedTeamSlots && ConvertSavedTeam(team_, out);
}

void ObjTeamSelectPanel::Refresh() {
    TeamData team;
    if (ReadTeam(&team)) DrawTeam(team);
}

void ObjTeamSelectPanel::DrawTeam(const TeamData& team) {
    ++drawCount_;
    const DrawTarget target = Target();
    if (computer_) ShowComputerControl(target);
    else ShowControlType(target, controlType_);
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

void ObjTeamSelectPanel::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kHidden:
        case State::kShown:
        case State::kDecided:
        case State::kClosed:
            settled_ = true;
            return;
        case State::kOpening:
            settled_ = false;
            Refresh();
            BringIn(layer_);
            BringInAll(icons_);
            if (!computer_) BringArrowsIn();
            return;
        case State::kDeciding: {
            settled_ = false;
            layers::Play(okMark_, "in");
            if (arrowsShown_) SendArrowsOut();
            TeamData team;
            if (ReadTeam(&team)) {
                PlayDecideVoiceOfTeam(team);
                ++voiceCount_;
            }
            return;
        }
        case State::kUndeciding:
            settled_ = false;
            layers::Play(okMark_, "out");
            if (!arrowsShown_) BringArrowsIn();
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(layer_, "out");
            PlayOut(icons_);
            if (arrowsShown_) SendArrowsOut();
            if (decided_) layers::Play(okMark_, "out");
            return;
    }
}

void ObjTeamSelectPanel::StepShown() {
    if (refreshRequested_) {
        Refresh();
        refreshRequested_ = false;
    }
    if (arrowsInRequested_) {
        if (!arrowsShown_) BringArrowsIn();
        arrowsInRequested_ = false;
    } else if (arrowsOutRequested_) {
        if (arrowsShown_) SendArrowsOut();
        arrowsOutRequested_ = false;
    }
    if (!openRequested_) Request(State::kClosing);
    if (decided_) Request(State::kDeciding);
}

void ObjTeamSelectPanel::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsOnLoop(layer_)) Request(State::kShown);
            return;
        case State::kShown:
            StepShown();
            return;
        case State::kDeciding:
        case State::kDecided:
        case State::kUndeciding:
        case State::kClosing:
            if (const State next = NextMarkedState(state_, okMark_, layer_, decided_, openRequested_); next != state_) {
                Request(next);
            }
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
