#include "src/overlay/bigbang2p/bigbang_timer_number.h"

#include <gtest/gtest.h>

namespace BigBang::P2P {
namespace {

TEST(BigBangTimerNumberTest, ShownSecondsRoundUpAndStayWithinTheLimit) {
    struct Case {
        uint32_t framesLeft;
        uint32_t limit;
        uint32_t shown;
    };
    const Case cases[] = {
        {3600, 3600, 60}, {3599, 3600, 60}, {3540, 3600, 60}, {3539, 3600, 59},
        {59, 3600, 1},    {1, 3600, 1},     {0, 3600, 0},     {6000, 6000, 100},
        // A round of 1,000 seconds or more is shown as 999 until it is shorter.
        {60000, 60000, 999}, {59941, 60000, 999}, {59939, 60000, 999}, {59880, 60000, 999},
        {59879, 60000, 998}, {0xFFFFFFFFu, 0xFFFFFFFFu, 999},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimerShownSeconds(c.framesLeft, c.limit), c.shown) << c.framesLeft << " of " << c.limit;
    }
}

TEST(BigBangTimerNumberTest, DigitsAreCentredAndKeepInnerZeros) {
    struct Case {
        uint32_t seconds;
        uint32_t count;
        std::array<uint8_t, 3> digits;
        float startX;
    };
    const Case cases[] = {
        {0, 1, {0, 0, 0}, -38.0f},   {7, 1, {7, 0, 0}, -38.0f},   {10, 2, {1, 0, 0}, -76.0f},
        {60, 2, {6, 0, 0}, -76.0f},  {100, 3, {1, 0, 0}, -114.0f}, {205, 3, {2, 0, 5}, -114.0f},
        {999, 3, {9, 9, 9}, -114.0f}, {5000, 3, {9, 9, 9}, -114.0f},
    };
    for (const Case& c : cases) {
        const TimerDigits d = LayOutTimerDigits(c.seconds);
        EXPECT_EQ(d.count, c.count) << c.seconds;
        EXPECT_EQ(d.startX, c.startX) << c.seconds;
        for (uint32_t i = 0; i < c.count; ++i) EXPECT_EQ(d.digits[i], c.digits[i]) << c.seconds << " digit " << i;
    }
}

TEST(BigBangTimerNumberTest, DigitCellsFollowTheSheet) {
    EXPECT_EQ(TimerDigitCell(0).u, 1.0f);
    EXPECT_EQ(TimerDigitCell(0).v, 1.0f);
    EXPECT_EQ(TimerDigitCell(4).u, 353.0f);
    EXPECT_EQ(TimerDigitCell(5).u, 1.0f);
    EXPECT_EQ(TimerDigitCell(5).v, 117.0f);
    EXPECT_EQ(TimerDigitCell(9).u, 353.0f);
    EXPECT_EQ(TimerDigitCell(9).v, 117.0f);
}

TEST(BigBangTimerNumberTest, RingLoopsStartOncePerChange) {
    TimerRingTracker ring;
    ring.Reset();
    // The game start leaves the ring off; the first counted frame starts the count loop.
    EXPECT_TRUE(ring.Update(3600));
    EXPECT_EQ(ring.Ring(), TimerRing::kCounting);
    EXPECT_FALSE(ring.Update(3000));
    EXPECT_FALSE(ring.Update(600));
    EXPECT_TRUE(ring.Update(599));
    EXPECT_EQ(ring.Ring(), TimerRing::kLastCount);
    // The last count (and its sound) is not started again on the frames after.
    for (uint32_t t = 598; t > 0; --t) EXPECT_FALSE(ring.Update(t)) << t;
    EXPECT_TRUE(ring.Update(0));
    EXPECT_EQ(ring.Ring(), TimerRing::kOff);
    EXPECT_FALSE(ring.Update(0));
    ring.Reset();
    EXPECT_TRUE(ring.Update(3600));
}

}  // namespace
}  // namespace BigBang::P2P
