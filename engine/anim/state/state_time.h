#pragma once
#include <cstdint>

namespace rk::anim {

// Play time of one state. A negative speed plays backwards; a state with a cycle limit
// stops on its last (or, backwards, first) frame once it has completed that many cycles.
struct StateTime {
    struct Step {
        int32_t loops;
        float delta;
    };

    float duration = 0.0f;
    float speed = 1.0f;
    float localTime = 0.0f;
    float normalizedTime = 0.0f;
    int32_t loopCount = 0;
    int32_t maxCycles = 0;  // 0 or less: unlimited

    Step Advance(float deltaTime);
};

}  // namespace rk::anim
