#pragma once
#include <cstdint>

namespace Gumo::Field {

// Where one field's resolution of a turn stands: the numbered phase (falls, erasing, chain
// steps, all-clear, garbage, turn end) and the timer that makes a phase wait. The timer runs
// at the field's normal speed; a negative speed counts it up to its limit instead. A step
// that is taken back (an online field waiting for its peers) takes the timer back too. A
// held resolution does not go back to its first phase when the turn ends.
class FieldResolution {
public:
    [[nodiscard]] uint32_t GetPhase() const { return phase_; }
    void SetPhase(uint32_t phase) { phase_ = phase; }
    [[nodiscard]] float GetTimer() const { return timer_; }
    [[nodiscard]] bool IsTimerOver() const { return timer_ <= 0.0f; }
    void StartTimer(float duration) {
        timer_ = duration;
        limit_ = duration;
    }
    // Where the timer ends counted from the step's start.
    void MarkTimerEnd(float normalSpeed) { end_ = limit_ + static_cast<float>(ticksThisStep_) * normalSpeed; }
    void CountTick() { ++ticksThisStep_; }
    // One tick of the timer; true while the phase still waits.
    bool StepTimer(float normalSpeed) {
        if (normalSpeed >= 0.0f) {
            if (timer_ <= 0.0f) {
                timer_ = 0.0f;
                return false;
            }
        } else if (timer_ >= limit_) {
            timer_ = 0.0f;
            return false;
        }
        timer_ -= normalSpeed;
        return true;
    }
    void SetTimer(float timer) { timer_ = timer; }
    [[nodiscard]] float GetLimit() const { return limit_; }
    void BeginStep() {
        savedTimer_ = timer_;
        ticksThisStep_ = 0;
    }
    void TakeStepBack() { timer_ = savedTimer_; }
    [[nodiscard]] bool IsHeld() const { return held_ != 0; }
    void SetHeld(bool on) { held_ = on ? 1 : 0; }
    // Whether the phases run this step.
    [[nodiscard]] bool IsRunning() const { return running_ != 0; }
    void SetRunning(bool on) { running_ = on ? 1 : 0; }

private:
    uint32_t phase_ = 8;
    float timer_ = 0.0f;
    float savedTimer_ = 0.0f;
    float limit_ = 0.0f;
    float end_ = 0.0f;
    uint32_t ticksThisStep_ = 0;
    uint8_t held_ = 0;
    uint8_t running_ = 1;
};

}  // namespace Gumo::Field
