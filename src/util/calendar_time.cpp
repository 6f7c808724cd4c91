#include "src/util/calendar_time.h"

#include <ctime>

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
constexpr int64_t kMsPerHour = 3'600'000;
constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMsPerSecond = 1'000;
constexpr uint32_t kUnsetWeekday = 1;

int64_t FloorDiv(int64_t value, int64_t divisor) {
    const int64_t quotient = value / divisor;
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

// Proleptic Gregorian date of a day count from 1970-01-01 (days-from-civil, inverted).
void CivilFromDays(int64_t days, int64_t* year, uint32_t* month, uint32_t* day) {
    days += 719'468;
    const int64_t era = FloorDiv(days, 146'097);
    const auto dayOfEra = static_cast<uint32_t>(days - era * 146'097);
    const uint32_t yearOfEra = (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const uint32_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const uint32_t monthIndex = (5 * dayOfYear + 2) / 153;
    *day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
    *month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
    *year = static_cast<int64_t>(yearOfEra) + era * 400 + (*month <= 2 ? 1 : 0);
}

void ArithmeticDateTime(int64_t timeMs, DateTime* out) {
    const int64_t days = FloorDiv(timeMs, kMsPerDay);
    const int64_t ms = timeMs - days * kMsPerDay;
    int64_t year = 0;
    uint32_t month = 0;
    uint32_t day = 0;
    CivilFromDays(days, &year, &month, &day);
    out->year = static_cast<uint32_t>(year);
    out->month = static_cast<uint8_t>(month);
    out->day = static_cast<uint8_t>(day);
    // 1970-01-01 was a Thursday (4 counted from Sunday).
    const int64_t weekday = (days + 4) % 7;
    out->weekday = static_cast<uint32_t>(weekday < 0 ? weekday + 7 : weekday);
    out->hour = static_cast<uint8_t>(ms / kMsPerHour);
    out->minute = static_cast<uint8_t>((ms / kMsPerMinute) % 60);
    out->second = static_cast<uint8_t>((ms / kMsPerSecond) % 60);
    out->millisecond = static_cast<uint16_t>(ms % kMsPerSecond);
}

}  // namespace

int64_t* GetCalendarTimeMs(int64_t* out) {
    const std::time_t now = std::time(nullptr);
    *out = now == static_cast<std::time_t>(-1) ? kUnsetTimeMs : static_cast<int64_t>(now) * kMsPerSecond;
    return out;
}

DateTime* TimeToDateTime(int64_t timeMs, DateTime* out) {
    if (timeMs != kUnsetTimeMs) {
        const std::time_t seconds = static_cast<std::time_t>(timeMs / kMsPerSecond);
        std::tm local{};
        if (localtime_r(&seconds, &local) != nullptr) {
            out->year = static_cast<uint32_t>(local.tm_year + 1900);
            out->month = static_cast<uint8_t>(local.tm_mon + 1);
            out->day = static_cast<uint8_t>(local.tm_mday);
            out->weekday = static_cast<uint32_t>(local.tm_wday);
            out->hour = static_cast<uint8_t>(local.tm_hour);
            out->minute = static_cast<uint8_t>(local.tm_min);
            out->second = static_cast<uint8_t>(local.tm_sec);
            out->millisecond = 0;
            return out;
        }
    }
    ArithmeticDateTime(timeMs, out);
    if (timeMs == kUnsetTimeMs) out->weekday = kUnsetWeekday;
    return out;
}
