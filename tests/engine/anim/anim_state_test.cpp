#include <gtest/gtest.h>

#include "engine/anim/state/asm_transition_instance.h"
#include "engine/anim/state/state_time.h"

namespace {

using rk::anim::AsmTransitionInstance;
using rk::anim::StateTime;
using Type = AsmTransitionInstance::Type;
using Curve = AsmTransitionInstance::Curve;

StateTime Playing(float duration, float time = 0.0f, float speed = 1.0f, int32_t maxCycles = 0) {
    StateTime state;
    state.duration = duration;
    state.localTime = time;
    state.speed = speed;
    state.maxCycles = maxCycles;
    return state;
}

TEST(AnimStateTime, AdvancesWrapsAndStopsAtItsCycleLimit) {
    struct Case {
        const char* name;
        StateTime state;
        float step;
        float time;
        int32_t loops;
        float speed;
        float delta;
    };
    const Case cases[] = {
        {"forward", Playing(1.0f, 0.2f), 0.5f, 0.7f, 0, 1.0f, 0.5f},
        {"wraps", Playing(1.0f, 0.8f), 0.5f, 0.3f, 1, 1.0f, 0.5f},
        {"wraps twice", Playing(1.0f, 0.5f), 2.0f, 0.5f, 2, 1.0f, 2.0f},
        {"backward from 0", Playing(1.0f, 0.0f, -1.0f), 0.25f, 0.75f, 1, -1.0f, -0.25f},
        {"stops on its last frame", Playing(1.0f, 0.9f, 1.0f, 1), 0.3f, 1.0f, 1, 0.0f, 0.1f},
        {"stops on its first frame backwards", Playing(1.0f, 0.1f, -1.0f, 1), 0.3f, 0.0f, 1, 0.0f, -0.1f},
        {"no duration", Playing(0.0f, 0.0f), 0.3f, 0.0f, 0, 1.0f, 0.3f},
    };
    for (Case c : cases) {
        const StateTime::Step step = c.state.Advance(c.step);
        EXPECT_NEAR(c.state.localTime, c.time, 1e-5f) << c.name;
        EXPECT_EQ(step.loops, c.loops) << c.name;
        EXPECT_EQ(c.state.speed, c.speed) << c.name;
        EXPECT_NEAR(step.delta, c.delta, 1e-5f) << c.name;
    }
}

TEST(AnimTransition, BlendsLinearlyOrCubicallyOverItsDuration) {
    StateTime from = Playing(1.0f);
    StateTime to = Playing(1.0f);
    AsmTransitionInstance linear(Type::kSmooth, Curve::kLinear, 0.4f);
    EXPECT_NEAR(linear.Update(0.1f, &from, &to).weight, 0.25f, 1e-6f);
    AsmTransitionInstance cubic(Type::kSmooth, Curve::kCubic, 0.4f);
    EXPECT_NEAR(cubic.Update(0.1f, &from, &to).weight, 0.15625f, 1e-6f);
    EXPECT_FALSE(cubic.IsFinished());
    EXPECT_NEAR(cubic.Update(0.5f, &from, &to).weight, 1.0f, 1e-6f);
    EXPECT_TRUE(cubic.IsFinished());
    // Too short to show: progress 0 after its first step, and finished.
    AsmTransitionInstance instant(Type::kSmooth, Curve::kLinear, 0.005f);
    const AsmTransitionInstance::Result result = instant.Update(0.016f, &from, &to);
    EXPECT_EQ(result.progress, 0.0f);
    EXPECT_TRUE(instant.IsFinished());
}

TEST(AnimTransition, WaitFromStartsWhenThePreviousStateCompletesACycle) {
    StateTime from = Playing(1.0f, 0.7f, 1.0f, 1);
    StateTime to = Playing(1.0f);
    AsmTransitionInstance wait(Type::kWaitFrom, Curve::kLinear, 0.5f);
    EXPECT_FALSE(wait.HasStarted());
    AsmTransitionInstance::Result result = wait.Update(0.2f, &from, &to);
    EXPECT_EQ(result.progress, -1.0f);
    EXPECT_TRUE(result.currentNotAdvanced);
    EXPECT_EQ(to.localTime, 0.0f);
    // This step ends the previous state's only cycle after 0.1 s; the other 0.2 s run the blend.
    result = wait.Update(0.3f, &from, &to);
    EXPECT_TRUE(wait.HasStarted());
    EXPECT_NEAR(result.progress, 0.4f, 1e-5f);
    EXPECT_NEAR(to.localTime, 0.2f, 1e-5f);
    // A looping previous state that wraps ends the wait; a blend of no length is then complete.
    StateTime again = Playing(1.0f, 0.9f);
    AsmTransitionInstance none(Type::kWaitFrom, Curve::kLinear, 0.0f);
    EXPECT_EQ(none.Update(0.2f, &again, &to).weight, 1.0f);
}

TEST(AnimTransition, HoldToKeepsTheNewStateStillUntilTheBlendEnds) {
    StateTime from = Playing(1.0f);
    StateTime to = Playing(1.0f);
    AsmTransitionInstance hold(Type::kHoldTo, Curve::kLinear, 0.3f);
    AsmTransitionInstance::Result result = hold.Update(0.2f, &from, &to);
    EXPECT_TRUE(result.currentNotAdvanced);
    EXPECT_EQ(to.localTime, 0.0f);
    EXPECT_NEAR(from.localTime, 0.2f, 1e-6f);
    result = hold.Update(0.25f, &from, &to);  // 0.15 past the end of the blend
    EXPECT_NEAR(to.localTime, 0.15f, 1e-5f);
    EXPECT_TRUE(hold.IsFinished());
}

TEST(AnimTransition, SynchronizeKeepsThePhaseAndMovesTheRateTowardsTheRatio) {
    StateTime from = Playing(2.0f, 0.5f);
    StateTime to = Playing(1.0f);
    AsmTransitionInstance sync(Type::kSynchronize, Curve::kLinear, 1.0f);
    const AsmTransitionInstance::Result result = sync.Update(0.5f, &from, &to);
    // Weight 0.5: the previous state runs at ((2 - 1) x 0.5 + 1) = 1.5 times the step.
    EXPECT_NEAR(from.localTime, 1.25f, 1e-5f);
    EXPECT_NEAR(to.normalizedTime, from.normalizedTime, 1e-6f);
    EXPECT_NEAR(to.localTime, 0.625f, 1e-5f);
    EXPECT_EQ(result.currentSpeed, 1.0f);
}

}  // namespace
