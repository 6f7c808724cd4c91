#include "engine/anim/state/state_time.h"

#include <algorithm>

namespace rk::anim {

StateTime::Step StateTime::Advance(float deltaTime) {
    const float d = duration;
    const float t0 = std::max(localTime, 0.0f);
    Step step = {0, deltaTime * speed};
    float t = t0;
    if (d != 0.0f) {
        t = t0 + step.delta;
        if (t > d) {
            step.loops = static_cast<int32_t>(t / d);
            loopCount += step.loops;
            t = std::max(t - static_cast<float>(step.loops) * d, 0.0f);
        } else if (t < 0.0f) {
            step.loops = static_cast<int32_t>(-(t / d)) + 1;
            loopCount += step.loops;
            t = std::min(static_cast<float>(step.loops) * d + t, d);
        }
        if (step.loops != 0 && maxCycles >= 1 && loopCount >= maxCycles) {
            const bool forward = step.delta >= 0.0f;
            t = forward ? d : 0.0f;
            speed = 0.0f;
            step.delta = forward ? d - t0 : -t0;
        }
    }
    localTime = t;
    normalizedTime = d != 0.0f ? std::clamp(t / d, 0.0f, 1.0f) : 0.0f;
    return step;
}

}  // namespace rk::anim
