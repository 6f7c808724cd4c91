#pragma once
#include <mutex>

namespace platform::os {

// A lock that the thread holding it may enter again (it is free once every Enter has been
// matched by a Leave) and that others may try without waiting.
class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void Enter() { mutex_.lock(); }
    void Leave() { mutex_.unlock(); }
    [[nodiscard]] bool TryEnter() { return mutex_.try_lock(); }

private:
    std::recursive_mutex mutex_;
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
