#include "src/ui/teamselect/obj_team_select_panel_club.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kClubPanelClass("ObjTeamSelectPanelClub", sizeof(ObjTeamSelectPanelClub),
                                                &ObjTeamSelectPanelClub::Create);

constexpr uint32_t kClubNamedPlayers = 8;


}  // namespace

rk::game::GameObject* ObjTeamSelectPanelClub::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectPanelClub(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectPanelClub::GetStaticClass() { return &kClubPanelClass; }

ObjTeamSelectPanelClub::ObjTeamSelectPanelClub(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {}

ObjTeamSelectPanelClub::~ObjTeamSelectPanelClub() = default;

void ObjTeamSelectPanelClub::Configure(const PanelSetupDesc& desc) {
    composition_ = desc.composition;
    layer_ = desc.layer;
    side_ = desc.side;
    player_ = desc.player;
    team_ = desc.team;
    referenceId_ = desc.referenceBase;
    own_ = desc.computer != 0;
    if (own_) controlType_ = GetSavedControlType();
    GetNameString().Assign(side_ == 0 ? "ObjTeamSelectPanel_Left" : "ObjTeamSelectPanel_Right");
    layers::ApplyPattern(layer_, "control_select_in");
}

ObjTeamSelectPanelBase::DrawTarget ObjTeamSelectPanelClub::Target() const {
    return {composition_, layer_, side_ == 0 ? "ref_team_select_1" : "ref_team_select_2", side_};
}

void ObjTeamSelectPanelClub::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    const char* device = DevicePatternName(Input::IsPlayerUsingKeyboard(-1) ? 1 : 0);
    if (own_) {
        ApplyDevicePattern(layer_, device, true);
    } else {
        layers::ApplyPattern(layer_, device);
        layers::ApplyPattern(layer_, "PRM_display_off");
    }
    if (player_ <= 1) layers::ApplyPattern(layer_, player_ == 0 ? "PRM_1p" : "PRM_2p");
    CastItemIcons(layer_, referenceId_, icons_);
    CastArrows(layer_, referenceId_, arrows_);
    okMark_ = CastKeyPatternsAndOkMark(layer_, composition_, side_, keyPatterns_, referenceId_);
    userName_ = TakeRefCast(layer_, "user_name01", referenceId_);
    layers::SetVisible(userName_, false);
    layers::SetCastVisible(userName_, "user_name01", true);
    if (own_) AddArrowAndBodyParts(arrows_, layer_);
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectPanelClub::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectPanelClub::Open() {
    openRequested_ = true;
    settled_ = false;
}
void ObjTeamSelectPanelClub::Close() { openRequested_ = false; }
void ObjTeamSelectPanelClub::SetTeam(uint32_t /*player*/, uint8_t team) {
    team_ = team;
    refreshRequested_ = true;
}
void ObjTeamSelectPanelClub::Decide(uint32_t /*player*/) {
    decided_ = true;
    settled_ = false;
}
void ObjTeamSelectPanelClub::Undecide(uint32_t /*player*/, uint8_t /*team*/) {
    decided_ = false;
    settled_ = false;
}
void ObjTeamSelectPanelClub::ResetDecision(uint32_t /*player*/) {
    decided_ = false;
    settled_ = false;
}
bool ObjTeamSelectPanelClub::IsUndecided(uint32_t /*player*/) const { return !decided_; }

void ObjTeamSelectPanelClub::SetTouchEnabled(uint8_t flag) {
    if (!own_) return;
    ObjTeamSelectPanelBase::SetTouchEnabled(flag);
    SetCollider(flag != 0);
}

void ObjTeamSelectPanelClub::OnTouchPart(uint32_t part) {
    if (!own_ || GetManager() == nullptr) return;
    MsgTeamSelectTouchPanel touch({player_, part});
    GetManager()->SendMessageToLayer(kTeamSelectLayer, touch);
}

void ObjTeamSelectPanelClub::RefreshControlType() {
    if (own_) ShowControlType(Target(), controlType_);
}

void ObjTeamSelectPanelClub::Refresh() {
    const DrawTarget target = Target();
    if (own_) {
        TeamData team;
        if (team_ >= kSavedTeamSlots || !ConvertSavedTeam(team_, &team)) return;
        ++draws_;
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
    } else {
        ++draws_;
        layers::SetTextIn(composition_, target.group, "sysf_message", "WINDOW_result00");
    }
    SetCompositionPlayerName(player_, composition_, player_ == 0 ? "ref_team_select_1" : "ref_team_select_2", "sysf_user_name");
    layers::Play(userName_, player_ < kClubNamedPlayers ? "PRM_" + std::to_string(player_ + 1u) + "p" : std::string("PRM_1p"));
}

void ObjTeamSelectPanelClub::Enter(State state) {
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
            if (own_) {
                BringInAll(arrows_);
            }
            return;
        case State::kDeciding:
            settled_ = false;
            layers::Play(okMark_, "in");
            PlayOut(arrows_);
            if (own_) {
                PlayDecideVoice(team_);
                ++voices_;
            }
            return;
        case State::kUndeciding:
            settled_ = false;
            layers::Play(okMark_, "out");
            BringInAll(arrows_);
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(layer_, "out");
            PlayOut(icons_);
            if (decided_) {
                layers::Play(okMark_, "out");
            } else {
                PlayOut(arrows_);
            }
            return;
    }
}

void ObjTeamSelectPanelClub::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsOnLoop(layer_)) Request(State::kShown);
            return;
        case State::kShown:
            if (refreshRequested_) {
                Refresh();
                refreshRequested_ = false;
            }
            if (!openRequested_) Request(State::kClosing);
            if (decided_) Request(State::kDeciding);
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
