#pragma once
#include <cstdint>

#include "engine/anim/state/state_time.h"

namespace rk::anim {

// A blended change between two states of a layer. It may wait for the previous state to
// finish a cycle, hold either state still, or keep the new state in phase with the old one;
// its weight follows a linear or cubic curve over its duration.
class AsmTransitionInstance {
public:
    enum class Type : uint8_t {
        kImmediate = 0,
        kFrozen,
        kSmooth,
        kSynchronize,
        kHoldTo,
        kHoldBoth,
        kWaitFrom,
        kWaitFromHoldTo,
    };
    enum class Curve : uint8_t { kLinear = 0, kCubic = 1 };

    struct Result {
        float progress = 0.0f;
        float weight = 0.0f;
        int32_t previousLoops = 0;
        int32_t currentLoops = 0;
        float previousSpeed = 1.0f;
        float currentSpeed = 1.0f;
        float previousDelta = 0.0f;
        float currentDelta = 0.0f;
        bool previousNotAdvanced = false;
        bool currentNotAdvanced = false;
    };

    // The immediate type makes no transition; it is refused here.
    [[nodiscard]] static bool Describes(Type type) { return type != Type::kImmediate; }

    AsmTransitionInstance(Type type, Curve curve, float duration);

    void Reset() { elapsed_ = waitsForPrevious_ ? -1.0f : 0.0f; }
    // Either state may be null (a layer that had nothing playing).
    Result Update(float deltaTime, StateTime* previous, StateTime* current);
    [[nodiscard]] bool HasStarted() const { return elapsed_ >= 0.0f; }
    [[nodiscard]] bool IsFinished() const { return elapsed_ == duration_; }
    void SetProgress(float fraction);

private:
    void Run(float deltaTime, StateTime& previous, StateTime& current, bool afterWait, Result* result);

    Curve curve_;
    float duration_;
    bool waitsForPrevious_;
    bool previousPlays_;
    bool currentPlays_;
    bool synchronize_;
    float elapsed_ = 0.0f;
};

}  // namespace rk::anim
