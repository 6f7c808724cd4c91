#include "src/ui/teamselect/obj_team_select_boss_panel.h"

#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/system/input.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/obj_team_select_online_player_plate.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kBossPanelClass("ObjTeamSelectBossPanel", sizeof(ObjTeamSelectBossPanel),
                                                &ObjTeamSelectBossPanel::Create);

constexpr const char* kBossOwnGroup = "ref_team_select_1";


}  // namespace

rk::game::GameObject* ObjTeamSelectBossPanel::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectBossPanel(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectBossPanel::GetStaticClass() { return &kBossPanelClass; }

ObjTeamSelectBossPanel::ObjTeamSelectBossPanel(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {}

ObjTeamSelectBossPanel::~ObjTeamSelectBossPanel() = default;

void ObjTeamSelectBossPanel::Configure(const BossPanelSetupDesc& desc) {
    composition_ = desc.composition;
    holder_ = desc.plateHolder;
    main_ = desc.mainLayer;
    humanCount_ = desc.humanCount;
    ownPlayer_ = desc.ownPlayer < kPlayers ? desc.ownPlayer : 0;
    ownTeam_ = desc.ownTeam;
    referenceId_ = desc.referenceBase;
    GetNameString().Assign("ObjTeamSelectBossPanel");
    layers::ApplyPattern(main_, "control_select_in");
}

ObjTeamSelectPanelBase::DrawTarget ObjTeamSelectBossPanel::Target() const {
    return {composition_, main_, kBossOwnGroup, 0, false};
}

void ObjTeamSelectBossPanel::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    layers::Play(main_, "loop");
    layers::ApplyPattern(main_, "PRM_" + std::to_string(ownPlayer_ + 1u) + "p");
    ApplyDevicePattern(main_, DevicePatternName(Input::IsPlayerUsingKeyboard(-1) ? 1 : 0), true);
    ShowControlType(Target(), GetSavedControlType());
    CastItemIcons(main_, referenceId_, icons_);
    CastArrows(main_, referenceId_, arrows_);
    okMark_ = CastKeyPatternsAndOkMark(main_, composition_, 0, keyPatterns_, referenceId_);
    AddArrowAndBodyParts(arrows_, main_);
    uint8_t slot = 0;
    for (uint32_t p = 0; p < kPlayers; ++p) {
        if (p == ownPlayer_) continue;
        auto* plate = static_cast<ObjTeamSelectOnlinePlayerPlate*>(
            rk::game::GameObjectClass::Instantiate(ObjTeamSelectOnlinePlayerPlate::GetStaticClass()));
        if (plate != nullptr && manager != nullptr) {
            PlateSetupDesc desc;
            desc.composition = composition_;
            desc.holder = holder_;
            desc.player = static_cast<uint8_t>(p);
            desc.slot = slot;
            desc.referenceBase = referenceId_;
            desc.computer = p >= humanCount_ ? 1 : 0;
            plate->Configure(desc);
            AddChild(plate);
            manager->AddGameObject(plate);
            plates_[slot] = rk::game::GameObjectHandle(plate);
        }
        referenceId_ = static_cast<uint16_t>(referenceId_ + ObjTeamSelectOnlinePlayerPlate::kReferenceCount);
        ++slot;
    }
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectBossPanel::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

ObjTeamSelectOnlinePlayerPlate* ObjTeamSelectBossPanel::GetPlate(uint32_t slot) const {
    if (slot >= plates_.size()) return nullptr;
    rk::game::GameObject* object = plates_[slot].Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectOnlinePlayerPlate*>(object) : nullptr;
}

ObjTeamSelectOnlinePlayerPlate* ObjTeamSelectBossPanel::FindPlate(uint32_t player) const {
    for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
        ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot);
        if (plate != nullptr && plate->GetPlayer() == player) return plate;
    }
    return nullptr;
}

void ObjTeamSelectBossPanel::KillWithPlates() {
    for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
        if (ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot)) plate->Kill();
    }
    Kill();
}

void ObjTeamSelectBossPanel::Open() {
    openRequested_ = true;
    settled_ = false;
}

void ObjTeamSelectBossPanel::Close() { openRequested_ = false; }

void ObjTeamSelectBossPanel::SetTeam(uint32_t player, uint8_t team) {
    if (player >= kPlayers) return;
    if (player == ownPlayer_) ownTeam_ = team;
    redrawPending_[player] = true;
}

void ObjTeamSelectBossPanel::Decide(uint32_t player) {
    if (player >= kPlayers) return;
    decided_ = static_cast<uint8_t>(decided_ | (1u << player));
    if (player == ownPlayer_) {
        ownDecided_ = true;
        settled_ = false;
    } else if (ObjTeamSelectOnlinePlayerPlate* plate = FindPlate(player)) {
        plate->Decide();
    }
}

