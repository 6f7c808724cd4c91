#pragma once
#include <cstdint>

namespace platform::os {

// High-resolution counter. The frequency is the number of counter ticks per second; both
// queries answer false when no such counter is available (then callers fall back to the
// millisecond clock).
bool QueryPerformanceCounter(uint64_t* counter);
bool QueryPerformanceFrequency(int64_t* frequency);

// Milliseconds of a monotonic clock since an arbitrary start.
[[nodiscard]] uint64_t GetTickCount64();
// The same clock as 32 bits (wraps after about 49 days), the shape of the multimedia timer.
[[nodiscard]] uint32_t TimeGetTime();

// Timer resolution. The scheduler here already sleeps with about 1 ms accuracy, so raising
// the resolution changes nothing; the calls only check their argument against the range
// reported by TimeGetDevCaps, so that begin/end pairs read as they do on every platform.
bool TimeGetDevCaps(uint32_t* minPeriodMs, uint32_t* maxPeriodMs);
bool TimeBeginPeriod(uint32_t periodMs);
bool TimeEndPeriod(uint32_t periodMs);

// Sleeps at least the given time; 0 only gives up the rest of the time slice.
void Sleep(uint32_t milliseconds);

// Seams through which tests replace the clock. Installed hooks serve every thread of the
// process. A null member leaves that call to the system. The query hooks answer for the
// query (false: no counter on this machine); the millisecond clocks use query_milliseconds.
// The sleep hook answers whether it handled the sleep; false lets the system sleep, so a
// fake clock can take the sleeps of one thread and leave the others alone.
struct ClockHooks {
    bool (*query_counter)(void* user, uint64_t* counter) = nullptr;
    bool (*query_frequency)(void* user, int64_t* frequency) = nullptr;
    uint64_t (*query_milliseconds)(void* user) = nullptr;
    bool (*sleep)(void* user, uint32_t milliseconds) = nullptr;
    void* user = nullptr;
};

// Installs the hooks, or restores the system clock for null. The record is not copied: it
// must stay alive until it is replaced.
void SetClockHooks(const ClockHooks* hooks);

}  // namespace platform::os
