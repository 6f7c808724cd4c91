#pragma once
#include <cstdint>

// Times are signed milliseconds since 1970-01-01 00:00 UTC.
inline constexpr int64_t kUnsetTimeMs = -3'155'673'600'000;  // 1870-01-01 00:00 UTC

struct DateTime {
    uint32_t year;
    uint8_t month;    // 1..12
    uint8_t day;      // 1..31
    uint32_t weekday; // 0 = Sunday; the unset time reads 1
    uint8_t hour;
    uint8_t minute;
    uint8_t second;
    uint16_t millisecond;
};

// The calendar clock in whole seconds times 1000, or the unset time when the clock fails.
int64_t* GetCalendarTimeMs(int64_t* out);
// Local broken-down time, or the UTC date computed from the count when the local conversion
// rejects the time; the unset time always reads 1870-01-01 00:00:00.000, weekday 1.
DateTime* TimeToDateTime(int64_t timeMs, DateTime* out);
