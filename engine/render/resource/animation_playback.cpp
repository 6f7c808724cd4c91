#include "engine/render/resource/animation_playback.h"

#include <cmath>

namespace rk::vadrel {

void AnimationPlayback::Update(float dt) {
    if (paused_ != 0 || dt <= kSmallestStep || speed_ <= kSmallestStep) return;
    time_ += speed_ * dt;
    if (mode_ == kModeLoop) {
        Wrap();
    } else if (time_ < start_) {
        time_ = start_;
    } else if (time_ > end_) {
        time_ = end_;
    }
    MarkDirty();
}

// Brings the time back into the range by whole ranges, as adding or subtracting the range
// until it fits would, but in one step: a huge time or a tiny range cannot keep it
// turning. A range that is not above zero cannot wrap; the time then stands at the start.
void AnimationPlayback::Wrap() {
    if (start_ < time_ && time_ < end_) return;
    const float range = end_ - start_;
    if (!(range > 0.0f) || !std::isfinite(time_)) {
        time_ = start_;
        return;
    }
    if (time_ < start_) {
        const float rest = std::fmod(start_ - time_, range);
        time_ = rest == 0.0f ? start_ : start_ + range - rest;
    }
    if (time_ > end_) {
        const float rest = std::fmod(time_ - start_, range);
        time_ = rest == 0.0f ? end_ : start_ + rest;
    }
}

void AnimationPlayback::SetMode(uint32_t mode) {
    if (mode == mode_) return;
    mode_ = mode;
    MarkDirty();
}

void AnimationPlayback::SetSpeed(float speed) {
    if (speed == speed_) return;
    speed_ = speed;
    MarkDirty();
}

void AnimationPlayback::SetFactor(float factor) {
    if (factor == factor_) return;
    factor_ = factor;
    MarkDirty();
}

}  // namespace rk::vadrel
