#include "src/ui/teamselect/obj_team_select_tournament_panel.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/obj_team_select_player_plate.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_context.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kTournamentPanelClass("ObjTeamSelectTournamentPanel", sizeof(ObjTeamSelectTournamentPanel),
                                                      &ObjTeamSelectTournamentPanel::Create);

constexpr const char* kTournamentGroup = "ref_team_select_1";
// The key patterns' casts a closing panel hides.
constexpr const char* kTournamentKeyCasts[] = {"keyboard_m", "sysf_keyboard_m", "keyboard_s", "sysf_keyboard_s",
                                               "keyboard_arrow", "mouse"};


}  // namespace

rk::game::GameObject* ObjTeamSelectTournamentPanel::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectTournamentPanel(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectTournamentPanel::GetStaticClass() { return &kTournamentPanelClass; }

ObjTeamSelectTournamentPanel::ObjTeamSelectTournamentPanel(qel::fnd::IAllocator* allocator) : ObjTeamSelectPanelBase(allocator) {
    // A device change shows only the device.
    suppressConfigPattern_ = 1;
}

ObjTeamSelectTournamentPanel::~ObjTeamSelectTournamentPanel() = default;

void ObjTeamSelectTournamentPanel::Configure(const TournamentPanelSetupDesc& desc) {
    context_ = desc.context;
    composition_ = desc.composition;
    holder_ = desc.plateHolder;
    main_ = desc.mainLayer;
    entrants_ = desc.entrants < kPlates ? desc.entrants : kPlates;
    computers_ = desc.computers < entrants_ ? desc.computers : entrants_;
    referenceId_ = desc.referenceBase;
    GetNameString().Assign("ObjTeamSelectTournamentPanel");
    layers::ApplyPattern(main_, "control_select_in");
}

ObjTeamSelectPanelBase::DrawTarget ObjTeamSelectTournamentPanel::Target() const { return {composition_, main_, kTournamentGroup, 0}; }

bool ObjTeamSelectTournamentPanel::IsHumanEntrant(uint32_t player) const {
    return player < static_cast<uint32_t>(entrants_ - computers_);
}

void ObjTeamSelectTournamentPanel::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectPanelBase::OnAddedToGame(manager);
    layers::ApplyPattern(main_, "PRM_1p");
    ShowControlType(Target(), GetSavedControlType());
    CastItemIcons(main_, referenceId_, icons_);
    CastArrows(main_, referenceId_, arrows_);
    okMark_ = CastOkMarkAfterKeys(main_, referenceId_);
    const uint32_t humans = static_cast<uint32_t>(entrants_ - computers_);
    for (uint32_t i = 0; i < kPlates; ++i) {
        auto* plate = static_cast<ObjTeamSelectPlayerPlate*>(
            rk::game::GameObjectClass::Instantiate(ObjTeamSelectPlayerPlate::GetStaticClass()));
        if (plate != nullptr && manager != nullptr) {
            const bool present = i < entrants_;
            const bool computer = present && i >= humans;
            EntrantPlateSetupDesc desc;
            desc.composition = composition_;
            desc.holder = holder_;
            desc.player = static_cast<uint8_t>(i);
            desc.computerNumber = static_cast<uint8_t>(computer ? i - humans : 0);
            desc.referenceBase = referenceId_;
            desc.computer = computer ? 1 : 0;
            desc.present = present ? 1 : 0;
            plate->Configure(desc);
            AddChild(plate);
            manager->AddGameObject(plate);
            plates_[i] = rk::game::GameObjectHandle(plate);
        }
        referenceId_ = static_cast<uint16_t>(referenceId_ + ObjTeamSelectPlayerPlate::kReferenceCount);
    }
    AddArrowAndBodyParts(arrows_, main_);
    state_ = next_ = State::kHidden;
    Enter(State::kHidden);
}

void ObjTeamSelectTournamentPanel::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

ObjTeamSelectPlayerPlate* ObjTeamSelectTournamentPanel::GetPlate(uint32_t player) const {
    if (player >= kPlates) return nullptr;
    rk::game::GameObject* object = plates_[player].Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectPlayerPlate*>(object) : nullptr;
}

void ObjTeamSelectTournamentPanel::Open() {
    openRequested_ = true;
    settled_ = false;
}

void ObjTeamSelectTournamentPanel::Close() { openRequested_ = false; }

void ObjTeamSelectTournamentPanel::SetTeam(uint32_t /*player*/, uint8_t team) {
    team_ = team;
    refreshRequested_ = true;
}

void ObjTeamSelectTournamentPanel::Decide(uint32_t player) {
    if (player >= kPlates) return;
    decided_ = static_cast<uint8_t>(decided_ | (1u << player));
    settled_ = false;
    advanceRequested_ = true;
    lastDecided_ = static_cast<uint16_t>(player);
}

void ObjTeamSelectTournamentPanel::Undecide(uint32_t player, uint8_t team) {
    if (player >= kPlates || (decided_ & (1u << player)) == 0) return;
    team_ = team;
    decided_ = static_cast<uint8_t>(decided_ & ~(1u << player));
    lastWithdrawn_ = static_cast<uint16_t>(player);
    goBackRequested_ = true;
    settled_ = false;
}

