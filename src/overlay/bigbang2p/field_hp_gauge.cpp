#include "src/overlay/bigbang2p/field_hp_gauge.h"

#include <algorithm>

namespace BigBang::P2P {

void FieldHpGauge::ResetFade() {
    alpha_ = 0;
    fadeIn_ = false;
    placed_ = false;
}

void FieldHpGauge::Fill() {
    hp_ = maxHp_;
    trailHp_ = maxHp_;
}

void FieldHpGauge::Place(Vec2 base, Vec2 offset, Vec2 scale) {
    framePos_ = {base.x + offset.x, base.y + offset.y};
    frameSize_ = {kFrameSize.x * scale.x, kFrameSize.y * scale.y};
    barPos_ = {framePos_.x + kBarInset.x, framePos_.y + kBarInset.y};
    barSize_ = {kBarSize.x * scale.x, kBarSize.y * scale.y};
    placed_ = true;
}

void FieldHpGauge::Step() {
    if (fadeIn_) {
        if (alpha_ < kOpaque) ++alpha_;
    } else if (alpha_ > 0) {
        --alpha_;
    }
    // The trail only ever follows a loss; a refill raises it.
    if (trailHp_ > hp_) trailHp_ = std::max(trailHp_ - kTrailStep, hp_);
}

float FieldHpGauge::FractionOf(int32_t hp) const {
    if (maxHp_ <= 0 || hp <= 0) return 0.0f;
    return std::min(static_cast<float>(hp) / static_cast<float>(maxHp_), 1.0f);
}

float FieldHpGauge::TrailFraction() const { return FractionOf(trailHp_); }

float FieldHpGauge::HpFraction() const { return FractionOf(hp_); }

}  // namespace BigBang::P2P
