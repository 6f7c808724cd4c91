#pragma once
#include <atomic>
#include <cstdint>

namespace platform::os {

// A lock that the thread holding it may enter again (it is free once every Enter has been
// matched by a Leave) and that others may try without waiting.
//
// Locks guard short sections (a heap operation, a queue push), so a thread that finds the
// lock taken first spins for a short while: the holder is usually about to leave, and
// going to sleep and being woken costs far more than the section itself. Only when the
// lock stays taken does the thread sleep in the kernel until the holder leaves.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() {
        const uintptr_t self = CurrentThreadToken();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return;
        }
        uint32_t expected = kFree;
        if (!state_.compare_exchange_strong(expected, kTaken, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
            EnterContended();
        }
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
    }

    void Leave() {
        if (--depth_ != 0) {
            return;
        }
        owner_.store(0, std::memory_order_relaxed);
        if (state_.exchange(kFree, std::memory_order_release) == kTakenWithSleepers) {
            WakeOneSleeper();
        }
    }

    [[nodiscard]] bool TryEnter() {
        const uintptr_t self = CurrentThreadToken();
        if (owner_.load(std::memory_order_relaxed) == self) {
            ++depth_;
            return true;
        }
        uint32_t expected = kFree;
        if (!state_.compare_exchange_strong(expected, kTaken, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
            return false;
        }
        owner_.store(self, std::memory_order_relaxed);
        depth_ = 1;
        return true;
    }

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kTaken = 1;
    static constexpr uint32_t kTakenWithSleepers = 2;

    // An address unique to the calling thread while it lives; never 0.
    static uintptr_t CurrentThreadToken() {
        static thread_local const char token = 0;
        return reinterpret_cast<uintptr_t>(&token);
    }

    void EnterContended();
    void WakeOneSleeper();

    std::atomic<uint32_t> state_{kFree};
    // Read without ordering by other threads: a thread only ever finds its own token here
    // when it stored it itself, so a stale value never looks like ownership.
    std::atomic<uintptr_t> owner_{0};
    uint32_t depth_ = 0;  // touched only by the holder
};

// Holds a critical section for one scope.
class ScopedCriticalSection {
public:
    explicit ScopedCriticalSection(CriticalSection& section) : section_(section) { section_.Enter(); }
    ~ScopedCriticalSection() { section_.Leave(); }
    ScopedCriticalSection(const ScopedCriticalSection&) = delete;
    ScopedCriticalSection& operator=(const ScopedCriticalSection&) = delete;

private:
    CriticalSection& section_;
};

}  // namespace platform::os
