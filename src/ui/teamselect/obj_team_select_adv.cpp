#include "src/ui/teamselect/obj_team_select_adv.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/draw_list.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_panel.h"
#include "src/ui/teamselect/obj_team_select_panel_adv.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_fade_in.h"
#include "src/ui/teamselect/team_select_messages.h"
#include "src/ui/teamselect/team_setup.h"
#include "src/ui/teamselect/team_select_routines.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kAdvScreenClass("ObjTeamSelectAdv", sizeof(ObjTeamSelectAdv), &ObjTeamSelectAdv::Create);

constexpr uint8_t kAdvScreenPriority = 35;

template <typename T>
T* AdvChild(rk::game::GameObject* parent, const rk::game::GameObjectClass* record) {
    if (parent->GetManager() == nullptr) return nullptr;
    auto* child = static_cast<T*>(rk::game::GameObjectClass::Instantiate(record));
    if (child != nullptr) parent->AddChild(child);
    return child;
}

}  // namespace

rk::game::GameObject* ObjTeamSelectAdv::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjTeamSelectAdv(allocator); }

const rk::game::GameObjectClass* ObjTeamSelectAdv::GetStaticClass() { return &kAdvScreenClass; }

ObjTeamSelectAdv::ObjTeamSelectAdv(qel::fnd::IAllocator* allocator) : ObjTeamSelectBase(allocator) {
    SetLayer(kTeamSelectLayer);
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ObjTeamSelectAdv::~ObjTeamSelectAdv() = default;

void ObjTeamSelectAdv::Configure() {
    GetNameString().Assign("ObjTeamSelectAdv");
    TeamSelectContextSetup setup;
    setup.humanCount = 1;
    setup.kind = TeamSelectKind::kAdventure;
    setup.firstTeam = kAdventureTeamIndex;
    context_.Setup(setup);
}

void ObjTeamSelectAdv::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectBase::OnAddedToGame(manager);
    rk::ui::GOCSprite* sprite = layers::MakeSprite(this, kProject, kAdvScreenPriority);
    composition_ = layers::MakeComposition(this, sprite);
    teamSelect_ = layers::MakeLayer(sprite, nullptr, "team_select", referenceId_++, false);
    std::array<rk::ui::LayerController*, 2> sides{};
    constexpr const char* kAdvSides[2] = {"ref_team_select_1", "ref_team_select_2"};
    for (uint32_t side = 0; side < 2; ++side) {
        sides[side] = teamSelect_ != nullptr ? teamSelect_->GetRefCastLayer(kAdvSides[side], referenceId_) : nullptr;
        ++referenceId_;
    }
    if (auto* own = AdvChild<ObjTeamSelectPanel>(this, ObjTeamSelectPanel::GetStaticClass())) {
        PanelSetupDesc desc;
        desc.composition = composition_;
        desc.layer = sides[0];
        desc.team = kAdventureTeamIndex;
        desc.referenceBase = referenceId_;
        own->Configure(desc);
        manager->AddGameObject(own);
        panels_[0] = rk::game::GameObjectHandle(own);
        context_.panels.push_back(panels_[0]);
    }
    referenceId_ = static_cast<uint16_t>(referenceId_ + ObjTeamSelectPanel::kReferenceCount);
    if (auto* opponent = AdvChild<ObjTeamSelectPanelAdv>(this, ObjTeamSelectPanelAdv::GetStaticClass())) {
        PanelSetupDesc desc;
        desc.composition = composition_;
        desc.layer = sides[1];
        desc.side = 1;
        desc.player = 1;
        desc.referenceBase = referenceId_;
        opponent->Configure(desc);
        manager->AddGameObject(opponent);
        panels_[1] = rk::game::GameObjectHandle(opponent);
        context_.panels.push_back(panels_[1]);
    }
    referenceId_ = static_cast<uint16_t>(referenceId_ + ObjTeamSelectPanel::kReferenceCount);
    if (auto* input = AdvChild<ObjTeamSelectInput>(this, ObjTeamSelectInput::GetStaticClass())) {
        input->Configure(&context_);
        manager->AddGameObject(input);
        context_.input = rk::game::GameObjectHandle(input);
    }
    if (auto* user = AdvChild<ObjTeamSelectUser>(this, ObjTeamSelectUser::GetStaticClass())) {
        TeamSelectUserSetup setup;
        setup.context = &context_;
        setup.device = 0;
        setup.initialTeam = kAdventureTeamIndex;
        setup.adventureSlot = 1;
        user->Configure(setup);
        manager->AddGameObject(user);
        context_.users.push_back(rk::game::GameObjectHandle(user));
    }
    state_ = next_ = State::kWaitPanels;
}

