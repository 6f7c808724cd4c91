#include "src/system/app_time.h"

#include "platform/os/local_time.h"
#include "platform/os/time.h"

namespace Time {
namespace {

bool g_highResolution = false;
bool g_raised = false;
uint32_t g_periodMs = 0;

}  // namespace

void BeginHighResolution() {
    if (g_highResolution) return;
    g_highResolution = true;
    uint32_t minPeriod = 0;
    uint32_t maxPeriod = 0;
    if (platform::os::TimeGetDevCaps(&minPeriod, &maxPeriod) && minPeriod < 10 &&
        platform::os::TimeBeginPeriod(minPeriod)) {
        g_periodMs = minPeriod;
        g_raised = true;
    } else {
        g_periodMs = 1;
        g_raised = false;
    }
}

// Clears the started flag too, so that a legacy layer started again raises it again.
void EndHighResolution() {
    if (g_raised) platform::os::TimeEndPeriod(g_periodMs);
    g_raised = false;
    g_highResolution = false;
}

uint64_t GetMilliseconds() {
    return g_raised ? platform::os::TimeGetTime() : platform::os::GetTickCount64();
}

void SleepMs(uint32_t milliseconds) { platform::os::Sleep(milliseconds); }

uint32_t GetPeriodMs() { return g_periodMs; }

}  // namespace Time

uint32_t PackDateTime(const PackedDateTime& f) {
    return (f.minute & 0x3Fu) | (f.hour & 0x1Fu) << 6 | (f.day & 0x1Fu) << 11 |
           (f.month & 0xFu) << 16 | ((f.year % 100u) & 0x7Fu) << 20 | ((f.second / 2u) & 0x1Fu) << 27;
}

PackedDateTime UnpackDateTime(uint32_t stamp) {
    return PackedDateTime{(stamp >> 20) & 0x7Fu, (stamp >> 16) & 0xFu, (stamp >> 11) & 0x1Fu,
                          (stamp >> 6) & 0x1Fu,  stamp & 0x3Fu,        ((stamp >> 27) & 0x1Fu) * 2u};
}

uint16_t PackDate(uint32_t year, uint32_t month, uint32_t day) {
    return static_cast<uint16_t>((day & 0x1Fu) | (month & 0xFu) << 5 | ((year % 100u) & 0x7Fu) << 9);
}

namespace {

// Set only by a run that fixes its dates, before its screens start.
bool g_dateTimeFixed = false;
PackedDateTime g_fixedDateTime{};

platform::os::LocalTime LocalTimeNow() {
    platform::os::LocalTime now{};
    if (!g_dateTimeFixed) {
        platform::os::GetLocalTime(&now);
        return now;
    }
    now.year = static_cast<int32_t>(g_fixedDateTime.year);
    now.month = static_cast<int32_t>(g_fixedDateTime.month);
    now.day = static_cast<int32_t>(g_fixedDateTime.day);
    now.hour = static_cast<int32_t>(g_fixedDateTime.hour);
    now.minute = static_cast<int32_t>(g_fixedDateTime.minute);
    now.second = static_cast<int32_t>(g_fixedDateTime.second);
    return now;
}

}  // namespace

void SetFixedLocalDateTime(const PackedDateTime* moment) {
    g_dateTimeFixed = moment != nullptr;
    if (moment != nullptr) g_fixedDateTime = *moment;
}

uint32_t GetPackedDateTime() {
    const platform::os::LocalTime now = LocalTimeNow();
    return PackDateTime({static_cast<uint32_t>(now.year), static_cast<uint32_t>(now.month),
                         static_cast<uint32_t>(now.day), static_cast<uint32_t>(now.hour),
                         static_cast<uint32_t>(now.minute), static_cast<uint32_t>(now.second)});
}

uint16_t GetPackedDate() {
    const platform::os::LocalTime now = LocalTimeNow();
    return PackDate(static_cast<uint32_t>(now.year), static_cast<uint32_t>(now.month),
                    static_cast<uint32_t>(now.day));
}

int64_t GetCurrentTime() { return platform::os::GetCalendarTimeMs() / 1000; }

int32_t HoursBetween(int32_t year1, int32_t month1, int32_t day1, int32_t hour1, int32_t minute1,
                     int32_t year2, int32_t month2, int32_t day2, int32_t hour2, int32_t minute2) {
    platform::os::LocalTime first{};
    first.year = year1;
    first.month = month1;
    first.day = day1;
    first.hour = hour1;
    first.minute = minute1;
    platform::os::LocalTime second = first;
    second.year = year2;
    second.month = month2;
    second.day = day2;
    second.hour = hour2;
    second.minute = minute2;
    int64_t a = 0;
    int64_t b = 0;
    if (!platform::os::LocalToCalendarSeconds(first, &a) ||
        !platform::os::LocalToCalendarSeconds(second, &b)) {
        return 0;
    }
    return static_cast<int32_t>(static_cast<double>(b - a) / 3600.0 + 0.5);
}

uint32_t DateStampToSeconds(uint32_t stamp) {
    const PackedDateTime f = UnpackDateTime(stamp);
    const uint32_t early = f.month <= 2 ? 1u : 0u;
    const uint32_t y = f.year - early;
    const uint32_t m = f.month + (early != 0 ? 12u : 0u);
    const uint32_t days = f.day + ((m * 979u - 1033u) >> 5) + y * 365u + y / 4u - y / 100u + y / 400u;
    return ((days * 24u + f.hour) * 60u + f.minute) * 60u - 31622400u;
}

bool IsPackedDateDifferent(uint32_t a, uint32_t b, uint32_t hours) {
    const PackedDateTime x = UnpackDateTime(a);
    const PackedDateTime y = UnpackDateTime(b);
    if (x.year != y.year || x.month != y.month) return true;
    const uint32_t dayGap = x.day > y.day ? x.day - y.day : y.day - x.day;
    if (dayGap >= 2) return true;
    const uint32_t hx = x.day * 24u + x.hour;
    const uint32_t hy = y.day * 24u + y.hour;
    const uint32_t hourGap = hx > hy ? hx - hy : hy - hx;
    return hourGap >= hours;
}
