#pragma once
#include <cstdint>

namespace Gumo::Field {

// How fast one field's pieces fall, and its levels: the fall level the rules count, the
// speed index (0..99) that picks the fall tick from the speed table, the speed-up level that
// takes over once the index would pass 99 (and raises the speed multiplier where the rules
// say so), the counter of erased units towards the next level, and the fall of dropped parts
// and of free-falling objects.
class FieldFallSpeed {
public:
    static constexpr uint32_t kTopLevel = 99;

    [[nodiscard]] uint8_t GetLevel() const { return level_; }
    void SetLevel(uint8_t level) { level_ = level; }
    [[nodiscard]] uint8_t GetIndex() const { return index_; }
    [[nodiscard]] uint8_t GetSpeedUpLevel() const { return speedUpLevel_; }
    [[nodiscard]] float GetTick() const { return tick_; }
    void SetTick(float tick) { tick_ = tick; }
    // The fall step of dropped parts, 32 up to the fast indexes.
    [[nodiscard]] uint8_t GetStepValue() const { return stepValue_; }
    [[nodiscard]] float GetSpeed() const { return speed_; }
    [[nodiscard]] float GetNormalSpeed() const { return normalSpeed_; }
    [[nodiscard]] float GetFreeFallAcceleration() const { return freeFallAcceleration_; }
    [[nodiscard]] float GetFreeFallStartSpeed() const { return freeFallStartSpeed_; }
    [[nodiscard]] float GetDroppedPartSpeed() const { return droppedPartSpeed_; }
    [[nodiscard]] float GetDroppedPartAcceleration() const { return droppedPartAcceleration_; }
    void SetDroppedPartFall(float speed, float acceleration) {
        droppedPartSpeed_ = speed;
        droppedPartAcceleration_ = acceleration;
    }

    // Takes the speed index and its tick; an index past the top raises the speed-up level
    // instead (from 99 back to 90). A fast tick is stretched over a field taller than
    // twelve visible rows.
    void ApplyIndex(uint32_t index, int32_t visibleRows);
    // At most 99.
    void SetSpeedUpLevel(uint32_t level);
    // The multiplier grows with the speed-up level, to four times the base at most.
    void RaiseMultiplierBySpeedUp();
    void SetBase(float value) {
        base_ = value;
        multiplier_ = kPlainMultiplier;
    }
    void ResetMultiplier() {
        multiplier_ = kPlainMultiplier;
        normalSpeed_ = 1.0f;
    }
    // The speed is the base times the multiplier.
    void Recompute() {
        speed_ = base_ * multiplier_ / kPlainMultiplier;
        normalSpeed_ = speed_;
    }

    void ResetLevelUpCounter() { levelUpCounter_ = 0; }
    // Counts erased units (the counter stops at 255); true once they reach the threshold.
    bool CountErased(uint32_t erased);
    [[nodiscard]] uint8_t GetLevelUpThreshold() const { return levelUpThreshold_; }
    void SetLevelUpThreshold(uint8_t count) { levelUpThreshold_ = count; }

private:
    static constexpr float kPlainMultiplier = 256.0f;

    uint8_t level_ = 5;
    uint8_t index_ = 0;
    uint8_t speedUpLevel_ = 0;
    uint8_t stepValue_ = 32;
    uint8_t levelUpCounter_ = 0;
    uint8_t levelUpThreshold_ = 15;
    float tick_ = 0.02f;
    float speed_ = 1.0f;
    float multiplier_ = kPlainMultiplier;
    float normalSpeed_ = 1.0f;
    float base_ = 1.0f;
    float freeFallAcceleration_ = 0.5f;
    float freeFallStartSpeed_ = 0.5f;
    float droppedPartSpeed_ = 0.0075f;
    float droppedPartAcceleration_ = 0.013333f;
};

}  // namespace Gumo::Field
