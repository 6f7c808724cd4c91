#pragma once
#include <cstdint>

namespace rk::vadrel {

// The playback clock of one animation: a time in seconds inside a start and end, advanced
// by time steps at a speed, looping (mode 0) or stopping at the ends (any other mode).
// `dirty` tells the owner that the time changed since it last sampled.
class AnimationPlayback {
public:
    static constexpr uint32_t kModeLoop = 0;
    static constexpr float kSmallestStep = 0.0001f;

    virtual ~AnimationPlayback() = default;
    // Advances by `dt` seconds; nothing while paused or for a step or speed at or below
    // 0.0001.
    virtual void Update(float dt);
    virtual void MarkDirty() { dirty_ = 1; }

    [[nodiscard]] float GetEndFrame() const { return end_ * frameRate_; }
    [[nodiscard]] float GetEndTime() const { return end_; }
    [[nodiscard]] float GetStartTime() const { return start_; }
    [[nodiscard]] float GetCurrentFrame() const { return time_ * frameRate_; }
    [[nodiscard]] float GetTime() const { return time_; }
    [[nodiscard]] float GetFrameRate() const { return frameRate_; }
    [[nodiscard]] float GetSpeed() const { return speed_; }
    [[nodiscard]] float GetFactor() const { return factor_; }
    [[nodiscard]] uint32_t GetMode() const { return mode_; }
    [[nodiscard]] bool IsPaused() const { return paused_ != 0; }
    [[nodiscard]] bool IsDirty() const { return dirty_ != 0; }

    void SetStartTime(float start) { start_ = start; }
    void SetEndTime(float end) { end_ = end; }
    void SetFrameRate(float rate) { frameRate_ = rate; }
    void SetTime(float time) {
        time_ = time;
        MarkDirty();
    }
    void SetMode(uint32_t mode);
    void SetSpeed(float speed);
    void SetFactor(float factor);
    void SetPaused(bool paused) { paused_ = paused ? 1 : 0; }
    void ClearDirty() { dirty_ = 0; }

private:
    void Wrap();

    uint8_t paused_ = 0;
    uint8_t dirty_ = 1;
    float time_ = 0.0f;
    float start_ = 0.0f;
    float end_ = 1.0f;
    float frameRate_ = 60.0f;
    float speed_ = 1.0f;
    float factor_ = 1.0f;
    uint32_t mode_ = kModeLoop;
};

}  // namespace rk::vadrel
