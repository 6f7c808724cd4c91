#include "engine/framework/timer/frame_timer.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/thread/time_stamp.h"
#include "platform/os/manual_clock.h"

namespace {

using rk::fw::FrameTimer;

constexpr float kPeriod = 1.0f / 60.0f;

// A timer on a clock that moves only when the test says so; the clock's sleeps advance it
// and are recorded.
class FrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        qel::fnd::InitializeTimer();
        timer.emplace();
    }
    void TearDown() override {
        timer.reset();
        qel::fnd::FinalizeTimer();
    }

    // One frame that took `microseconds` of work.
    float Frame(uint64_t microseconds, bool maySleep) {
        clock.AdvanceMicroseconds(microseconds);
        return timer->Tick(maySleep);
    }

    platform::os::ManualClock clock;
    std::optional<FrameTimer> timer;
};

TEST_F(FrameTimerTest, ShortFrameSleepsOffTheRestAndReturnsOnePeriod) {
    const float delta = Frame(10000, true);
    EXPECT_EQ(delta, kPeriod);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 6u);  // 6.67 ms of debt, truncated
    EXPECT_EQ(timer->GetSleepDebt(), 0.0f);
    // The slept time is not counted in the next frame.
    Frame(10000, true);
    EXPECT_NEAR(timer->GetMeasuredFrameTime(), 0.010f, 1e-6f);
}

struct LongFrameCase {
    bool fixedStep;
    bool maySleep;
    float delta;
    float debtAfter;
};

class LongFrameTest : public FrameTimerTest,
                      public ::testing::WithParamInterface<LongFrameCase> {};

TEST_P(LongFrameTest, DeltaAndDebtOfA25MillisecondFrame) {
    const LongFrameCase& c = GetParam();
    timer->SetFixedStep(c.fixedStep);
    const float delta = Frame(25000, c.maySleep);
    EXPECT_NEAR(delta, c.delta, 1e-6f);
    EXPECT_NEAR(timer->GetSleepDebt(), c.debtAfter, 1e-5f);
    EXPECT_TRUE(clock.Sleeps().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, LongFrameTest,
                         ::testing::Values(LongFrameCase{false, true, 0.025f, 0.0f},
                                           LongFrameCase{true, true, kPeriod, 0.0f},
                                           LongFrameCase{true, false, kPeriod, kPeriod - 0.025f}));

TEST_F(FrameTimerTest, DebtCarriedFromFramesThatMayNotSleepShortensTheNextSleep) {
    Frame(25000, false);  // 8.33 ms over
    Frame(5000, true);    // 11.67 ms under: 3.33 ms left to sleep
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 3u);

    // Debt also adds up over short frames that may not sleep.
    clock.ClearSleeps();
    Frame(0, false);
    Frame(0, false);
    Frame(0, true);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_GE(clock.Sleeps()[0], 49u);  // three periods, truncated
    EXPECT_LE(clock.Sleeps()[0], 50u);
}

TEST_F(FrameTimerTest, AStallIsClampedToTheFrameTimeLimit) {
    timer->SetFixedStep(false);
    EXPECT_EQ(Frame(3000000, false), 1.0f);
    EXPECT_EQ(timer->GetMeasuredFrameTime(), 1.0f);
}

TEST_F(FrameTimerTest, PacingStopsWithoutFixedStepAndSyncInterval) {
    timer->SetFixedStep(false);
    timer->SetVSyncInterval(0);
    EXPECT_NEAR(Frame(5000, true), kPeriod, 1e-6f);  // never shorter than one period
    EXPECT_TRUE(clock.Sleeps().empty());
    EXPECT_EQ(timer->GetSleepDebt(), 0.0f);
}

TEST_F(FrameTimerTest, ATargetOfZeroBehavesAsSixty) {
    timer->SetFps(0.0f);
    EXPECT_EQ(Frame(10000, true), kPeriod);
    ASSERT_EQ(clock.Sleeps().size(), 1u);
    EXPECT_EQ(clock.Sleeps()[0], 6u);
}

TEST_F(FrameTimerTest, RateIsMeasuredFromThe33rdTickOverThirtyOneIntervals) {
    timer->SetFps(60.0f);
    for (int i = 0; i < 32; ++i) {
        Frame(33333, false);
    }
    EXPECT_EQ(timer->GetMeasuredFps(), 60.0f);  // not measured yet
    Frame(33333, false);
    EXPECT_NEAR(timer->GetMeasuredFps(), 31000.0f / 1033.0f, 1e-3f);
}

TEST_F(FrameTimerTest, SteadyFramesMeasureTheTargetAndNeverMore) {
    for (int i = 0; i < 40; ++i) {
        Frame(16667, true);
        if (i >= 32) {
            EXPECT_EQ(timer->GetMeasuredFps(), 60.0f) << "tick " << i + 1;
        }
    }
    // Much faster frames are capped at the target.
    for (int i = 0; i < 40; ++i) {
        Frame(1000, false);
    }
    EXPECT_EQ(timer->GetMeasuredFps(), 60.0f);
}

TEST_F(FrameTimerTest, ResetForgetsTheMeasurementButKeepsTheDebt) {
    Frame(25000, false);
    const float debt = timer->GetSleepDebt();
    clock.AdvanceMilliseconds(500);  // a suspend
    timer->Reset();
    Frame(1000, false);
    EXPECT_NEAR(timer->GetMeasuredFrameTime(), 0.001f, 1e-6f);
    EXPECT_NEAR(timer->GetSleepDebt(), debt + kPeriod - 0.001f, 1e-5f);
}

}  // namespace
