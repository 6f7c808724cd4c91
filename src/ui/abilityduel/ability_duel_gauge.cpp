#include "src/ui/abilityduel/ability_duel_gauge.h"

#include <algorithm>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/layer_controller.h"

namespace app::ui {
namespace {

constexpr const char* kGaugeSizeAnimation = "size";

// "size" becomes the layer's paused current animation, held at the frame of the fraction and
// evaluated at once: the bar never runs on by itself.
void PoseGaugeLayer(rk::ui::LayerController* controller, float fraction) {
    Orvanite::Layer* layer = controller != nullptr ? controller->GetLayer() : nullptr;
    if (layer == nullptr) return;
    if (!controller->IsCurrentAnimation(kGaugeSizeAnimation)) {
        const int32_t index = layer->GetAnimationIndex(kGaugeSizeAnimation);
        if (index < 0 || !layer->SetAnimationIndex(static_cast<uint32_t>(index))) return;
        layer->Update(0.0f);
    }
    layer->SetPaused(true);
    layer->SetFrame(std::clamp(1.0f - fraction, 0.0f, 1.0f) * layer->GetEndFrame());
    layer->Update(0.0f);
}

}  // namespace

AbilityDuelGauge::AbilityDuelGauge(rk::ui::LayerController* primary, rk::ui::LayerController* secondary)
    : primary_(primary), secondary_(secondary) {}

void AbilityDuelGauge::Jump(float fraction) {
    target_ = fraction;
    shown_ = fraction;
    Redraw();
}

void AbilityDuelGauge::Step(float seconds, bool mayStart) {
    if (!moving_) {
        if (!mayStart || shown_ == target_) return;
        moving_ = true;
    }
    if (shown_ == target_) {
        moving_ = false;
        return;
    }
    const float step = seconds * speed_;
    if (shown_ < target_) {
        shown_ = std::min(shown_ + step, target_);
    } else {
        shown_ = std::max(shown_ - step, target_);
    }
    if (shown_ == target_) moving_ = false;
    Redraw();
}

void AbilityDuelGauge::Redraw() {
    PoseGaugeLayer(primary_, shown_);
    PoseGaugeLayer(secondary_, shown_);
}

void AbilityDuelGauge::SetLayersVisible(bool visible) {
    if (primary_ != nullptr) primary_->SetVisible(visible);
    if (secondary_ != nullptr) secondary_->SetVisible(visible);
}

void AbilityDuelGauge::FreezeLayers() {
    // The bars are posed frame by frame; their animation must not run on by itself.
    if (primary_ != nullptr) primary_->StopAnimation();
    if (secondary_ != nullptr) secondary_->StopAnimation();
}

void AbilityDuelHpGauge::SetRatio(float fraction, bool immediate) {
    AbilityDuelGauge& trail = bars[kTrail];
    trail.SetTarget(fraction);
    if (immediate) {
        trail.SetShown(fraction);
        trail.Redraw();
    } else {
        trail.StopMoving();
    }
    trail.SetLayersVisible(true);
    bars[kNotice].Jump(fraction);
    bars[kHp].Jump(fraction);
    bars[kNotice].FreezeLayers();
    bars[kHp].FreezeLayers();
}

void AbilityDuelHpGauge::StepBars(float seconds, bool mayStart) {
    for (AbilityDuelGauge& bar : bars) bar.Step(seconds, mayStart);
}

int32_t AbilityDuelHpGauge::ShownHp(int32_t maxHp) const {
    return static_cast<int32_t>(static_cast<float>(maxHp) * bars[kTrail].Shown());
}

}  // namespace app::ui
