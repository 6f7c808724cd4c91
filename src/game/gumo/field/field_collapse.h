#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Gumo::Field {

// How a lost field falls apart: each playable column first waits its dealt delay, then drops
// ever faster, and the whole field sinks below the screen. Between games the columns' drop
// doubles as their shake offset. Columns are 1-based (the playable ones, 1..width).
class FieldCollapse {
public:
    // Every column at rest.
    void Allocate(int32_t width);
    [[nodiscard]] float GetDrop(int32_t column) const { return IsColumn(column) ? drops_[column - 1] : 0.0f; }
    // Whether every drop is known to be zero: none was written since they were last put there.
    [[nodiscard]] bool AreDropsAtZero() const { return dropsAtZero_; }
    void SetDrop(int32_t column, float value) {
        if (!IsColumn(column)) return;
        drops_[column - 1] = value;
        dropsAtZero_ = false;
    }
    // Puts every column's drop back to zero. Most frames they are there already.
    void ClearDrops() {
        if (dropsAtZero_) return;
        std::fill(drops_.begin(), drops_.end(), 0.0f);
        dropsAtZero_ = true;
    }
    // A column's speed; while it still waits, minus the frames left.
    [[nodiscard]] float GetSpeed(int32_t column) const { return IsColumn(column) ? speeds_[column - 1] : 0.0f; }
    // Deals the columns their waits, one after another in an order drawn from the cosmetic
    // generator, and stops the sinking.
    void Start(int32_t width);
    // One frame of the columns' fall.
    void StepColumns();
    // The sinking's speed this frame; it grows for the next.
    float TakeSinkStep() {
        const float step = sinkSpeed_;
        sinkSpeed_ += kSinkAcceleration;
        return step;
    }
    void StopSinking() { sinkSpeed_ = 0.0f; }
    // Counts down the frames before the fall starts; true while some are left.
    bool CountDownDelay() {
        if (delay_ == 0) return false;
        --delay_;
        return true;
    }

private:
    static constexpr float kColumnAcceleration = 0.04f;
    static constexpr float kColumnTopSpeed = 0.5f;
    static constexpr float kSinkAcceleration = 0.02f;
    static constexpr float kFramesOfDelays = 12.0f;

    [[nodiscard]] bool IsColumn(int32_t column) const {
        return column >= 1 && static_cast<size_t>(column) <= drops_.size();
    }

    std::vector<float> drops_;
    // No drop has been written since they were all put to zero (every write of drops_ clears it).
    bool dropsAtZero_ = true;
    std::vector<float> speeds_;
    std::vector<float> delays_;  // the delays not yet dealt to a column while they are dealt
    float sinkSpeed_ = 0.0f;
    uint8_t delay_ = 0;
};

}  // namespace Gumo::Field
