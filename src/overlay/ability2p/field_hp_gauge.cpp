#include "src/overlay/ability2p/field_hp_gauge.h"

#include <algorithm>

namespace Ability::P2P {

void FieldHpGauge::Step() {
    if (fadeIn_) {
        if (alpha_ < kOpaque) ++alpha_;
    } else if (alpha_ > 0) {
        --alpha_;
    }
    // The shown HP never rises by itself: a heal shows only the green bar until the next loss.
    if (shown_ > current_) shown_ = std::max(shown_ - kTailStep, current_);
}

float FieldHpGauge::Share(int32_t value) const {
    if (maximum_ <= 0 || value <= 0) return 0.0f;
    // A current HP above the maximum keeps the bar inside its frame.
    return std::min(static_cast<float>(value) / static_cast<float>(maximum_), 1.0f);
}

float FieldHpGauge::TailFraction() const { return Share(shown_); }

float FieldHpGauge::BarFraction() const { return Share(current_); }

}  // namespace Ability::P2P
