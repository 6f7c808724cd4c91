#include "engine/render/gfx/frame/graphics_frame_rules.h"

namespace rk::gfx {
namespace {

constexpr int32_t kDebugViewReset = 1;
constexpr int32_t kDebugViewNext = 2;
constexpr int32_t kDebugViewPrevious = 3;

}  // namespace

float GraphicsFrameRules::FrameDeltaTime(uint8_t pauseFlags, float deltaTime, float timeScale) {
    if ((pauseFlags & kStepPauseBits) != 0) {
        return 0.0f;
    }
    return deltaTime * timeScale;
}

uint32_t GraphicsFrameRules::RenderPauseFlags(uint8_t pauseFlags) {
    return (pauseFlags & kRenderPauseBit) != 0 ? 0xFFFFFFFFu : 0u;
}

bool GraphicsFrameRules::StepDebugView(int32_t command, int32_t* debugView) {
    int32_t next = *debugView;
    switch (command) {
        case kDebugViewReset: next = 0; break;
        case kDebugViewNext: next = *debugView + 1; break;
        case kDebugViewPrevious: next = *debugView - 1; break;
        default: return false;
    }
    if (next < 0 || next > kLastDebugView || next == *debugView) {
        return false;
    }
    *debugView = next;
    return true;
}

void GraphicsFrameRules::NearFarFromProjection(const qel::math::Matrix44& projection, float* nearZ, float* farZ) {
    const float depthScale = projection(2, 2);
    const float depthOffset = projection(3, 2);
    *nearZ = depthScale != 0.0f ? depthOffset / depthScale : 0.0f;
    *farZ = depthScale != -1.0f ? depthOffset / (depthScale + 1.0f) : 0.0f;
}

}  // namespace rk::gfx