bool ObjTeamSelectTournamentPanel::IsSettled() const {
    for (uint32_t i = 0; i < kPlates; ++i) {
        const ObjTeamSelectPlayerPlate* plate = GetPlate(i);
        if (plate != nullptr && !plate->IsSettled()) return false;
    }
    return settled_;
}

bool ObjTeamSelectTournamentPanel::IsUndecided(uint32_t player) const {
    return player < kPlates && (decided_ & (1u << player)) == 0;
}

void ObjTeamSelectTournamentPanel::SetTouchEnabled(uint8_t flag) {
    ObjTeamSelectPanelBase::SetTouchEnabled(flag);
    SetCollider(flag != 0);
}

void ObjTeamSelectTournamentPanel::OnTouchPart(uint32_t part) {
    if (!IsHumanEntrant(chooser_) || GetManager() == nullptr) return;
    MsgTeamSelectTouchPanel touch({chooser_, part});
    GetManager()->SendMessageToLayer(kTeamSelectLayer, touch);
}

void ObjTeamSelectTournamentPanel::RefreshControlType() { ShowControlType(Target(), GetSavedControlType()); }

void ObjTeamSelectTournamentPanel::LoadChooserTeam() {
    ObjTeamSelectUser* user = context_ != nullptr ? context_->FindUser(0) : nullptr;
    if (user == nullptr) return;
    if (const TeamSelectUserEntry* entry = user->FindEntry(chooser_)) team_ = static_cast<uint8_t>(entry->team);
}

void ObjTeamSelectTournamentPanel::ShowChooser() {
    layers::ApplyPattern(main_, "PRM_" + std::to_string(chooser_ + 1u) + "p");
    // The panel's label names the entrant whose turn it is, as the plates name them.
    char key[16];
    std::snprintf(key, sizeof key, "player_num%02u", static_cast<unsigned>(chooser_));
    layers::SetTextIn(composition_, kTournamentGroup, "sysf_player_2p", key);
}

void ObjTeamSelectTournamentPanel::DrawTeam() {
    TeamData team;
    if (!ConvertSavedTeam(team_, &team)) return;
    const DrawTarget target = Target();
    ShowStyle(target, team);
    ShowTeamEffects(target, team);
    ShowCharacters(target, team);
    for (uint32_t i = 0; i < kIconCount; ++i) {
        ShowItemBonus(icons_[i], team, i);
        if (icons_[i] != nullptr) (void)icons_[i]->SetCastCropIndex("rpl_item_icon_5", 0, static_cast<int32_t>(i));
    }
    ShowTeamNumber(target, team_);
    ShowSkills(target, team);
    ShowStatus(target, team);
    ShowLevels(target, team);
}

void ObjTeamSelectTournamentPanel::Enter(State state) {
    state_ = next_ = state;
    switch (state) {
        case State::kHidden:
        case State::kChoosing:
        case State::kAllDecided:
        case State::kClosed:
            settled_ = true;
            return;
        case State::kOpening:
            settled_ = false;
            DrawTeam();
            BringIn(main_);
            BringInAll(icons_);
            BringInAll(arrows_);
            for (uint32_t i = 0; i < kPlates; ++i) {
                if (ObjTeamSelectPlayerPlate* plate = GetPlate(i)) plate->Open();
            }
            return;
        case State::kAdvancing:
            settled_ = false;
            advanceRequested_ = false;
            PlayDecideVoice(team_);
            if (ObjTeamSelectPlayerPlate* plate = GetPlate(lastDecided_)) plate->Decide();
            ++chooser_;
            if (IsHumanEntrant(chooser_)) {
                ShowChooser();
                LoadChooserTeam();
                DrawTeam();
            }
            return;
        case State::kGoingBack:
            settled_ = false;
            goBackRequested_ = false;
            if (ObjTeamSelectPlayerPlate* plate = GetPlate(lastWithdrawn_)) plate->Undecide();
            if (chooser_ > 0) {
                --chooser_;
                ShowChooser();
            }
            LoadChooserTeam();
            DrawTeam();
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(main_, "out");
            PlayOut(icons_);
            PlayOut(arrows_);
            for (uint32_t i = 0; i < kPlates; ++i) {
                if (ObjTeamSelectPlayerPlate* plate = GetPlate(i)) plate->Close();
            }
            for (const char* cast : kTournamentKeyCasts) layers::SetCastVisible(main_, cast, false);
            return;
    }
}

void ObjTeamSelectTournamentPanel::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsOnLoop(main_)) Request(State::kChoosing);
            return;
        case State::kChoosing:
            if (refreshRequested_) {
                DrawTeam();
                refreshRequested_ = false;
            }
            if (!openRequested_) Request(State::kClosing);
            if (advanceRequested_) Request(State::kAdvancing);
            else if (goBackRequested_) Request(State::kGoingBack);
            return;
        case State::kAdvancing:
            Request(IsHumanEntrant(chooser_) ? State::kChoosing : State::kAllDecided);
            return;
        case State::kGoingBack:
            Request(State::kChoosing);
            return;
        case State::kAllDecided:
            if (!openRequested_) Request(State::kClosing);
            return;
        case State::kClosing:
            if (layers::IsEnded(main_)) Request(State::kClosed);
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
