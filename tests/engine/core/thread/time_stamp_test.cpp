#include "engine/core/thread/time_stamp.h"

#include <gtest/gtest.h>

#include "platform/os/manual_clock.h"

namespace qel::fnd {
namespace {

// Each test starts the time base over a manual clock and puts the real one back afterwards.
class TimeStamp : public ::testing::Test {
protected:
    void TearDown() override {
        FinalizeTimer();
        platform::os::SetClockHooks(nullptr);
        InitializeTimer();
    }
};

TEST_F(TimeStamp, CounterStampsConvertThroughTheFrequency) {
    platform::os::ManualClock clock(10000000);
    InitializeTimer();
    ASSERT_TRUE(IsHighResolutionTimer());
    EXPECT_EQ(GetTimerFrequency(), 10000000);
    EXPECT_EQ(TimeStampToMicroseconds(25000000), 2500000);
    EXPECT_EQ(TimeStampToMilliseconds(25000000), 2500);
    EXPECT_EQ(TimeStampToSeconds(25000000), 2);
}

TEST_F(TimeStamp, WithoutCounterStampsAreMilliseconds) {
    platform::os::ManualClock clock(0, 7000000000);
    InitializeTimer();
    ASSERT_FALSE(IsHighResolutionTimer());
    EXPECT_EQ(TimeStampToMicroseconds(1999), 1999000);
    EXPECT_EQ(TimeStampToMilliseconds(1999), 1999);
    EXPECT_EQ(TimeStampToSeconds(1999), 1);
    EXPECT_EQ(GetTimeStamp(), 7000u);
    clock.AdvanceMilliseconds(16);
    EXPECT_EQ(GetTimeStamp(), 7016u);
}

TEST_F(TimeStamp, StampsFollowTheCounterAndSleepsAreMeasured) {
    platform::os::ManualClock clock(10000000);
    InitializeTimer();
    const uint64_t before = GetTimeStamp();
    Sleep(6);
    clock.AdvanceMicroseconds(250);
    EXPECT_EQ(TimeStampToMicroseconds(GetTimeStamp() - before), 6250);
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{6});
}

TEST_F(TimeStamp, LargeStampsConvertWithoutOverflow) {
    // A counter at 10 MHz after about 29 years: stamp x 1,000,000 no longer fits 64 bits.
    platform::os::ManualClock clock(10000000);
    InitializeTimer();
    const uint64_t stamp = 9223372036854775ull;
    EXPECT_EQ(TimeStampToMicroseconds(stamp), 922337203685477);
    EXPECT_EQ(TimeStampToMilliseconds(stamp), 922337203685);
}

TEST_F(TimeStamp, RealClockAdvances) {
    InitializeTimer();
    const uint64_t before = GetTimeStamp();
    Sleep(2);
    EXPECT_GE(TimeStampToMilliseconds(GetTimeStamp() - before), 2);
}

}  // namespace
}  // namespace qel::fnd
