#pragma once
#include <cstdint>

namespace platform::os {

// The processors this process may run on (bit n: processor n; processors above 63 are not
// represented) and how many they are.
[[nodiscard]] uint64_t GetActiveProcessorMask();
[[nodiscard]] uint32_t GetProcessorCount();

// The processor the calling thread runs on at this moment (0 when the system cannot say).
[[nodiscard]] uint32_t GetCurrentProcessorNumber();

// Tells the processor the calling thread is spinning on a value another thread will change:
// it eases the pipeline and lends the core to a sibling thread for a moment.
inline void YieldProcessor() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

}  // namespace platform::os
