#include "src/ui/tokoton/ui_tokoton_up_timer.h"

#include <algorithm>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/tokoton/tokoton_item_values.h"

namespace app::ui::tokoton {
namespace {

namespace layers = app::ui::menu_layers;

constexpr uint8_t kUpTimerUpdatePhase = 0x1;
constexpr const char* kTimerCasts[UITokotonUpTimer::kTimers] = {"sysf_timer_1p", "sysf_timer_2p", "sysf_timer_3p",
                                                                 "sysf_timer_4p"};
constexpr const char* kSharedCast = "sysf_timer_all";
// Three or four players' shared clock stands right of the four fields.
constexpr const char* kSharedFourFieldCast = "sysf_timer_all_4p";
constexpr const char* kSharedTwoFieldCasts[] = {"timer_panel", "sysf_label_all", "sysf_timer_all"};
constexpr const char* kSharedFourFieldCasts[] = {"timer_panel_shared_4p", "sysf_label_all_4p", "sysf_timer_all_4p"};
constexpr const char* kFourthTimerCasts[] = {"timer_panel_4p", "sysf_label_4p", "sysf_timer_4p"};
constexpr uint32_t kFewestFourFieldPlayers = 3;

const rk::game::GameObjectClass kUpTimerClass("UITokotonUpTimer", sizeof(UITokotonUpTimer), &UITokotonUpTimer::Create);

}  // namespace

UITokotonUpTimer::UITokotonUpTimer(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kUpTimerUpdatePhase);
}

rk::game::GameObject* UITokotonUpTimer::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) UITokotonUpTimer(allocator);
}

const rk::game::GameObjectClass* UITokotonUpTimer::GetStaticClass() { return &kUpTimerClass; }

void UITokotonUpTimer::SetSetup(int32_t gameKind, uint32_t playerCount) {
    gameKind_ = gameKind;
    playerCount_ = playerCount;
    layoutMode_ = playerCount >= 1 ? playerCount - 1 : 0;
    if (gameKind != Gumo::kKindFever && playerCount >= 2) layoutMode_ = kLayoutShared;
}

const char* UITokotonUpTimer::LayoutLayerName(uint32_t layoutMode, int32_t gameKind) {
    switch (layoutMode) {
        case 0: return "lay_up_timer_1p";
        case 1:
            if (gameKind == Gumo::kKindFever) return "lay_up_timer_2p";
            return gameKind == Gumo::kKindSmall || gameKind == Gumo::kKindNormal || gameKind == Gumo::kKindTimeAttack
                       ? "lay_up_timer_all"
                       : "lay_up_timer_1p";
        case 2:
        case 3: return "lay_up_timer_4p";
        default: return "lay_up_timer_all";
    }
}

void UITokotonUpTimer::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    if (sprite_ == nullptr) return;
    layout_ = layers::MakeLayer(sprite_, kProject, LayoutLayerName(layoutMode_, gameKind_), 0, true);
    layers::ApplyPattern(layout_, "in");
    const bool fourFields = playerCount_ >= kFewestFourFieldPlayers;
    for (const char* cast : kSharedTwoFieldCasts) layers::SetCastVisible(layout_, cast, !fourFields);
    for (const char* cast : kSharedFourFieldCasts) layers::SetCastVisible(layout_, cast, fourFields);
    // Three fever players leave the fourth field's timer out.
    for (const char* cast : kFourthTimerCasts) layers::SetCastVisible(layout_, cast, playerCount_ != kFewestFourFieldPlayers);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

// The fever time in fever endless, the ultra time in ultra, the blob time otherwise.
void UITokotonUpTimer::RefreshNumbers() {
    const uint32_t item = gameKind_ == Gumo::kKindTimeAttack ? kItemFourBlockTime : kItemBlobTime;
    if (layoutMode_ == kLayoutShared || std::string_view(LayoutLayerName(layoutMode_, gameKind_)) == "lay_up_timer_all") {
        std::string text;
        if (FormatItemValue(&text, gameKind_, item, 0)) SetTimerText(0, text);
        return;
    }
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    for (uint32_t p = 0; p < std::min(playerCount_, kTimers); ++p) {
        const Gumo::Player::GumoPlayerBase* player = manager != nullptr ? manager->GetPlayerRaw(p) : nullptr;
        const uint32_t position = player != nullptr ? std::min<uint32_t>(player->GetDisplayPosition(), kTimers - 1) : p;
        std::string text;
        if (FormatItemValue(&text, gameKind_, item, p)) SetTimerText(position, text);
    }
}

// Set only when it changes and the text before it has been built, as the lists do.
void UITokotonUpTimer::SetTimerText(uint32_t timer, const std::string& text) {
    if (composition_ == nullptr || timer >= kTimers || shown_[timer] == text) return;
    const bool shared = layoutMode_ == kLayoutShared || std::string_view(LayoutLayerName(layoutMode_, gameKind_)) == "lay_up_timer_all";
    const char* sharedCast = playerCount_ >= kFewestFourFieldPlayers ? kSharedFourFieldCast : kSharedCast;
    const char* cast = shared ? sharedCast : kTimerCasts[timer];
    auto* element = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElement(cast));
    if (element == nullptr || (!element->IsReady() && !shown_[timer].empty())) return;
    shown_[timer] = text;
    element->SetLiteralText(text);
}

void UITokotonUpTimer::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    switch (state_) {
        case State::kWait:
            if (!running_ || layout_ == nullptr) return;
            if (gameKind_ == Gumo::kKindFever && (manager == nullptr || manager->IsReady())) return;
            layers::PlaySequence(layout_, "in", "loop");
            RefreshNumbers();
            state_ = State::kIn;
            return;
        case State::kIn:
            RefreshNumbers();
            if (layers::IsCurrent(layout_, "loop")) state_ = State::kRun;
            return;
        case State::kRun:
            RefreshNumbers();
            if (running_ && !AreAllPlayersDone(playerCount_)) return;
            layers::Play(layout_, "out");
            state_ = State::kOut;
            return;
        case State::kOut:
            if (layers::IsEnded(layout_)) state_ = State::kDone;
            return;
        default: return;
    }
}

}  // namespace app::ui::tokoton
