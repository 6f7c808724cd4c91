#include "platform/os/time.h"

#include <atomic>
#include <cerrno>
#include <ctime>
#include <sched.h>

namespace platform::os {
namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr uint32_t kMinPeriodMs = 1;
constexpr uint32_t kMaxPeriodMs = 1000000;

std::atomic<const ClockHooks*> g_hooks{nullptr};

const ClockHooks* Hooks() { return g_hooks.load(std::memory_order_acquire); }

uint64_t MonotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * kNanosecondsPerSecond +
           static_cast<uint64_t>(ts.tv_nsec);
}

void SystemSleep(uint32_t milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000),
                       static_cast<long>(milliseconds % 1000) * 1000000L};
    // A signal may cut the sleep short; sleep the rest.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

}  // namespace

bool QueryPerformanceCounter(uint64_t* counter) {
    if (counter == nullptr) {
        return false;
    }
    const ClockHooks* hooks = Hooks();
    if (hooks != nullptr && hooks->query_counter != nullptr) {
        return hooks->query_counter(hooks->user, counter);
    }
    *counter = MonotonicNanoseconds();
    return true;
}

bool QueryPerformanceFrequency(int64_t* frequency) {
    if (frequency == nullptr) {
        return false;
    }
    const ClockHooks* hooks = Hooks();
    if (hooks != nullptr && hooks->query_frequency != nullptr) {
        return hooks->query_frequency(hooks->user, frequency);
    }
    *frequency = kNanosecondsPerSecond;
    return true;
}

uint64_t GetTickCount64() {
    const ClockHooks* hooks = Hooks();
    if (hooks != nullptr && hooks->query_milliseconds != nullptr) {
        return hooks->query_milliseconds(hooks->user);
    }
    return MonotonicNanoseconds() / 1000000u;
}

uint32_t TimeGetTime() { return static_cast<uint32_t>(GetTickCount64()); }

bool TimeGetDevCaps(uint32_t* minPeriodMs, uint32_t* maxPeriodMs) {
    if (minPeriodMs == nullptr || maxPeriodMs == nullptr) {
        return false;
    }
    *minPeriodMs = kMinPeriodMs;
    *maxPeriodMs = kMaxPeriodMs;
    return true;
}

bool TimeBeginPeriod(uint32_t periodMs) {
    return periodMs >= kMinPeriodMs && periodMs <= kMaxPeriodMs;
}

bool TimeEndPeriod(uint32_t periodMs) {
    return periodMs >= kMinPeriodMs && periodMs <= kMaxPeriodMs;
}

void Sleep(uint32_t milliseconds) {
    const ClockHooks* hooks = Hooks();
    if (hooks != nullptr && hooks->sleep != nullptr && hooks->sleep(hooks->user, milliseconds)) {
        return;
    }
    SystemSleep(milliseconds);
}

void SetClockHooks(const ClockHooks* hooks) { g_hooks.store(hooks, std::memory_order_release); }

}  // namespace platform::os
