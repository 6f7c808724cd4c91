#include "engine/core/thread/time_stamp.h"

#include "platform/os/time.h"

namespace qel::fnd {
namespace {

constexpr uint32_t kTimerPeriodMs = 1;

// Written by InitializeTimer during start-up, read afterwards.
uint8_t g_highResolution = 0;
int64_t g_frequency = 0;

// Scales a stamp without overflow in the intermediate product.
int64_t Scale(uint64_t stamp, uint64_t multiplier, int64_t divisor) {
    const unsigned __int128 product = static_cast<unsigned __int128>(stamp) * multiplier;
    return static_cast<int64_t>(product / static_cast<uint64_t>(divisor));
}

}  // namespace

void InitializeTimer() {
    int64_t frequency = 0;
    if (platform::os::QueryPerformanceFrequency(&frequency) && frequency > 0) {
        g_frequency = frequency;
        g_highResolution = 1;
        return;
    }
    g_frequency = 0;
    g_highResolution = 0;
    platform::os::TimeBeginPeriod(kTimerPeriodMs);
}

void FinalizeTimer() {
    if (g_highResolution == 0) {
        platform::os::TimeEndPeriod(kTimerPeriodMs);
    }
}

bool IsHighResolutionTimer() { return g_highResolution != 0; }

int64_t GetTimerFrequency() { return g_frequency; }

uint64_t GetTimeStamp() {
    // The millisecond clock is read in 64 bits so that differences stay right when its
    // 32-bit form would wrap (after 49 days).
    if (g_highResolution == 0) {
        return platform::os::GetTickCount64();
    }
    uint64_t counter = 0;
    return platform::os::QueryPerformanceCounter(&counter) ? counter : 0;
}

int64_t TimeStampToMicroseconds(uint64_t stamp) {
    return g_highResolution != 0 ? Scale(stamp, 1000000, g_frequency)
                                 : static_cast<int64_t>(stamp * 1000);
}

int64_t TimeStampToMilliseconds(uint64_t stamp) {
    return g_highResolution != 0 ? Scale(stamp, 1000, g_frequency) : static_cast<int64_t>(stamp);
}

int64_t TimeStampToSeconds(uint64_t stamp) {
    return g_highResolution != 0 ? static_cast<int64_t>(stamp) / g_frequency
                                 : static_cast<int64_t>(stamp) / 1000;
}

void Sleep(uint32_t milliseconds) { platform::os::Sleep(milliseconds); }

}  // namespace qel::fnd
