#include "platform/os/critical_section.h"
#include "platform/os/processor.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace platform::os {
namespace {

// About a microsecond or two of polling: longer than most guarded sections, far shorter
// than a sleep and wake-up.
constexpr int kSpinsBeforeSleep = 1024;

void FutexWait(std::atomic<uint32_t>* word, uint32_t expected) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAIT_PRIVATE, expected, nullptr,
            nullptr, 0);
}

void FutexWakeOne(std::atomic<uint32_t>* word) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(word), FUTEX_WAKE_PRIVATE, 1, nullptr,
            nullptr, 0);
}

}  // namespace

void CriticalSection::EnterContended() {
    for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
        platform::os::YieldProcessor();
        uint32_t expected = kFree;
        if (state_.load(std::memory_order_relaxed) == kFree &&
            state_.compare_exchange_weak(expected, kTaken, std::memory_order_acquire,
                                         std::memory_order_relaxed)) {
            return;
        }
    }
    // Mark the lock as having sleepers before sleeping, so the holder's Leave wakes one. A
    // thread that takes the lock this way keeps the mark: it cannot know whether others
    // still sleep, and an extra wake-up is harmless.
    while (state_.exchange(kTakenWithSleepers, std::memory_order_acquire) != kFree) {
        FutexWait(&state_, kTakenWithSleepers);
    }
}

void CriticalSection::WakeOneSleeper() { FutexWakeOne(&state_); }

}  // namespace platform::os
