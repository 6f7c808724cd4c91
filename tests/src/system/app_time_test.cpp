#include "src/system/app_time.h"

#include <gtest/gtest.h>

#include "platform/os/local_time.h"
#include "platform/os/time.h"

namespace {

uint32_t Stamp(uint32_t year, uint32_t month, uint32_t day, uint32_t hour, uint32_t minute,
               uint32_t second = 0) {
    return PackDateTime({year, month, day, hour, minute, second});
}

TEST(DateStampTest, PacksFieldsIntoTheirBits) {
    const uint32_t stamp = Stamp(2024, 12, 31, 23, 59, 58);
    EXPECT_EQ(stamp & 0x3F, 59u);
    EXPECT_EQ((stamp >> 6) & 0x1F, 23u);
    EXPECT_EQ((stamp >> 11) & 0x1F, 31u);
    EXPECT_EQ((stamp >> 16) & 0xF, 12u);
    EXPECT_EQ((stamp >> 20) & 0x7F, 24u);
    EXPECT_EQ(stamp >> 27, 29u);
    const PackedDateTime back = UnpackDateTime(stamp);
    EXPECT_EQ(back.second, 58u);
    EXPECT_EQ(PackDate(2024, 2, 29), (29 | 2 << 5 | 24 << 9));
}

struct DifferenceCase {
    uint32_t a;
    uint32_t b;
    uint32_t hours;
    bool different;
};

class DateDifferenceTest : public ::testing::TestWithParam<DifferenceCase> {};

TEST_P(DateDifferenceTest, Answers) {
    const DifferenceCase& c = GetParam();
    EXPECT_EQ(IsPackedDateDifferent(c.a, c.b, c.hours), c.different);
    EXPECT_EQ(IsPackedDateDifferent(c.b, c.a, c.hours), c.different);
}

INSTANTIATE_TEST_SUITE_P(Table, DateDifferenceTest, ::testing::Values(
    DifferenceCase{Stamp(24, 5, 10, 8, 0), Stamp(24, 5, 10, 11, 30), 4, false},
    DifferenceCase{Stamp(24, 5, 10, 8, 0), Stamp(24, 5, 10, 11, 30), 3, true},
    DifferenceCase{Stamp(24, 5, 10, 23, 0), Stamp(24, 5, 11, 1, 0), 4, false},
    DifferenceCase{Stamp(24, 5, 10, 23, 0), Stamp(24, 5, 12, 0, 0), 100, true},
    DifferenceCase{Stamp(24, 5, 10, 8, 0), Stamp(24, 6, 10, 8, 0), 100, true},
    DifferenceCase{Stamp(23, 5, 10, 8, 0), Stamp(24, 5, 10, 8, 0), 100, true},
    DifferenceCase{Stamp(24, 5, 10, 8, 0), Stamp(24, 5, 10, 8, 59, 58), 1, false}));

TEST(DateStampTest, SecondsOnAContinuousDayCount) {
    // One day apart across a month end, one minute apart within a day.
    EXPECT_EQ(DateStampToSeconds(Stamp(24, 3, 1, 0, 0)) - DateStampToSeconds(Stamp(24, 2, 29, 0, 0)),
              86400u);
    EXPECT_EQ(DateStampToSeconds(Stamp(24, 5, 10, 8, 1)) - DateStampToSeconds(Stamp(24, 5, 10, 8, 0)),
              60u);
    EXPECT_EQ(DateStampToSeconds(Stamp(25, 1, 1, 0, 0)) - DateStampToSeconds(Stamp(24, 12, 31, 0, 0)),
              86400u);
    // Seconds of the stamp are ignored.
    EXPECT_EQ(DateStampToSeconds(Stamp(24, 5, 10, 8, 1, 40)), DateStampToSeconds(Stamp(24, 5, 10, 8, 1)));
}

TEST(HoursBetweenTest, RoundsHalfHoursUp) {
    EXPECT_EQ(HoursBetween(2024, 5, 10, 8, 0, 2024, 5, 10, 11, 0), 3);
    EXPECT_EQ(HoursBetween(2024, 5, 10, 8, 0, 2024, 5, 10, 11, 30), 4);
    EXPECT_EQ(HoursBetween(2024, 5, 10, 8, 0, 2024, 5, 11, 8, 0), 24);
}

// A clock past 2^32 ms tells the two clocks apart: the multimedia clock is its low 32 bits.
uint64_t LateClock(void*) { return 0x1'0000'0005ull; }

TEST(MillisecondClockTest, HighResolutionReadsTheMultimediaClockUntilItEnds) {
    platform::os::ClockHooks hooks;
    hooks.query_milliseconds = &LateClock;
    platform::os::SetClockHooks(&hooks);
    EXPECT_EQ(Time::GetMilliseconds(), 0x1'0000'0005ull) << "the 64-bit tick count before";
    Time::BeginHighResolution();
    uint32_t minPeriod = 0;
    uint32_t maxPeriod = 0;
    ASSERT_TRUE(platform::os::TimeGetDevCaps(&minPeriod, &maxPeriod));
    EXPECT_EQ(Time::GetPeriodMs(), minPeriod) << "raised to the finest period";
    EXPECT_EQ(Time::GetMilliseconds(), 5u);
    Time::EndHighResolution();
    EXPECT_EQ(Time::GetMilliseconds(), 0x1'0000'0005ull);
    platform::os::SetClockHooks(nullptr);
}

// A run that fixes its date reads that moment from both stamps until it gives the clock back.
TEST(FixedLocalDateTimeTest, BothStampsReadTheFixedMomentUntilTheClockIsBack) {
    const PackedDateTime moment{2026, 12, 16, 12, 30, 0};
    SetFixedLocalDateTime(&moment);
    const PackedDateTime read = UnpackDateTime(GetPackedDateTime());
    EXPECT_EQ(read.year % 100, 26u);
    EXPECT_EQ(read.month, 12u);
    EXPECT_EQ(read.day, 16u);
    EXPECT_EQ(read.hour, 12u);
    EXPECT_EQ(read.minute, 30u);
    EXPECT_EQ(GetPackedDate(), PackDate(2026, 12, 16));
    SetFixedLocalDateTime(nullptr);
    platform::os::LocalTime now{};
    platform::os::GetLocalTime(&now);
    EXPECT_EQ(GetPackedDate(), PackDate(static_cast<uint32_t>(now.year), static_cast<uint32_t>(now.month),
                                        static_cast<uint32_t>(now.day)))
        << "the clock's date again";
}

}  // namespace
