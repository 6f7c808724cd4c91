#pragma once
#include <cstdint>

#include "engine/framework/game/step_timing.h"

namespace rk::game {

// What one game step (or, with the mask narrowed to a group's layers, one group) runs with.
struct GameStepContext {
    uint32_t layerMask = 0;
    StepTiming timing;
    const float* layerTimeScales = nullptr;  // the runner's 32 per-layer scales
    uint8_t timeStopped = 0;
};

// A group runs with the step context whose mask is narrowed to the group's layers.
using GameGroupContext = GameStepContext;

}  // namespace rk::game
