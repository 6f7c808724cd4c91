#pragma once
#include <cstdint>
#include <cstdlib>

#include <malloc.h>

#include "engine/core/memory/allocator.h"

namespace qel::bench {

// The C heap behind the engine interface, so the engine containers pay for the same
// memory as the standard ones they are compared with.
class MallocAllocator final : public fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        const uint64_t align = alignment < 0 ? static_cast<uint64_t>(-alignment)
                                             : static_cast<uint64_t>(alignment);
        if (align <= 16) {
            return std::malloc(size == 0 ? 1 : size);
        }
        return std::aligned_alloc(align, (size + align - 1) / align * align);
    }
    void Free(void* block) override { std::free(block); }
};

// The engine's heaps keep the memory they were given. The C heap, left to itself, hands
// large blocks back to the kernel after every round and faults them in again on the next,
// which would time the kernel rather than the containers; every side here runs on the
// same retained heap instead.
inline const bool kRetainHeap = [] {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return true;
}();

}  // namespace qel::bench
