#pragma once
#include <cstdint>

namespace BigBang::P2P {

inline constexpr int32_t kShakeLevels = 10;
inline constexpr int32_t kCrackStages = 4;

// How hard a hit shakes the field: 0 at full hit points up to 9 near the end. Fields whose
// most hit points are fewer than ten (or that gained points) would count below 0: they shake
// at the lowest level.
[[nodiscard]] int32_t ShakeLevel(int32_t hp, int32_t maxHp);
// Pixels (before the cell scale) a field moves at most at a shake level.
[[nodiscard]] int32_t ShakeAmplitude(int32_t level);
// Frame damage stage 0 (whole) to 4 (broken) for the hit points left.
[[nodiscard]] int32_t CrackStage(int32_t hp, int32_t maxHp);

// The frame's damage as hits come in: a stage is shown once, and a hit that skips stages
// shows only the last.
class FieldDamageTracker {
public:
    void Reset(int32_t hp);
    // A hit leaving hp: answers the stage (1 to 4) to play now, or 0 when none.
    int32_t OnHit(int32_t hp);
    // Between sequences the field may have more hit points again.
    void RaiseMax(int32_t hp);
    [[nodiscard]] int32_t MaxHp() const { return maxHp_; }
    [[nodiscard]] int32_t Stage() const { return crackStage_; }

private:
    int32_t maxHp_ = 0;
    int32_t crackStage_ = 0;
};

// The layer animation of a damage stage 1 to 4 (null for others).
[[nodiscard]] const char* CrackAnimationName(int32_t stage);

}  // namespace BigBang::P2P
