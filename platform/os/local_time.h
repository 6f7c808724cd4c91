#pragma once
#include <cstdint>

namespace platform::os {

// A calendar date and time of day in the machine's local time zone.
struct LocalTime {
    int32_t year = 0;         // e.g. 2024
    int32_t month = 0;        // 1..12
    int32_t day = 0;          // 1..31
    int32_t hour = 0;         // 0..23
    int32_t minute = 0;       // 0..59
    int32_t second = 0;       // 0..59
    int32_t millisecond = 0;  // 0..999
    int32_t dayOfWeek = 0;    // 0 Sunday .. 6 Saturday
};

// Milliseconds of the calendar clock since 1970-01-01 00:00:00 UTC.
[[nodiscard]] int64_t GetCalendarTimeMs();
// The same clock in 100-nanosecond units.
[[nodiscard]] uint64_t GetCalendarTime100ns();
// The local date and time of a calendar time. False when the system cannot convert it.
bool CalendarTimeToLocal(int64_t calendarMs, LocalTime* out);
// The local date and time now.
bool GetLocalTime(LocalTime* out);
// Seconds since 1970-01-01 UTC of a local date and time (minute, hour and day overflow are
// carried as the calendar does). False when the system cannot convert it.
bool LocalToCalendarSeconds(const LocalTime& local, int64_t* seconds);

}  // namespace platform::os
