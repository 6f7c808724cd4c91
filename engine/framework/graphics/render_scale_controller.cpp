#include "engine/framework/graphics/render_scale_controller.h"

#include <cmath>

namespace rk::fw {

namespace {

constexpr float kDefaultFps = 60.0f;
constexpr float kOscillationSpeed = 10.0f;
constexpr float kOscillationAmplitude = 0.25f;
constexpr float kOscillationCentre = 0.75f;

// Unlike std::clamp, defined for any bounds the settings may hold (the upper one wins) and
// never passes a NaN on.
float Clamp(float value, float low, float high) {
    if (!(value >= low)) {
        value = low;
    }
    return value > high ? high : value;
}

}  // namespace

RenderScaleController::RenderScaleController(qel::fnd::IAllocator* allocator) noexcept
    : ReferencedObject(allocator) {}

void RenderScaleController::Update(const FrameInput& input, Viewport* viewports) {
    (void)input;
    (void)viewports;
    ClearChanged();
}

uint32_t RenderScaleController::SetParams(const Settings& settings) {
    if (settings.mode != settings_.mode) {
        changed_ = 1;
    }
    settings_ = settings;
    return settings_.mode;
}

void RenderScaleController::ApplyScale(const FrameInput& input, Viewport* viewports) const {
    for (uint32_t i = 0; i < input.viewportCount; ++i) {
        viewports[i].scaledWidth = viewports[i].width * scale_;
        viewports[i].scaledHeight = viewports[i].height * scale_;
    }
}

DynamicRenderScaleController::DynamicRenderScaleController(qel::fnd::IAllocator* allocator) noexcept
    : RenderScaleController(allocator) {}

void DynamicRenderScaleController::Update(const FrameInput& input, Viewport* viewports) {
    switch (settings_.mode) {
        case kModeFixed:
            if (changed_ != 0) {
                scale_ = 1.0f;
                ApplyScale(input, viewports);
            }
            break;
        case kModeManual:
            scale_ = Clamp(settings_.manualScale, 0.0f, 1.0f);
            ApplyScale(input, viewports);
            break;
        case kModeDynamic:
            UpdateDynamic(input, viewports);
            break;
        default:
            break;
    }
    ClearChanged();
}

void DynamicRenderScaleController::UpdateDynamic(const FrameInput& input, Viewport* viewports) {
    if (settings_.testOscillation != 0) {
        const float time = clock_.time != nullptr ? clock_.time(clock_.context) : 0.0f;
        const float wave = std::sin(time * kOscillationSpeed) * kOscillationAmplitude + kOscillationCentre;
        scale_ = Clamp(wave, 0.0f, 1.0f);
        ApplyScale(input, viewports);
        return;
    }
    if (!(input.frameTimeMs > 0.0f)) {
        return;
    }
    const float target = TargetFrameTimeMs();
    const float over = input.frameTimeMs - target;
    const float ratio = input.frameTimeMs / target;
    if (over < settings_.lowerTolerance || over > settings_.upperTolerance) {
        const float rate = ratio >= 1.0f ? settings_.lowerRate : settings_.raiseRate;
        const float step = Clamp(scale_ * rate * (1.0f - ratio), -settings_.largestDrop,
                                      settings_.largestRaise);
        scale_ += step;
    }
    scale_ = Clamp(scale_, settings_.minimumScale, 1.0f);
    ApplyScale(input, viewports);
}

float DynamicRenderScaleController::TargetFrameTimeMs() const {
    float fps = clock_.targetFps != nullptr ? clock_.targetFps(clock_.context) : 0.0f;
    if (!(fps > 0.0f)) {
        fps = kDefaultFps;
    }
    return 1000.0f / fps;
}

}  // namespace rk::fw
