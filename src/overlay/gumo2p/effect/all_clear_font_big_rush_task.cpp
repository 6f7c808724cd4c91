#include "src/overlay/gumo2p/effect/all_clear_font_big_rush_task.h"

#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/effect/all_clear_add_chain_eff_task.h"

namespace Gumo::P2P {
namespace {

constexpr uint32_t kLaunchPhase = 2;
constexpr float kSettleFrames = 8.0f;
constexpr float kSettleGrowth = 0.025f;
constexpr float kShrink = 0.0625f;
constexpr float kFade = 21.25f;

}  // namespace

AllClearFontBigRushTask::AllClearFontBigRushTask(TaskBase* player, Field2PBase* display, ResTex* texture,
                                                 uint32_t flight)
    : AllClearFontTask(player, display, texture), flight_(flight) {}

bool AllClearFontBigRushTask::Step(float dt) {
    if (phase_ < kLaunchPhase) return AllClearFontTask::Step(dt);
    if (phase_ == kLaunchPhase) {
        scaleX_ += kSettleGrowth * dt;
        timer_ += dt;
        if (timer_ >= kSettleFrames) {
            scaleX_ = 1.0f;
            LaunchBonus();
            phase_ = kLaunchPhase + 1;
            timer_ = 0.0f;
        }
        scaleY_ = scaleX_;
    } else {
        scaleX_ -= kShrink * dt;
        scaleY_ -= kShrink * dt;
        alpha_ -= kFade * dt;
        if (alpha_ <= 0.0f) return true;
    }
    ApplyToSprite();
    return false;
}

void AllClearFontBigRushTask::LaunchBonus() {
    if (sprite_ == nullptr) return;
    const float* at = sprite_->GetPosition();
    new AllClearAddChainEffTask(player_, display_, {at[0], at[1]}, sprite_->GetPriority(), flight_);
}

}  // namespace Gumo::P2P
