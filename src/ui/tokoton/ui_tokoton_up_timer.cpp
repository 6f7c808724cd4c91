#include "src/ui/tokoton/ui_tokoton_up_timer.h"

#include <algorithm>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/ingame_messages.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/tokoton/tokoton_item_values.h"

namespace app::ui::tokoton {
namespace {

namespace layers = app::ui::menu_layers;

constexpr uint8_t kUpTimerUpdatePhase = 0x1;
// Each place's time is a digits layer of its own, shown through a reference cast.
constexpr const char* kNumberCasts[UITokotonUpTimer::kTimers] = {"num_timer_01", "num_timer_02", "num_timer_03",
                                                                 "num_timer_04"};
constexpr const char* kAddTimeCasts[UITokotonUpTimer::kTimers] = {"ref_addTime_01", "ref_addTime_02", "ref_addTime_03",
                                                                  "ref_addTime_04"};
constexpr const char* kSharedCast = "num_timer_all";
// Three or four players' shared clock stands right of the four fields.
constexpr const char* kSharedFourFieldCast = "num_timer_all_4p";
constexpr const char* kSafeDigits = "sysf_num_white";
constexpr const char* kDangerDigits = "sysf_num_red";
constexpr const char* kAddTimeText = "sysf_num_addTime";
constexpr const char* kSharedTwoFieldCasts[] = {"timer_panel", "sysf_label_all", "num_timer_all"};
constexpr const char* kSharedFourFieldCasts[] = {"timer_panel_shared_4p", "sysf_label_all_4p", "num_timer_all_4p"};
constexpr const char* kFourthTimerCasts[] = {"timer_panel_4p", "sysf_label_4p", "num_timer_04", "ref_addTime_04"};
constexpr uint32_t kFewestFourFieldPlayers = 3;
constexpr uint8_t kEveryPlayer = 0xFF;
constexpr uint16_t kFirstNumberId = 1;
constexpr uint16_t kSharedId = kFirstNumberId + UITokotonUpTimer::kTimers;
constexpr uint16_t kFirstAddTimeId = kSharedId + 1;

// The danger look: red digits that come in with a pulse and keep pulsing.
void UpTimerDangerLook(rk::ui::LayerController* layer) {
    if (layer == nullptr) return;
    layers::ApplyPattern(layer, "PRM_danger");
    layers::SetVisible(layer, true);
    layers::PlaySequence(layer, "danger_in", "danger_loop");
}

void UpTimerSafeLook(rk::ui::LayerController* layer) {
    layers::ApplyPattern(layer, "PRM_safe");
    layers::Play(layer, "loop");
}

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
    if (IsShared()) {
        shared_ = layers::MakeRefCastLayer(sprite_, layout_, fourFields ? kSharedFourFieldCast : kSharedCast, kSharedId);
        UpTimerSafeLook(shared_);
    } else {
        for (uint32_t place = 0; place < std::min(playerCount_, kTimers); ++place) {
            numbers_[place] = layers::MakeRefCastLayer(sprite_, layout_, kNumberCasts[place], static_cast<uint16_t>(kFirstNumberId + place));
            UpTimerSafeLook(numbers_[place]);
        }
    }
    // Only fever endless pops up the seconds gained; the pop-ups wait hidden.
    for (uint32_t place = 0; gameKind_ == Gumo::kKindFever && place < std::min(playerCount_, kTimers); ++place) {
        addTimeLayers_[place] = layers::MakeRefCastLayer(sprite_, layout_, kAddTimeCasts[place], static_cast<uint16_t>(kFirstAddTimeId + place));
        layers::SetVisible(addTimeLayers_[place], false);
    }
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
}

bool UITokotonUpTimer::IsShared() const {
    return layoutMode_ == kLayoutShared || std::string_view(LayoutLayerName(layoutMode_, gameKind_)) == "lay_up_timer_all";
}

// The place a player's timer stands at: its display position, or its index without a match.
uint32_t UITokotonUpTimer::DisplayPlace(uint32_t player) const {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* found = manager != nullptr ? manager->GetPlayerRaw(player) : nullptr;
    return found != nullptr ? std::min<uint32_t>(found->GetDisplayPosition(), kTimers - 1) : std::min(player, kTimers - 1);
}

bool UITokotonUpTimer::OnMatchMessage(const Gumo::MatchMessage& message) {
    if (message.id == Gumo::kMsgIngameSetVisibleScore) {
        HideNumber(static_cast<uint8_t>(message.payload[1]));
        return true;
    }
    if (message.id == Gumo::kMsgIngameTokoAddFeverTime) {
        AddFeverTime(message.payload[0], message.payload[1]);
        return true;
    }
    return false;
}

// Only fever endless has a time per player to hide.
void UITokotonUpTimer::HideNumber(uint8_t player) {
    if (gameKind_ != Gumo::kKindFever) return;
    if (player == kEveryPlayer) {
        marks_.HideAll();
        for (rk::ui::LayerController* number : numbers_) layers::SetVisible(number, false);
        return;
    }
    const uint32_t place = DisplayPlace(player);
    marks_.Hide(place);
    layers::SetVisible(numbers_[place], false);
}

void UITokotonUpTimer::AddFeverTime(uint32_t player, uint32_t frames) { (void)addTimes_.Add(player, frames); }

std::string UITokotonUpTimer::GetAddTimeText(uint32_t place) const { return place < kTimers ? addTimeShown_[place] : std::string(); }

// The fever time in fever endless, the ultra time in ultra, the blob time otherwise.
void UITokotonUpTimer::RefreshNumbers() {
    const uint32_t item = gameKind_ == Gumo::kKindTimeAttack ? kItemFourBlockTime : kItemBlobTime;
    if (IsShared()) {
        std::string text;
        if (FormatItemValue(&text, gameKind_, item, 0)) SetTimerText(0, text);
        return;
    }
    for (uint32_t p = 0; p < std::min(playerCount_, kTimers); ++p) {
        std::string text;
        if (FormatItemValue(&text, gameKind_, item, p)) SetTimerText(DisplayPlace(p), text);
    }
}

// Set only when it changes and the text before it has been built, as the lists do; the
// white and the red digits show the same time.
void UITokotonUpTimer::SetTimerText(uint32_t timer, const std::string& text) {
    if (composition_ == nullptr || timer >= kTimers || shown_[timer] == text) return;
    const char* cast = IsShared() ? (playerCount_ >= kFewestFourFieldPlayers ? kSharedFourFieldCast : kSharedCast) : kNumberCasts[timer];
    const std::string root = std::string(LayoutLayerName(layoutMode_, gameKind_)) + "/" + cast + "/";
    auto* safe = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementByPath(root + kSafeDigits));
    auto* danger = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementByPath(root + kDangerDigits));
    if (safe == nullptr || (!safe->IsReady() && !shown_[timer].empty())) return;
    shown_[timer] = text;
    safe->SetLiteralText(text);
    if (danger != nullptr) danger->SetLiteralText(text);
}

