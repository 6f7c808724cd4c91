#include "platform/os/time.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/os/manual_clock.h"

namespace platform::os {
namespace {

TEST(SystemClock, CounterIsMonotonicAndHasAFrequency) {
    int64_t frequency = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency, 0);
    uint64_t first = 0;
    uint64_t second = 0;
    ASSERT_TRUE(QueryPerformanceCounter(&first));
    ASSERT_TRUE(QueryPerformanceCounter(&second));
    EXPECT_LE(first, second);
    EXPECT_LE(GetTickCount64(), GetTickCount64());
}

TEST(SystemClock, SleepLastsAtLeastItsLength) {
    const uint64_t before = GetTickCount64();
    Sleep(3);
    EXPECT_GE(GetTickCount64() - before, 3u);
}

TEST(SystemClock, TimerPeriodMustLieInTheReportedRange) {
    uint32_t minimum = 0;
    uint32_t maximum = 0;
    ASSERT_TRUE(TimeGetDevCaps(&minimum, &maximum));
    EXPECT_LT(minimum, 10u);
    EXPECT_TRUE(TimeBeginPeriod(minimum));
    EXPECT_TRUE(TimeEndPeriod(minimum));
    EXPECT_FALSE(TimeBeginPeriod(0));
    EXPECT_FALSE(TimeGetDevCaps(nullptr, &maximum));
}

TEST(ManualClock, ReplacesCounterTicksAndSleepsOfItsThread) {
    ManualClock clock(10000000, 2000000000);
    int64_t frequency = 0;
    uint64_t counter = 0;
    ASSERT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_EQ(frequency, 10000000);
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(counter, 20000000u);
    EXPECT_EQ(GetTickCount64(), 2000u);

    Sleep(6);
    clock.AdvanceMicroseconds(500);
    ASSERT_TRUE(QueryPerformanceCounter(&counter));
    EXPECT_EQ(counter, 20065000u);
    EXPECT_EQ(TimeGetTime(), 2006u);
    EXPECT_EQ(clock.Sleeps(), std::vector<uint32_t>{6});
}

TEST(ManualClock, LeavesSleepsOfOtherThreadsReal) {
    ManualClock clock;
    const uint64_t start = clock.Nanoseconds();
    std::thread other([] { Sleep(1); });
    other.join();
    EXPECT_EQ(clock.Nanoseconds(), start);
    EXPECT_TRUE(clock.Sleeps().empty());
}

TEST(ManualClock, WithoutFrequencyPresentsAMachineWithoutCounter) {
    {
        ManualClock clock(0, 5000000);
        int64_t frequency = -1;
        uint64_t counter = 0;
        EXPECT_FALSE(QueryPerformanceFrequency(&frequency));
        EXPECT_FALSE(QueryPerformanceCounter(&counter));
        EXPECT_EQ(GetTickCount64(), 5u);
    }
    // Gone with the clock.
    int64_t frequency = 0;
    EXPECT_TRUE(QueryPerformanceFrequency(&frequency));
    EXPECT_GT(frequency, 0);
}

}  // namespace
}  // namespace platform::os
