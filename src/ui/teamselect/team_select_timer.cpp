#include "src/ui/teamselect/team_select_timer.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/network/network_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/teamselect/team_select_layer_steps.h"
#include "src/ui/teamselect/team_select_messages.h"

namespace app::ui::teamselect {
namespace {

namespace layers = menu_layers;

const rk::game::GameObjectClass kTimerClass("ObjTeamSelectTimer", sizeof(ObjTeamSelectTimer), &ObjTeamSelectTimer::Create);

}  // namespace

rk::game::GameObject* ObjTeamSelectTimer::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjTeamSelectTimer(allocator);
}

const rk::game::GameObjectClass* ObjTeamSelectTimer::GetStaticClass() { return &kTimerClass; }

ObjTeamSelectTimer::ObjTeamSelectTimer(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    // Stepped once a frame with the menus.
    SetOwnPhaseMask(kMenuUpdatePhase);
    SetLayer(kTeamSelectLayer);
}

ObjTeamSelectTimer::~ObjTeamSelectTimer() = default;

void ObjTeamSelectTimer::Configure(const Setup& setup) {
    layer_ = setup.layer;
    player_ = setup.player;
    const net::NetworkManager* network = net::NetworkManager::GetInstance();
    internetStyle_ = network != nullptr && network->IsInternetMode();
}

void ObjTeamSelectTimer::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    layers::Play(layer_, "loop");
    layers::ApplyPattern(layer_, internetStyle_ ? "PRM_int" : "PRM_multi");
    layers::SetVisible(layer_, false);
    state_ = State::kHidden;
}

void ObjTeamSelectTimer::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) { Step(timing.deltaTime); }

void ObjTeamSelectTimer::FormatRemaining(float elapsed, char (&out)[3]) {
    constexpr int32_t kWholeCount = static_cast<int32_t>(kCountSeconds);
    const int32_t whole = elapsed > 0.0f ? static_cast<int32_t>(elapsed) : 0;
    const int32_t left = elapsed >= kCountSeconds ? 0 : std::clamp(kWholeCount - whole, 0, kWholeCount);
    out[0] = static_cast<char>('0' + left / 10);
    out[1] = static_cast<char>('0' + left % 10);
    out[2] = '\0';
}

void ObjTeamSelectTimer::RefreshText() {
    FormatRemaining(elapsed_, shown_);
    if (layer_ == nullptr) return;
    (void)layer_->SetCastText("count_timer_int", shown_);
    (void)layer_->SetCastText("count_timer_multi", shown_);
}

void ObjTeamSelectTimer::Enter(State state) {
    state_ = state;
    switch (state) {
        case State::kAppear:
            layers::PlaySequence(layer_, "int", "loop");
            RefreshText();
            return;
        case State::kTimeUp: {
            MsgTeamSelectTimeUp timeUp({player_});
            if (GetManager() != nullptr) GetManager()->SendMessageToLayer(kTeamSelectLayer, timeUp);
            return;
        }
        case State::kDisappear:
            layers::Play(layer_, "out");
            return;
        default:
            return;
    }
}

void ObjTeamSelectTimer::Step(float seconds) {
    switch (state_) {
        case State::kHidden:
            if (active_) Enter(State::kAppear);
            return;
        case State::kAppear:
            if (IsTeamSelectLayerAt(layer_, "loop")) Enter(State::kShown);
            return;
        case State::kShown:
            RefreshText();
            if (!active_) Enter(State::kDisappear);
            else if (counting_) Enter(State::kCount);
            return;
        case State::kCount:
            elapsed_ += seconds;
            RefreshText();
            if (elapsed_ >= kCountSeconds) Enter(State::kTimeUp);
            else if (!active_) Enter(State::kDisappear);
            return;
        case State::kTimeUp:
            if (!active_) Enter(State::kDisappear);
            return;
        case State::kDisappear:
            if (layer_ == nullptr || (layer_->IsCurrentAnimation("out") && layer_->IsAnimationEnd())) state_ = State::kStopped;
            return;
        case State::kStopped:
            return;
    }
}

}  // namespace app::ui::teamselect
