#include "src/ui/teamselect/obj_team_select_tournament.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/graphic/draw_list.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/teamselect/obj_team_select_input.h"
#include "src/ui/teamselect/obj_team_select_tournament_panel.h"
#include "src/ui/teamselect/obj_team_select_user.h"
#include "src/ui/teamselect/team_select_fade_in.h"
#include "src/ui/teamselect/team_select_messages.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kTournamentScreenClass("ObjTeamSelectTournament", sizeof(ObjTeamSelectTournament),
                                                       &ObjTeamSelectTournament::Create);

constexpr uint8_t kTournamentScreenPriority = 35;

template <typename T>
T* TournamentChild(rk::game::GameObject* parent, const rk::game::GameObjectClass* record) {
    if (parent->GetManager() == nullptr) return nullptr;
    auto* child = static_cast<T*>(rk::game::GameObjectClass::Instantiate(record));
    if (child != nullptr) parent->AddChild(child);
    return child;
}

}  // namespace

rk::game::GameObject* ObjTeamSelectTournament::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectTournament(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectTournament::GetStaticClass() { return &kTournamentScreenClass; }

ObjTeamSelectTournament::ObjTeamSelectTournament(qel::fnd::IAllocator* allocator) : ObjTeamSelectBase(allocator) {
    SetLayer(kTeamSelectLayer);
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
}

ObjTeamSelectTournament::~ObjTeamSelectTournament() = default;

void ObjTeamSelectTournament::Configure(const TeamSelectTournamentSetup& setup) {
    GetNameString().Assign("ObjTeameSelect");
    playerCount_ = setup.playerCount != 0 ? setup.playerCount : 1;
    computerCount_ = setup.computerCount < playerCount_ ? setup.computerCount : static_cast<uint8_t>(playerCount_ - 1);
    TeamSelectContextSetup contextSetup;
    contextSetup.humanCount = static_cast<uint32_t>(playerCount_ - computerCount_);
    contextSetup.kind = TeamSelectKind::kTournament;
    context_.Setup(contextSetup);
}

void ObjTeamSelectTournament::OnAddedToGame(rk::game::GameManager* manager) {
    ObjTeamSelectBase::OnAddedToGame(manager);
    rk::ui::GOCSprite* sprite = layers::MakeSprite(this, kProject, kTournamentScreenPriority);
    composition_ = layers::MakeComposition(this, sprite);
    teamSelect_ = layers::MakeLayer(sprite, nullptr, "team_select", referenceId_++, false);
    rk::ui::LayerController* main = teamSelect_ != nullptr ? teamSelect_->GetRefCastLayer("ref_team_select_1", referenceId_) : nullptr;
    ++referenceId_;
    layers::ApplyPattern(main, "PRM_color_icon_off");
    if (auto* panel = TournamentChild<ObjTeamSelectTournamentPanel>(this, ObjTeamSelectTournamentPanel::GetStaticClass())) {
        TournamentPanelSetupDesc desc;
        desc.context = &context_;
        desc.composition = composition_;
        desc.plateHolder = teamSelect_;
        desc.mainLayer = main;
        desc.entrants = playerCount_;
        desc.computers = computerCount_;
        desc.referenceBase = referenceId_;
        panel->Configure(desc);
        manager->AddGameObject(panel);
        panel_ = rk::game::GameObjectHandle(panel);
        context_.panels.push_back(panel_);
    }
    if (auto* input = TournamentChild<ObjTeamSelectInput>(this, ObjTeamSelectInput::GetStaticClass())) {
        input->Configure(&context_);
        manager->AddGameObject(input);
        context_.input = rk::game::GameObjectHandle(input);
    }
    if (auto* user = TournamentChild<ObjTeamSelectUser>(this, ObjTeamSelectUser::GetStaticClass())) {
        TeamSelectUserSetup setup;
        setup.context = &context_;
        setup.player = 0;
        setup.device = 0;
        user->Configure(setup);
        manager->AddGameObject(user);
        context_.users.push_back(rk::game::GameObjectHandle(user));
    }
    state_ = next_ = State::kWaitPanels;
}

ObjTeamSelectTournamentPanel* ObjTeamSelectTournament::GetPanel() const {
    rk::game::GameObject* object = panel_.Get();
    return object != nullptr && !object->IsKilled() ? static_cast<ObjTeamSelectTournamentPanel*>(object) : nullptr;
}

// The tournament counts its panel settled when it is missing, settled or its voice is done.
bool ObjTeamSelectTournament::PanelSettled() const {
    const ObjTeamSelectTournamentPanel* panel = GetPanel();
    return panel == nullptr || panel->IsSettled() || panel->IsVoiceFinished();
}

void ObjTeamSelectTournament::Close() {
    if (ObjTeamSelectTournamentPanel* panel = GetPanel()) panel->Kill();
    Kill();
}

bool ObjTeamSelectTournament::DispatchMessage(rk::fnd::Message& message) {
    if (message.GetId() == MsgObjReturnTellButtonWasTouched::kId) return true;
    return ObjTeamSelectBase::DispatchMessage(message);
}

void ObjTeamSelectTournament::SendReturnInput(bool on) {
    if (GetManager() == nullptr) return;
    MsgObjReturnSetEnableInput enable(on);
    GetManager()->SendMessageToLayer(kTeamSelectLayer, enable);
}

void ObjTeamSelectTournament::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { Step(); }

void ObjTeamSelectTournament::Enter(State state) {
    state_ = next_ = state;
    const std::vector<ObjTeamSelectUser*> users = context_.GetUsers();
    switch (state) {
        case State::kFadeIn:
            if (ObjTeamSelectTournamentPanel* panel = GetPanel()) panel->Open();
            layers::PlaySequence(teamSelect_, "in", "loop");
            return;
        case State::kSelect:
            for (ObjTeamSelectUser* user : users) user->SetActive(true);
            if (ObjTeamSelectTournamentPanel* panel = GetPanel()) panel->SetTouchEnabled(1);
            SendReturnInput(true);
            return;
        case State::kAllDecided:
            for (ObjTeamSelectUser* user : users) user->SetActive(false);
            if (ObjTeamSelectTournamentPanel* panel = GetPanel()) panel->SetTouchEnabled(0);
            SendReturnInput(false);
            return;
        case State::kFadeOut:
            for (ObjTeamSelectUser* user : users) user->SetActive(false);
            if (ObjTeamSelectTournamentPanel* panel = GetPanel()) {
                panel->SetTouchEnabled(0);
                panel->Close();
            }
            SendReturnInput(false);
            layers::Play(teamSelect_, "out");
            return;
        case State::kEnd:
            context_.ApplyTeamsToPlayers();
            finished_ = true;
            return;
        default:
            return;
    }
}

void ObjTeamSelectTournament::Step() {
    if (next_ != state_) Enter(next_);
    switch (state_) {
        case State::kWaitPanels:
            if (!PanelSettled()) return;
            if (composition_ != nullptr) composition_->StartElements();
            Request(State::kFadeIn);
            return;
        case State::kFadeIn:
            if (StepTeamSelectFadeIn() && PanelSettled()) Request(State::kSelect);
            return;
        case State::kSelect:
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
            }
            return;
        case State::kAllDecided:
            if (PanelSettled()) Request(State::kWaitVoices);
            return;
        case State::kWaitVoices:
            if (const ObjTeamSelectTournamentPanel* panel = GetPanel(); panel == nullptr || panel->IsVoiceFinished()) {
                Request(State::kFadeOut);
            }
            return;
        case State::kFadeOut:
            if (layers::IsEnded(teamSelect_)) Request(State::kEnd);
            return;
        case State::kEnd:
            return;
    }
}

}  // namespace app::ui::teamselect
