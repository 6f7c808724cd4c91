#include "src/ui/teamselect/obj_team_select_player_plate.h"

#include <cstdio>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kEntrantPlateClass("ObjTeamSelectPlayerPlate", sizeof(ObjTeamSelectPlayerPlate),
                                                   &ObjTeamSelectPlayerPlate::Create);

}  // namespace

rk::game::GameObject* ObjTeamSelectPlayerPlate::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectPlayerPlate(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectPlayerPlate::GetStaticClass() { return &kEntrantPlateClass; }

ObjTeamSelectPlayerPlate::ObjTeamSelectPlayerPlate(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kTeamSelectLayer);
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ObjTeamSelectPlayerPlate::~ObjTeamSelectPlayerPlate() = default;

void ObjTeamSelectPlayerPlate::Configure(const EntrantPlateSetupDesc& desc) {
    composition_ = desc.composition;
    holder_ = desc.holder;
    player_ = desc.player;
    computerNumber_ = desc.computerNumber;
    referenceId_ = desc.referenceBase;
    computer_ = desc.computer != 0;
    present_ = desc.present != 0;
    if (player_ < kPlates) GetNameString().Assign(TeamSelectNumbered("ObjTeamSelectPanel_%up", player_ + 1u).c_str());
    else GetNameString().Assign("ObjTeamSelectPlayerPlate");
}

void ObjTeamSelectPlayerPlate::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    const uint32_t n = player_ + 1u;
    const std::string pattern = TeamSelectNumbered("PRM_%up", n);
    if (player_ < kPlates && holder_ != nullptr) plate_ = holder_->GetRefCastLayer(TeamSelectNumbered("ref_plate_player_%up", n), referenceId_);
    ++referenceId_;
    layers::Play(plate_, "loop");
    layers::ApplyPattern(plate_, pattern);
    layers::ApplyPattern(plate_, present_ ? "PRM_filter_off" : "PRM_loop_non");
    layers::SetVisible(plate_, false);
    okMark_ = plate_ != nullptr ? plate_->GetRefCastLayer("ref_mark_ok", referenceId_) : nullptr;
    ++referenceId_;
    layers::Play(okMark_, "loop");
    layers::ApplyPattern(okMark_, pattern);
    layers::SetVisible(okMark_, false);
    state_ = next_ = State::kHidden;
    settled_ = true;
}

void ObjTeamSelectPlayerPlate::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectPlayerPlate::Decide() {
    settled_ = false;
    decided_ = true;
}

void ObjTeamSelectPlayerPlate::Undecide() {
    if (!decided_) return;
    settled_ = false;
    decided_ = false;
}

void ObjTeamSelectPlayerPlate::Draw() {
    if (!present_) {
        label_[0] = '\0';
        for (uint32_t i = 1; i <= kPlates; ++i) layers::SetCastVisible(plate_, TeamSelectNumbered("sysf_player_%up", i).c_str(), false);
        return;
    }
    std::snprintf(label_, sizeof label_, computer_ ? "com_num%02u" : "player_num%02u",
                  static_cast<unsigned>(computer_ ? computerNumber_ : player_));
    if (composition_ == nullptr) return;
    const uint32_t n = player_ + 1u;
    auto* text = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementIn(
        TeamSelectNumbered("ref_plate_player_%up", n), TeamSelectNumbered("sysf_player_%up", n)));
    if (text != nullptr) text->SetText(label_);
}

void ObjTeamSelectPlayerPlate::Enter(State state) {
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
            Draw();
            layers::PlaySequence(plate_, "in", "loop");
            return;
        case State::kDeciding:
            settled_ = false;
            if (present_) layers::ApplyPattern(plate_, "PRM_filter_on");
            layers::Play(okMark_, "in");
            return;
        case State::kUndeciding:
            settled_ = false;
            if (present_) layers::ApplyPattern(plate_, "PRM_filter_off");
            layers::Play(okMark_, "out");
            return;
        case State::kClosing:
            openRequested_ = false;
            layers::Play(plate_, "out");
            if (decided_) layers::Play(okMark_, "out");
            return;
    }
}

void ObjTeamSelectPlayerPlate::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kHidden:
            if (openRequested_) Request(State::kOpening);
            return;
        case State::kOpening:
            if (IsTeamSelectLayerAt(plate_, "loop")) Request(State::kShown);
            return;
        case State::kShown:
            if (!openRequested_) Request(State::kClosing);
            if (decided_) Request(State::kDeciding);
            return;
        case State::kDeciding:
        case State::kDecided:
        case State::kUndeciding:
        case State::kClosing:
            if (const State next = NextMarkedState(state_, okMark_, plate_, decided_, openRequested_); next != state_) {
                Request(next);
            }
            return;
        case State::kClosed:
            return;
    }
}

}  // namespace app::ui::teamselect
