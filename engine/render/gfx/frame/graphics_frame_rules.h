#pragma once
#include <cstdint>

#include "engine/core/math/matrix.h"

namespace rk::gfx {

// The rules the graphics object applies between the game step and the renderer.
struct GraphicsFrameRules {
    static constexpr uint8_t kStepPauseBits = 0x03;
    static constexpr uint8_t kRenderPauseBit = 0x80;
    static constexpr int32_t kLastDebugView = 35;

    // The renderer's delta time: 0 while the step runner is paused, else scaled.
    [[nodiscard]] static float FrameDeltaTime(uint8_t pauseFlags, float deltaTime, float timeScale);
    // The renderer's pause flags: all ones while the render pause bit is set.
    [[nodiscard]] static uint32_t RenderPauseFlags(uint8_t pauseFlags);
    // Applies a debug view command (1 resets, 2 steps forward, 3 back) to `debugView`.
    // Other commands and steps that would leave 0 .. kLastDebugView change nothing.
    // Returns whether the value changed.
    static bool StepDebugView(int32_t command, int32_t* debugView);
    // The near and far distances a projection matrix implies: P[3][2] / P[2][2] and
    // P[3][2] / (P[2][2] + 1), each 0 where its division is open.
    static void NearFarFromProjection(const qel::math::Matrix44& projection, float* nearZ, float* farZ);
};

}  // namespace rk::gfx
