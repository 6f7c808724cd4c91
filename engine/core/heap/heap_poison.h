#pragma once
#include <cstdint>

// The engine's heaps carve their blocks out of memory that AddressSanitizer sees as one big
// allocation, so an overflow from one heap block into the next would go unnoticed. In the
// sanitizer build the heaps therefore poison every byte that is not handed out and unpoison
// exactly the bytes a caller asked for. The heap's own headers live in poisoned memory: the
// functions that read and write them are marked ENGINE_HEAP_BOOKKEEPING, which lets them
// reach that memory while every other access stays checked.
#if defined(ENGINE_ASAN)
#include <sanitizer/asan_interface.h>
#define ENGINE_HEAP_BOOKKEEPING __attribute__((no_sanitize("address")))
#else
#define ENGINE_HEAP_BOOKKEEPING
#endif

namespace qel::fnd {

inline void PoisonHeapMemory([[maybe_unused]] const void* address,
                             [[maybe_unused]] uint64_t size) {
#if defined(ENGINE_ASAN)
    if (size != 0) ASAN_POISON_MEMORY_REGION(address, size);
#endif
}

inline void UnpoisonHeapMemory([[maybe_unused]] const void* address,
                               [[maybe_unused]] uint64_t size) {
#if defined(ENGINE_ASAN)
    if (size != 0) ASAN_UNPOISON_MEMORY_REGION(address, size);
#endif
}

}  // namespace qel::fnd
