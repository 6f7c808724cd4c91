#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_step_context.h"
#include "engine/framework/game/step_timing.h"

namespace rk::wolm {
struct MTSimpleJobJoint;
}

namespace rk::eff {

class EffectRuntime;
struct EffectRenderContext;

// The schedule that drives the runtime each frame. Around each game step the process jobs
// simulate; after each game step's update the update, prepare and finish jobs run, ordered
// by five joints across the frame and into the next. Without the job system every job's work
// runs on the calling thread, in the order the joints would give it.
class EffectFrameJobs {
public:
    static constexpr uint32_t kJobsPerPhase = 5;
    static constexpr uint32_t kProcessPriority = 5;
    static constexpr uint32_t kJointCount = 5;

    explicit EffectFrameJobs(EffectRuntime* runtime);
    ~EffectFrameJobs();
    EffectFrameJobs(const EffectFrameJobs&) = delete;
    EffectFrameJobs& operator=(const EffectFrameJobs&) = delete;

    // Before each game step.
    void PreStep(const rk::game::GameStepContext& step);
    // After each game step's update.
    void PostUpdate(const rk::game::StepTiming& timing);
    // Waits for the frame's last work.
    void WaitForFrame();

    [[nodiscard]] bool HasJoints() const { return joints_[0] != nullptr; }
    [[nodiscard]] bool StepRan() const { return stepRan_ != 0; }
    [[nodiscard]] bool IsPaused() const { return paused_ != 0; }

private:
    void SyncPause(bool pause);
    void HandOverFrameParameters(float deltaTime);
    void ProcessInline(float deltaTime);
    void UpdateInline(float deltaTime, const EffectRenderContext& context);
    void IssueProcessJobs(float deltaTime);
    void IssueUpdateJobs(float deltaTime, const EffectRenderContext& context);

    EffectRuntime* runtime_;
    std::array<rk::wolm::MTSimpleJobJoint*, kJointCount> joints_{};
    uint8_t stepRan_ = 0;
    uint8_t paused_ = 0;
    float elapsedTime_ = 0.0f;
};

// The rendering engine's device and immediate context, when there is a graphics object.
[[nodiscard]] EffectRenderContext MakeEffectRenderContext();

}  // namespace rk::eff
