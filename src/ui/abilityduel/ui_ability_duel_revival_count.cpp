#include "src/ui/abilityduel/ui_ability_duel_revival_count.h"

#include <algorithm>
#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using RevivalCount = UIAbilityDuelRevivalCountClient;

constexpr uint8_t kRevivalUpdatePhase = 0x1;
constexpr const char* kRevivalOtherCasts[] = {"ref_count_player_gumo", "ref_count_player_klot", "ref_count_member_1",
                                              "ref_count_member_2", "ref_count_member_3"};

const rk::game::GameObjectClass kRevivalCountClass("UIAbilityDuelRevivalCountClient", sizeof(RevivalCount),
                                                   &RevivalCount::Create);

uint32_t RunningChanceFrame() {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    return mode != nullptr ? mode->GetChanceFieldFrame() : 0;
}

}  // namespace

rk::game::GameObject* RevivalCount::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) RevivalCount(allocator);
}

const rk::game::GameObjectClass* RevivalCount::GetStaticClass() { return &kRevivalCountClass; }

RevivalCount::UIAbilityDuelRevivalCountClient(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kRevivalUpdatePhase);
    chanceFrame_ = &RunningChanceFrame;
}

void RevivalCount::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    rk::ui::LayerController* root = layers::MakeLayer(sprite_, kProject, "lay_count", 0, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    for (const char* cast : kRevivalOtherCasts) SetCastTreeVisible(root, cast, false);
    countCast_ = klotan_ ? "ref_count_player_klot" : "ref_count_player_gumo";
    SetCastTreeVisible(root, countCast_, true);
    count_ = layers::MakeRefCastLayer(sprite_, root, countCast_, 1);
    layers::SetVisible(count_, false);
}

void RevivalCount::OnNotice(const Ability::GameMode::AbilityNotice& notice) {
    if (notice.id != Ability::GameMode::kNoticeRevivalTime || notice.player != localPlayer_) return;
    const int32_t seconds = notice.values[0];
    counting_ = seconds >= 1;
    layers::SetLiteralPreferIn(composition_, countCast_, "sysf_count", std::to_string(std::max(seconds, 0)));
}

void RevivalCount::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) { StepState(); }

void RevivalCount::StepState() {
    switch (state_) {
        case State::kHidden:
            if (counting_) Enter(State::kShown);
            break;
        case State::kShown:
            if (!counting_) {
                Enter(State::kHiding);
            } else if (count_ == nullptr || layers::IsCurrent(count_, "loop")) {
                Enter(State::kWaiting);
            }
            break;
        case State::kWaiting:
            // Playing a chance field, the player is back in play: the countdown goes.
            if (counting_ && chanceFrame_ != nullptr && chanceFrame_() != 0) counting_ = false;
            if (!counting_) Enter(State::kHiding);
            break;
        case State::kHiding:
            if (count_ == nullptr || layers::IsEnded(count_)) Enter(State::kHidden);
            break;
    }
}

void RevivalCount::Enter(State state) {
    state_ = state;
    if (state == State::kShown) {
        layers::SetVisible(count_, true);
        layers::PlaySequence(count_, "in", "loop");
    } else if (state == State::kHiding) {
        layers::Play(count_, "out");
    } else if (state == State::kHidden) {
        layers::SetVisible(count_, false);
    }
}

}  // namespace app::ui
