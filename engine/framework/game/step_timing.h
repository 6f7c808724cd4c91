#pragma once
#include <cstdint>

namespace rk::game {

// The framework's per-frame timing as the game step sees it: the frame's delta time first,
// then the frame number and the draw-frame flag. The step runner makes one copy per layer
// with the delta time scaled by the layer's time scale.
struct StepTiming {
    float deltaTime = 0.0f;  // seconds
    int32_t frameNumber = 0;
    uint8_t drawFrame = 0;
    uint8_t reserved0 = 0;
    uint16_t reserved1 = 0;
    uint32_t reserved2 = 0;
};
static_assert(sizeof(StepTiming) == 16);

}  // namespace rk::game
