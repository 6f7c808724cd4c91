#include "platform/os/local_time.h"

#include <time.h>

namespace platform::os {

int64_t GetCalendarTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

uint64_t GetCalendarTime100ns() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<uint64_t>(now.tv_sec) * 10000000u + static_cast<uint64_t>(now.tv_nsec) / 100u;
}

bool CalendarTimeToLocal(int64_t calendarMs, LocalTime* out) {
    if (out == nullptr) return false;
    int64_t seconds = calendarMs / 1000;
    int64_t millis = calendarMs % 1000;
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    const time_t t = static_cast<time_t>(seconds);
    tm fields{};
    if (localtime_r(&t, &fields) == nullptr) return false;
    out->year = fields.tm_year + 1900;
    out->month = fields.tm_mon + 1;
    out->day = fields.tm_mday;
    out->hour = fields.tm_hour;
    out->minute = fields.tm_min;
    out->second = fields.tm_sec > 59 ? 59 : fields.tm_sec;
    out->millisecond = static_cast<int32_t>(millis);
    out->dayOfWeek = fields.tm_wday;
    return true;
}

bool GetLocalTime(LocalTime* out) { return CalendarTimeToLocal(GetCalendarTimeMs(), out); }

bool LocalToCalendarSeconds(const LocalTime& local, int64_t* seconds) {
    if (seconds == nullptr) return false;
    tm fields{};
    fields.tm_year = local.year - 1900;
    fields.tm_mon = local.month - 1;
    fields.tm_mday = local.day;
    fields.tm_hour = local.hour;
    fields.tm_min = local.minute;
    fields.tm_sec = local.second;
    fields.tm_isdst = -1;
    const time_t t = mktime(&fields);
    if (t == static_cast<time_t>(-1)) return false;
    *seconds = static_cast<int64_t>(t);
    return true;
}

}  // namespace platform::os
