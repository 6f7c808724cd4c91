#include <algorithm>
#include <cmath>

#include "engine/sound/sound_types.h"

namespace rk::snd {
namespace {

float ClampLevel(float level) { return std::isnan(level) ? 0.0f : std::clamp(level, 0.0f, 1.0f); }

}  // namespace

void FadeState::Step(float seconds) {
    if (active == 0) return;
    if (remaining > 0.0f) remaining = std::max(remaining - seconds, 0.0f);
    const float t = std::clamp(remaining * invDuration, 0.0f, 1.0f);
    current = start + (target - start) * std::clamp(1.0f - t, 0.0f, 1.0f);
    if (std::fabs(remaining) <= kInstant) active = 0;
}

bool FadeState::StartFade(float duration, float to) {
    if (!(duration > kInstant)) return false;
    start = current;
    remaining = duration;
    invDuration = 1.0f / duration;
    target = ClampLevel(to);
    active = 1;
    return true;
}

bool FadeState::SetWithFade(float duration, float to) {
    if (StartFade(duration, to)) return true;
    current = ClampLevel(to);
    target = current;
    active = 0;
    return false;
}

}  // namespace rk::snd
