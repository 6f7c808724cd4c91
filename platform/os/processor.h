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

// Asks for the cache line at `address` ready to be written, so that a later read and write of
// it cost one trip to the processor that changed it last instead of two. Only a hint.
inline void PrefetchForWrite(const void* address) {
#if defined(__x86_64__)
    // The compiler's write hint becomes a read prefetch unless the whole build targets
    // processors with the write prefetch; older processors run this encoding as no operation.
    asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address, 1);
#endif
}

}  // namespace platform::os
