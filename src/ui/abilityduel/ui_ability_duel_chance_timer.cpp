#include "src/ui/abilityduel/ui_ability_duel_chance_timer.h"

#include <string>

#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/mode/ability/ability_boss_battle.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/match_sound.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace app::ui {
namespace {

namespace layers = menu_layers;
using ChanceTimer = UIAbilityDuelChanceTimer;

constexpr uint8_t kChanceTimerUpdatePhase = 0x1;
constexpr const char* kChanceTimerRoot = "lay_up_timer_boss";
// The last frame of the timer's "out".
constexpr float kChanceTimerOutFrames = 12.0f;

const rk::game::GameObjectClass kChanceTimerClass("UIAbilityDuelChanceTimer", sizeof(ChanceTimer), &ChanceTimer::Create);

}  // namespace

ChanceTimer::CountStep ChanceTimer::StepCount(int32_t shown, int32_t count, bool red) {
    CountStep step;
    if (count == shown) return step;
    step.changed = true;
    step.danger = count < kDangerBelow;
    step.turnsRed = step.danger && !red;
    if (step.danger) step.sound = static_cast<int32_t>(count > 0 ? kTickSound : kLastTickSound);
    return step;
}

rk::game::GameObject* ChanceTimer::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ChanceTimer(allocator); }

const rk::game::GameObjectClass* ChanceTimer::GetStaticClass() { return &kChanceTimerClass; }

ChanceTimer::UIAbilityDuelChanceTimer(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kObjectLayer);
    SetOwnPhaseMask(kChanceTimerUpdatePhase);
}

void ChanceTimer::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    rk::ui::LayerController* root = layers::MakeLayer(sprite_, kProject, kChanceTimerRoot, 0, true);
    composition_ = layers::MakeComposition(this, sprite_);
    if (composition_ != nullptr) composition_->StartElements();
    // The variant of player 0's pieces; the other stays hidden.
    SetCastTreeVisible(root, klotan_ ? "timer_gumo" : "timer_klot", false);
    digitsCast_ = klotan_ ? "timer_klot" : "timer_gumo";
    timer_ = layers::MakeRefCastLayer(sprite_, root, digitsCast_, 1);
    layers::SetVisible(timer_, false);
    digits_ = layers::MakeRefCastLayer(sprite_, timer_, "num_white_46", 2);
}

void ChanceTimer::Start(int32_t count) {
    layers::SetVisible(timer_, true);
    layers::ApplyPattern(timer_, "PRM_on");
    layers::PlaySequence(timer_, "in", "loop");
    layers::ApplyPattern(digits_, "PRM_safe");
    layers::Play(digits_, "loop");
    red_ = false;
    started_ = true;
    SetCount(count);
}

void ChanceTimer::SetCount(int32_t count) {
    const CountStep step = StepCount(shown_, count, red_);
    if (!step.changed) return;
    shown_ = count;
    // The digits stay red once they turned: the count only falls.
    if (step.turnsRed) {
        red_ = true;
        layers::ApplyPattern(digits_, "PRM_danger");
        layers::Play(digits_, "danger_loop");
    }
    const std::string number = std::to_string(count);
    layers::SetLiteralPreferIn(composition_, "num_white_46", red_ ? "sysf_num_red" : "sysf_num_white", number);
    if (step.sound != kNoSound) {
        ++ticks_;
        (void)Gumo::PlaySe(static_cast<uint32_t>(step.sound), 0);
    }
}

void ChanceTimer::PlayOut(bool jump) {
    started_ = false;
    layers::Play(timer_, "out");
    if (jump && timer_ != nullptr) timer_->SetFrame(kChanceTimerOutFrames);
}

void ChanceTimer::Follow(const Source& source) {
    if (source.started != followed_.started) {
        followed_ = source;
        Start(source.seconds);
        return;
    }
    if (source.finished != followed_.finished) {
        followed_ = source;
        PlayOut(false);
        return;
    }
    if (started_ && source.seconds >= 0) SetCount(source.seconds);
    followed_ = source;
}

void ChanceTimer::Update(const rk::game::StepTiming& /*timing*/, uint32_t /*phase*/) {
    const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent();
    const Gumo::GameMode::AbilityBossBattle* boss = mode != nullptr ? mode->GetBossBattle() : nullptr;
    if (boss == nullptr) return;
    const Gumo::GameMode::AbilityBossDisplayLog& log = boss->Displays();
    Follow(Source{log.chanceTimesStarted, log.chanceTimesFinished, log.shownSeconds});
}

}  // namespace app::ui
