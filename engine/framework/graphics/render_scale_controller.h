#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::fw {

// Keeps the render scale between a floor and 1.0 and writes the scaled size of every
// viewport the graphics object hands it each frame.
class RenderScaleController : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kModeFixed = 0;
    static constexpr uint32_t kModeDynamic = 1;
    static constexpr uint32_t kModeManual = 2;

    // Replaced as a whole by SetParams.
    struct Settings {
        uint32_t mode = kModeFixed;
        float manualScale = 1.0f;
        float minimumScale = 0.75f;
        // Milliseconds the frame may run over (upper) or under (lower, negative) its target
        // before the scale moves.
        float lowerTolerance = -1.5f;
        float upperTolerance = 0.5f;
        float raiseRate = 0.1f;  // used when the frame was faster than the target
        float lowerRate = 0.1f;  // used when the frame took the target time or longer
        float largestRaise = 0.1f;
        float largestDrop = 0.1f;
        uint8_t testOscillation = 0;
    };

    struct FrameInput {
        float frameTimeMs = 0.0f;
        uint32_t viewportCount = 0;
    };

    struct Viewport {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float scaledWidth = 0.0f;
        float scaledHeight = 0.0f;
    };

    explicit RenderScaleController(qel::fnd::IAllocator* allocator = nullptr) noexcept;

    // The base only clears the changed flag.
    virtual void Update(const FrameInput& input, Viewport* viewports);
    // Copies the settings; a new mode marks the settings changed. Returns the new mode.
    uint32_t SetParams(const Settings& settings);

    [[nodiscard]] const Settings& GetSettings() const { return settings_; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] bool IsChanged() const { return changed_ != 0; }

protected:
    void ApplyScale(const FrameInput& input, Viewport* viewports) const;
    void ClearChanged() { changed_ = 0; }

    Settings settings_;
    uint8_t enabled_ = 1;  // kept for the graphics settings; the controller does not read it
    uint8_t changed_ = 0;
    float scale_ = 1.0f;
};

// The controller the framework makes: fixed, manual, or following the frame time against
// the frame timer's target rate.
class DynamicRenderScaleController final : public RenderScaleController {
public:
    // Where the controller reads the frame timer's target rate and the graphics object's
    // time (for the test oscillation). Both may be left null: 60 frames a second and time 0.
    struct Clock {
        float (*targetFps)(void* context) = nullptr;
        float (*time)(void* context) = nullptr;
        void* context = nullptr;
    };

    explicit DynamicRenderScaleController(qel::fnd::IAllocator* allocator = nullptr) noexcept;

    void SetClock(const Clock& clock) { clock_ = clock; }
    void Update(const FrameInput& input, Viewport* viewports) override;

private:
    void UpdateDynamic(const FrameInput& input, Viewport* viewports);
    [[nodiscard]] float TargetFrameTimeMs() const;

    Clock clock_;
};

}  // namespace rk::fw
