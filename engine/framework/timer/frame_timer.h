#pragma once
#include <cstdint>

#include "engine/core/object/base_object.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fw {

// Paces the main loop to a target frame rate and yields each frame's delta time. The part
// of the frame budget a frame did not use is slept away; what is left over or overdrawn is
// carried as a sleep debt into the frames that may not sleep, and settled at the next one
// that may. The achieved rate is measured over the last 31 frame intervals.
class FrameTimer final : public fnd::BaseObject {
public:
    static constexpr uint32_t kRingSize = 32;
    static constexpr float kDefaultFps = 60.0f;

    FrameTimer();
    ~FrameTimer() override = default;

    // One frame: measures it, sleeps off the rest of a short one when allowed, and answers
    // the frame's delta time in seconds.
    float Tick(bool maySleep);
    // Starts the measurement over (the sleep debt and the last results stay).
    void Reset();
    void SetFps(float fps);

    // The target rate to compute with: 60 when the target is not greater than 0.
    [[nodiscard]] float GetEffectiveFps() const { return targetFps_ > 0.0f ? targetFps_ : kDefaultFps; }
    [[nodiscard]] float GetTargetFps() const { return targetFps_; }
    [[nodiscard]] float GetDeltaTime() const { return deltaTime_; }
    [[nodiscard]] float GetMeasuredFrameTime() const { return measuredFrameTime_; }
    [[nodiscard]] float GetMeasuredFps() const { return measuredFps_; }
    [[nodiscard]] float GetSleepDebt() const { return sleepDebt_; }

    // When set, the delta time is always one frame period and the pacing runs.
    void SetFixedStep(bool fixedStep) { fixedStep_ = fixedStep ? 1 : 0; }
    [[nodiscard]] bool IsFixedStep() const { return fixedStep_ != 0; }
    // Pacing also runs while this is greater than 0; the renderer hands it to the device.
    void SetVSyncInterval(int32_t interval) { vsyncInterval_ = interval; }
    [[nodiscard]] int32_t GetVSyncInterval() const { return vsyncInterval_; }
    // A measured frame never counts as longer than this (when greater than 0), so that a
    // stop in a debugger does not make the next frame jump.
    void SetFrameTimeLimit(float seconds) { frameTimeLimit_ = seconds; }
    [[nodiscard]] float GetFrameTimeLimit() const { return frameTimeLimit_; }

    // The process-wide timer made with the singletons; null before or after.
    [[nodiscard]] static FrameTimer* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    void MeasureRate();

    uint8_t fixedStep_ = 1;
    float targetFps_ = kDefaultFps;
    int32_t vsyncInterval_ = 1;
    uint64_t lastStamp_ = 0;
    float sleepDebt_ = 0.0f;
    float deltaTime_ = 0.0f;
    float measuredFrameTime_ = 0.0f;
    float frameTimeLimit_ = 1.0f;
    uint64_t ring_[kRingSize] = {};
    uint64_t newestStamp_ = 0;
    uint32_t ringCounter_ = 0;
    float measuredFps_ = kDefaultFps;
};

}  // namespace rk::fw
