#pragma once
#include <cstdint>

// The legacy layer's millisecond clock and calendar stamps.
namespace Time {

// Raises the system timer resolution to its finest period when that is below 10 ms and
// takes the multimedia clock from then on; otherwise keeps the 64-bit tick count.
void BeginHighResolution();
// Restores the timer resolution when it was raised.
void EndHighResolution();
[[nodiscard]] uint64_t GetMilliseconds();
void SleepMs(uint32_t milliseconds);
// The timer period in force (1 when it was not raised, 0 before BeginHighResolution).
[[nodiscard]] uint32_t GetPeriodMs();

}  // namespace Time

// Packed date stamp (32 bits): bits 0..5 minute, 6..10 hour, 11..15 day of month, 16..19
// month, 20..26 year modulo 100, 27..31 second / 2.
struct PackedDateTime {
    uint32_t year;  // full or modulo 100; only the last two digits are kept
    uint32_t month;
    uint32_t day;
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};
[[nodiscard]] uint32_t PackDateTime(const PackedDateTime& fields);
[[nodiscard]] PackedDateTime UnpackDateTime(uint32_t stamp);
// Short stamp (16 bits): bits 0..4 day, 5..8 month, 9..15 year modulo 100.
[[nodiscard]] uint16_t PackDate(uint32_t year, uint32_t month, uint32_t day);

// The stamps of the local time now.
[[nodiscard]] uint32_t GetPackedDateTime();
// A program run that must show the same screens on every day (the screen tour) reads the
// local date and time from a fixed moment instead of the clock; null goes back to the clock.
void SetFixedLocalDateTime(const PackedDateTime* moment);
[[nodiscard]] uint16_t GetPackedDate();
// Calendar seconds now.
[[nodiscard]] int64_t GetCurrentTime();

// Hours from the first local time to the second, rounded as seconds / 3600 + 0.5 truncated
// toward zero.
[[nodiscard]] int32_t HoursBetween(int32_t year1, int32_t month1, int32_t day1, int32_t hour1,
                                   int32_t minute1, int32_t year2, int32_t month2, int32_t day2,
                                   int32_t hour2, int32_t minute2);
// Seconds of the stamp's minute on a continuous day count (unsigned 32-bit arithmetic).
[[nodiscard]] uint32_t DateStampToSeconds(uint32_t stamp);
// True when the years or months differ, the days differ by 2 or more, or the hours apart
// (day * 24 + hour) reach `hours`. Minutes and seconds are ignored.
[[nodiscard]] bool IsPackedDateDifferent(uint32_t a, uint32_t b, uint32_t hours);
