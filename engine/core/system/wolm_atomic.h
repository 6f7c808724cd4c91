#pragma once
#include <cstdint>

// The runtime's 32-bit atomics (full barriers) and its 32-bit spin mutex.
namespace rk::wolm {

// Each answers the value the location held before.
uint32_t AtomicCompareExchange32(volatile uint32_t* location, uint32_t expected,
                                 uint32_t desired);
uint32_t AtomicExchange32(volatile uint32_t* location, uint32_t value);
uint32_t AtomicOr32(volatile uint32_t* location, uint32_t bits);

// A plain u32 that is 0 when free and 1 when held. Not re-entrant and without an owner;
// a waiting thread sleeps 1 millisecond between attempts, so it suits rarely contended
// bookkeeping only.
void WolmLockMutexU32(volatile uint32_t* mutex);
void WolmUnlockMutexU32(volatile uint32_t* mutex);

}  // namespace rk::wolm
