#include "src/game/gumo/field/field_collapse.h"

#include <algorithm>

#include "src/system/random.h"

namespace Gumo::Field {

void FieldCollapse::Allocate(int32_t width) {
    speeds_.assign(width, 0.0f);
    delays_.assign(width, 0.0f);
    drops_.assign(width, 0.0f);
    dropsAtZero_ = true;
}

void FieldCollapse::Start(int32_t width) {
    const int32_t n = width;
    float d = n > 0 ? kFramesOfDelays / static_cast<float>(n) : 1.0f;
    if (d <= 0.0f) d = 1.0f;
    // Each column draws its delay from those not yet dealt; the rest close up behind it.
    if (delays_.size() < static_cast<size_t>(n)) delays_.resize(n);
    float* delays = delays_.data();
    for (int32_t i = 0; i < n; ++i) delays[i] = static_cast<float>(i) * d;
    for (int32_t k = n, column = 0; k >= 1; --k, ++column) {
        const uint32_t r = static_cast<uint32_t>(GlobalQuickRandom(static_cast<uint16_t>(k)));
        speeds_[column] = -delays[r];
        std::copy(delays + r + 1, delays + k, delays + r);
    }
    sinkSpeed_ = 0.0f;
}

void FieldCollapse::StepColumns() {
    dropsAtZero_ = false;
    for (size_t i = 0; i < speeds_.size(); ++i) {
        if (speeds_[i] < 0.0f) {
            speeds_[i] += 1.0f;
            continue;
        }
        drops_[i] += speeds_[i];
        speeds_[i] = std::min(speeds_[i] + kColumnAcceleration, kColumnTopSpeed);
    }
}

}  // namespace Gumo::Field