// Outside fever the shared clock and every time turn red together once; in fever each
// player's time turns red as its own fever time runs low, a hidden time staying hidden.
void UITokotonUpTimer::UpdateDanger() {
    if (gameKind_ != Gumo::kKindFever) {
        if (sharedDanger_ || !IsDangerTime(gameKind_)) return;
        sharedDanger_ = true;
        UpTimerDangerLook(shared_);
        for (uint32_t place = 0; place < kTimers; ++place) {
            if (marks_.TakeDanger(place)) UpTimerDangerLook(numbers_[place]);
        }
        return;
    }
    for (uint32_t p = 0; p < std::min(playerCount_, kTimers); ++p) {
        const uint32_t place = DisplayPlace(p);
        if (marks_.IsDangerDone(place) || !IsPlayerFeverTimeLow(p)) continue;
        if (marks_.TakeDanger(place)) UpTimerDangerLook(numbers_[place]);
    }
}

// Each player's front gain, on the pop-up at the player's display place.
void UITokotonUpTimer::UpdateAddTimes(float seconds) {
    for (uint32_t p = 0; p < TokotonAddTimeQueue::kPlayers; ++p) {
        if (addTimes_.Pending(p) == 0) continue;
        const uint32_t place = DisplayPlace(p);
        rk::ui::LayerController* layer = addTimeLayers_[place];
        const std::string text = addTimes_.FrontText(p);
        switch (addTimes_.Step(p, seconds, layers::IsEnded(layer))) {
            case TokotonAddTimeQueue::Action::kShowIn:
                layers::SetVisible(layer, true);
                layers::Play(layer, "in");
                addTimeShown_[place] = text;
                if (composition_ != nullptr) {
                    const std::string path = std::string(LayoutLayerName(layoutMode_, gameKind_)) + "/" + kAddTimeCasts[place] + "/" + kAddTimeText;
                    if (auto* element = dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementByPath(path))) {
                        element->SetLiteralText(text);
                    }
                }
                break;
            case TokotonAddTimeQueue::Action::kPlayLoop: layers::Play(layer, "loop"); break;
            case TokotonAddTimeQueue::Action::kPlayOut: layers::Play(layer, "out"); break;
            case TokotonAddTimeQueue::Action::kHide: layers::SetVisible(layer, false); break;
            default: break;
        }
    }
}

void UITokotonUpTimer::Update(const rk::game::StepTiming& timing, uint32_t /*phase*/) {
    UpdateAddTimes(timing.deltaTime);
    switch (state_) {
        case State::kWait: StateWait(); return;
        case State::kIn: StateIn(); return;
        case State::kRun: StateRun(); return;
        case State::kOut: StateOut(); return;
        default: return;
    }
}

// A fever game's clocks come in once its ready phase is over; the others' at the start.
void UITokotonUpTimer::StateWait() {
    if (!running_ || layout_ == nullptr) return;
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (gameKind_ == Gumo::kKindFever && (manager == nullptr || manager->IsReady())) return;
    layers::PlaySequence(layout_, "in", "loop");
    RefreshNumbers();
    state_ = State::kIn;
}

void UITokotonUpTimer::StateIn() {
    RefreshNumbers();
    if (layers::IsCurrent(layout_, "loop")) state_ = State::kRun;
}

void UITokotonUpTimer::StateRun() {
    RefreshNumbers();
    UpdateDanger();
    if (running_ && !AreAllPlayersDone(playerCount_)) return;
    layers::Play(layout_, "out");
    state_ = State::kOut;
}

void UITokotonUpTimer::StateOut() {
    if (layers::IsEnded(layout_)) state_ = State::kDone;
}

}  // namespace app::ui::tokoton
