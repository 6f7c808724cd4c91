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

}  // namespace platform::os