void ObjTeamSelectBossPanel::Undecide(uint32_t player, uint8_t /*team*/) {
    if (player >= kPlayers) return;
    decided_ = static_cast<uint8_t>(decided_ & ~(1u << player));
    if (player == ownPlayer_) {
        ownDecided_ = false;
        settled_ = false;
    } else if (ObjTeamSelectOnlinePlayerPlate* plate = FindPlate(player)) {
        plate->Undecide();
    }
}

bool ObjTeamSelectBossPanel::IsSettled() const {
    for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
        const ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot);
        if (plate != nullptr && !plate->IsSettled()) return false;
    }
    return settled_;
}

bool ObjTeamSelectBossPanel::IsVoiceFinished() const {
    for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
        const ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot);
        if (plate != nullptr && !plate->IsVoiceFinished()) return false;
    }
    return ObjTeamSelectPanelBase::IsVoiceFinished();
}

bool ObjTeamSelectBossPanel::IsUndecided(uint32_t player) const { return player < kPlayers && (decided_ & (1u << player)) == 0; }

void ObjTeamSelectBossPanel::SetTouchEnabled(uint8_t flag) {
    ObjTeamSelectPanelBase::SetTouchEnabled(flag);
    SetCollider(flag != 0);
}

void ObjTeamSelectBossPanel::OnTouchPart(uint32_t part) {
    if (GetManager() == nullptr) return;
    MsgTeamSelectTouchPanel touch({ownPlayer_, part});
    GetManager()->SendMessageToLayer(kTeamSelectLayer, touch);
}

void ObjTeamSelectBossPanel::RefreshControlType() { ShowControlType(Target(), GetSavedControlType()); }

void ObjTeamSelectBossPanel::DrawOwnTeam() {
    TeamData team;
    if (!ConvertSavedTeam(ownTeam_, &team)) return;
    ++ownDraws_;
    const DrawTarget target = Target();
    // The own panel names its player as the plates name theirs.
    SetCompositionPlayerName(ownPlayer_, composition_, kBossOwnGroup, "sysf_player_2p");
    ShowStyle(target, team);
    ShowTeamEffects(target, team);
    ShowCharacters(target, team);
    for (uint32_t i = 0; i < kIconCount; ++i) {
        ShowItemBonus(icons_[i], team, i);
        if (icons_[i] != nullptr) (void)icons_[i]->SetCastCropIndex("rpl_item_icon_5", 0, static_cast<int32_t>(i));
    }
    ShowTeamNumber(target, ownTeam_);
    ShowSkills(target, team);
    ShowStatus(target, team);
    ShowLevels(target, team);
}

void ObjTeamSelectBossPanel::RunPendingRedraws() {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        if (!redrawPending_[p]) continue;
        redrawPending_[p] = false;
        if (p == ownPlayer_) DrawOwnTeam();
        else if (ObjTeamSelectOnlinePlayerPlate* plate = FindPlate(p)) plate->Redraw();
    }
}

void ObjTeamSelectBossPanel::Enter(State state) {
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
            DrawOwnTeam();
            BringIn(main_);
            BringInAll(icons_);
            BringInAll(arrows_);
            for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
                if (ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot)) plate->Open();
            }
            return;
        case State::kDeciding:
            settled_ = false;
            layers::Play(okMark_, "in");
            PlayOut(arrows_);
            PlayDecideVoice(ownTeam_);
            return;
        case State::kUndeciding:
            settled_ = false;
            layers::Play(okMark_, "out");
            BringInAll(arrows_);
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(main_, "out");
            PlayOut(icons_);
            if (!ownDecided_) {
                PlayOut(arrows_);
            }
            for (uint32_t slot = 0; slot < plates_.size(); ++slot) {
                if (ObjTeamSelectOnlinePlayerPlate* plate = GetPlate(slot)) plate->Close();
            }
            if ((decided_ & (1u << ownPlayer_)) != 0) layers::Play(okMark_, "out");
            return;
    }
}

void ObjTeamSelectBossPanel::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsOnLoop(main_)) Request(State::kShown);
            return;
        case State::kShown:
            RunPendingRedraws();
            if (!openRequested_) Request(State::kClosing);
            if (ownDecided_) Request(State::kDeciding);
            return;
        case State::kDeciding:
        case State::kDecided:
            RunPendingRedraws();
            [[fallthrough]];
        case State::kUndeciding:
        case State::kClosing:
            if (const State next = NextMarkedState(state_, okMark_, main_, ownDecided_, openRequested_); next != state_) {
                Request(next);
            }
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
