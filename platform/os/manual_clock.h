#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/os/thread.h"
#include "platform/os/time.h"

namespace platform::os {

// A clock that moves only when told to, for tests of pacing and time-outs. While it lives it
// replaces the counter, the millisecond clock and the sleeps of the thread that made it:
// such a sleep advances the clock by its length at once and is recorded. Sleeps on other
// threads stay real. The counter runs at `frequency` ticks per second; a frequency of 0
// presents a machine without a high-resolution counter.
class ManualClock {
public:
    explicit ManualClock(int64_t frequency = 10000000, uint64_t startNanoseconds = 1000000000)
        : frequency_(frequency), nanoseconds_(startNanoseconds), owner_(GetCurrentThreadId()) {
        hooks_.query_counter = &QueryCounter;
        hooks_.query_frequency = &QueryFrequency;
        hooks_.query_milliseconds = &QueryMilliseconds;
        hooks_.sleep = &HandleSleep;
        hooks_.user = this;
        SetClockHooks(&hooks_);
    }
    ~ManualClock() { SetClockHooks(nullptr); }
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void AdvanceNanoseconds(uint64_t nanoseconds) { nanoseconds_.fetch_add(nanoseconds); }
    void AdvanceMicroseconds(uint64_t microseconds) { AdvanceNanoseconds(microseconds * 1000); }
    void AdvanceMilliseconds(uint64_t milliseconds) { AdvanceNanoseconds(milliseconds * 1000000); }

    [[nodiscard]] uint64_t Nanoseconds() const { return nanoseconds_.load(); }
    // The sleeps of the owning thread, in milliseconds, in the order they were asked for.
    [[nodiscard]] const std::vector<uint32_t>& Sleeps() const { return sleeps_; }
    void ClearSleeps() { sleeps_.clear(); }

private:
    static bool QueryCounter(void* user, uint64_t* counter) {
        auto* self = static_cast<ManualClock*>(user);
        if (self->frequency_ <= 0) {
            return false;
        }
        const unsigned __int128 ticks =
            static_cast<unsigned __int128>(self->nanoseconds_.load()) *
            static_cast<uint64_t>(self->frequency_) / 1000000000u;
        *counter = static_cast<uint64_t>(ticks);
        return true;
    }
    static bool QueryFrequency(void* user, int64_t* frequency) {
        auto* self = static_cast<ManualClock*>(user);
        *frequency = self->frequency_ > 0 ? self->frequency_ : 0;
        return self->frequency_ > 0;
    }
    static uint64_t QueryMilliseconds(void* user) {
        return static_cast<ManualClock*>(user)->nanoseconds_.load() / 1000000u;
    }
    static bool HandleSleep(void* user, uint32_t milliseconds) {
        auto* self = static_cast<ManualClock*>(user);
        if (GetCurrentThreadId() != self->owner_) {
            return false;
        }
        self->sleeps_.push_back(milliseconds);
        self->AdvanceMilliseconds(milliseconds);
        return true;
    }

    ClockHooks hooks_;
    int64_t frequency_;
    std::atomic<uint64_t> nanoseconds_;
    uint32_t owner_;
    std::vector<uint32_t> sleeps_;
};

}  // namespace platform::os