ObjTeamSelectPanelBase* ObjTeamSelectAdv::GetPanel(uint32_t side) const {
    if (side >= panels_.size()) return nullptr;
    rk::game::GameObject* object = panels_[side].Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectPanelBase*>(object) : nullptr;
}

bool ObjTeamSelectAdv::PanelsSettled() const {
    for (uint32_t side = 0; side < 2; ++side) {
        const ObjTeamSelectPanelBase* panel = GetPanel(side);
        if (panel != nullptr && !panel->IsSettled()) return false;
    }
    return true;
}

bool ObjTeamSelectAdv::PanelsVoiceFinished() const {
    for (uint32_t side = 0; side < 2; ++side) {
        const ObjTeamSelectPanelBase* panel = GetPanel(side);
        if (panel != nullptr && !panel->IsVoiceFinished()) return false;
    }
    return true;
}

void ObjTeamSelectAdv::SetTouch(bool on) {
    if (ObjTeamSelectPanelBase* panel = GetPanel(0)) panel->SetTouchEnabled(on ? 1 : 0);
}

void ObjTeamSelectAdv::Close() {
    for (uint32_t side = 0; side < 2; ++side) {
        if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->Kill();
    }
    Kill();
}

void ObjTeamSelectAdv::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectAdv::Enter(State state) {
    const State leaving = state_;
    state_ = next_ = state;
    const std::vector<ObjTeamSelectUser*> users = context_.GetUsers();
    if (leaving == State::kSelect) {
        for (ObjTeamSelectUser* user : users) user->SetActive(false);
    }
    switch (state) {
        case State::kFadeIn:
            for (uint32_t side = 0; side < 2; ++side) {
                if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->Open();
            }
            PlayLayerAnimations(teamSelect_, "in", "loop");
            return;
        case State::kSelect:
            for (ObjTeamSelectUser* user : users) user->SetActive(true);
            SetTouch(true);
            return;
        case State::kWaitVoices:
            for (ObjTeamSelectUser* user : users) user->SetActive(false);
            SetTouch(false);
            return;
        case State::kFadeOut:
            for (ObjTeamSelectUser* user : users) user->SetActive(false);
            SetTouch(false);
            for (uint32_t side = 0; side < 2; ++side) {
                if (ObjTeamSelectPanelBase* panel = GetPanel(side)) panel->Close();
            }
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

void ObjTeamSelectAdv::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kWaitPanels:
            if (!PanelsSettled()) return;
            if (composition_ != nullptr) composition_->StartElements();
            Request(State::kFadeIn);
            return;
        case State::kFadeIn:
            if (StepTeamSelectFadeIn() && PanelsSettled()) Request(State::kSelect);
            return;
        case State::kSelect:
            if (context_.AllUsersDone()) {
                result_ = kResultDecided;
                Request(State::kWaitVoices);
            } else if (context_.SomeUserWantsBack()) {
                result_ = kResultBack;
                Request(State::kFadeOut);
            }
            return;
        case State::kWaitVoices:
            if (PanelsSettled() && PanelsVoiceFinished()) Request(State::kFadeOut);
            return;
        case State::kFadeOut:
            if (layers::IsEnded(teamSelect_)) Request(State::kEnd);
            return;
        case State::kEnd:
            return;
    }
}

}  // namespace app::ui::teamselect
