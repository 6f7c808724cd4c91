#include "engine/core/system/wolm_atomic.h"

#include "engine/core/system/wolm_debug.h"
#include "platform/os/interlocked.h"
#include "platform/os/time.h"

namespace rk::wolm {

uint32_t AtomicCompareExchange32(volatile uint32_t* location, uint32_t expected,
                                 uint32_t desired) {
    return platform::os::InterlockedCompareExchange32(location, desired, expected);
}

uint32_t AtomicExchange32(volatile uint32_t* location, uint32_t value) {
    return platform::os::InterlockedExchange32(location, value);
}

uint32_t AtomicOr32(volatile uint32_t* location, uint32_t bits) {
    uint32_t seen = platform::os::InterlockedLoad32(location);
    for (;;) {
        const uint32_t previous = AtomicCompareExchange32(location, seen, seen | bits);
        if (previous == seen) {
            return previous;
        }
        seen = previous;
    }
}

void WolmLockMutexU32(volatile uint32_t* mutex) {
    while (AtomicCompareExchange32(mutex, 0, 1) != 0) {
        platform::os::Sleep(1);
    }
}

void WolmUnlockMutexU32(volatile uint32_t* mutex) {
    const uint32_t held = platform::os::InterlockedLoad32(mutex);
    WOLM_CHECK_AS(held == 1, "*criticalsection == 1", "rk::wolm::WolmUnlockMutexU32");
    platform::os::InterlockedStore32(mutex, 0);
}

}  // namespace rk::wolm
