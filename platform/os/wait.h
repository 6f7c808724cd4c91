#pragma once
#include <cstdint>

namespace platform::os {

// Time-out value that waits without limit.
inline constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// Outcome of waiting on a thread, an event or a semaphore.
enum class WaitResult : uint8_t {
    kSignaled,  // the object was (or became) signalled within the time-out
    kTimeout,   // the time-out ran out first
    kFailed,    // the handle was null
};

}  // namespace platform::os
