#include "engine/anim/state/asm_transition_instance.h"

#include <cmath>

namespace rk::anim {

namespace {

constexpr float kTiny = 1e-6f;
constexpr float kShortestBlend = 0.01f;

struct TypeFlags {
    bool waits;
    bool previousPlays;
    bool currentPlays;
    bool synchronize;
};

constexpr TypeFlags kTypeFlags[] = {
    {false, true, true, false},   // immediate: never instantiated
    {false, false, true, false},  // frozen
    {false, true, true, false},   // smooth
    {false, true, false, true},   // synchronize
    {false, true, false, false},  // hold_to
    {false, false, false, false}, // hold_both
    {true, true, true, false},    // wait_from
    {true, false, false, false},  // wait_from_hold_to
};

}  // namespace

AsmTransitionInstance::AsmTransitionInstance(Type type, Curve curve, float duration)
    : curve_(curve), duration_(duration) {
    const TypeFlags& flags = kTypeFlags[static_cast<uint8_t>(type) & 7];
    waitsForPrevious_ = flags.waits;
    previousPlays_ = flags.previousPlays;
    currentPlays_ = flags.currentPlays;
    synchronize_ = flags.synchronize;
    Reset();
}

void AsmTransitionInstance::SetProgress(float fraction) {
    if (fraction >= 0.0f) elapsed_ = fraction * duration_;
}

AsmTransitionInstance::Result AsmTransitionInstance::Update(float deltaTime, StateTime* previous, StateTime* current) {
    StateTime noPrevious{0.0f, 0.0f, 0.0f, 0.0f, 0, 0};
    StateTime noCurrent{0.0f, 0.0f, 0.0f, 0.0f, 0, 0};
    StateTime& from = previous != nullptr ? *previous : noPrevious;
    StateTime& to = current != nullptr ? *current : noCurrent;
    Result result;
    if (elapsed_ < 0.0f) {
        result.progress = -1.0f;
        const float speedBefore = from.speed;
        const StateTime::Step step = from.Advance(deltaTime);
        result.previousLoops = step.loops;
        result.previousSpeed = from.speed;
        result.previousDelta = step.delta;
        result.currentNotAdvanced = true;
        result.currentSpeed = 0.0f;
        const bool finishedCycle = from.loopCount != 0 && !(from.maxCycles > 0 && from.loopCount < from.maxCycles);
        if (step.loops == 0 && !finishedCycle) return result;
        elapsed_ = 0.0f;
        if (duration_ == 0.0f) {
            result.progress = 1.0f;
            result.weight = 1.0f;
        }
        // The part of the step the previous state did not use runs the blend.
        const float rest = speedBefore != 0.0f ? deltaTime - step.delta / speedBefore : 0.0f;
        if (std::fabs(rest) <= kTiny) return result;
        Result running;
        Run(rest, from, to, true, &running);
        running.previousLoops = result.previousLoops;
        running.previousDelta += result.previousDelta;
        return running;
    }
    Run(deltaTime, from, to, false, &result);
    return result;
}

void AsmTransitionInstance::Run(float deltaTime, StateTime& previous, StateTime& current, bool afterWait,
                                Result* result) {
    const float advanced = elapsed_ + std::fabs(deltaTime);
    float overshoot = 0.0f;
    if (advanced > duration_) {
        elapsed_ = duration_;
        overshoot = advanced - duration_;
    } else {
        elapsed_ = advanced;
    }
    // A blend too short to show ends at once; after a wait it counts as complete.
    const float p = duration_ > kShortestBlend ? elapsed_ / duration_ : (afterWait ? 1.0f : 0.0f);
    result->progress = p;
    result->weight = curve_ == Curve::kCubic ? (3.0f - 2.0f * p) * p * p : p;

    if (synchronize_) {
        const float ratio = std::fabs(current.duration) <= kTiny ? previous.duration : previous.duration / current.duration;
        if (previousPlays_) {
            const StateTime::Step step = previous.Advance(((ratio - 1.0f) * result->weight + 1.0f) * deltaTime);
            result->previousLoops = step.loops;
            result->previousDelta = step.delta;
        }
        const float f = std::fabs(ratio) <= kTiny ? 1.0f : 1.0f / ratio;
        current.localTime = previous.localTime * f;
        current.normalizedTime = previous.normalizedTime;
        result->currentDelta = result->previousDelta;
        result->currentLoops = 0;
        return;
    }
    if (previousPlays_) {
        const StateTime::Step step = previous.Advance(deltaTime);
        result->previousLoops = step.loops;
        result->previousDelta = step.delta;
        result->previousSpeed = previous.speed;
    } else {
        result->previousNotAdvanced = true;
        result->previousSpeed = 0.0f;
    }
    const float amount = currentPlays_ ? deltaTime : std::copysign(overshoot, deltaTime);
    if (std::fabs(amount) <= kTiny) {
        result->currentNotAdvanced = true;
        result->currentSpeed = 0.0f;
        return;
    }
    const StateTime::Step step = current.Advance(amount);
    result->currentLoops = step.loops;
    result->currentDelta = step.delta;
    result->currentSpeed = current.speed;
}

}  // namespace rk::anim
