#include "src/util/calendar_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

// The local-time path follows the process's zone; UTC makes it comparable.
class CalendarTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* zone = std::getenv("TZ");
        hadZone_ = zone != nullptr;
        if (hadZone_) savedZone_ = zone;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadZone_) {
            setenv("TZ", savedZone_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    bool hadZone_ = false;
    std::string savedZone_;
};

void ExpectDate(const DateTime& d, uint32_t year, uint8_t month, uint8_t day, uint32_t weekday, uint8_t hour,
                uint8_t minute, uint8_t second, uint16_t ms) {
    EXPECT_EQ(d.year, year);
    EXPECT_EQ(d.month, month);
    EXPECT_EQ(d.day, day);
    EXPECT_EQ(d.weekday, weekday);
    EXPECT_EQ(d.hour, hour);
    EXPECT_EQ(d.minute, minute);
    EXPECT_EQ(d.second, second);
    EXPECT_EQ(d.millisecond, ms);
}

TEST_F(CalendarTimeTest, UnsetTimeReadsTheFixedDate) {
    DateTime d{};
    EXPECT_EQ(TimeToDateTime(kUnsetTimeMs, &d), &d);
    ExpectDate(d, 1870, 1, 1, 1, 0, 0, 0, 0);
}

TEST_F(CalendarTimeTest, LocalPathDropsMilliseconds) {
    DateTime d{};
    // 2024-02-29 13:45:07.890 UTC, a Thursday.
    TimeToDateTime(1'709'214'307'890, &d);
    ExpectDate(d, 2024, 2, 29, 4, 13, 45, 7, 0);
}

TEST_F(CalendarTimeTest, ClockReadingIsWholeSeconds) {
    int64_t now = 0;
    EXPECT_EQ(GetCalendarTimeMs(&now), &now);
    EXPECT_EQ(now % 1000, 0);
    EXPECT_GT(now, 1'700'000'000'000);
}

}  // namespace
