#pragma once
#include <cstdint>

#include "engine/core/memory/allocator.h"

namespace rk::fw {

// An allocator over the C library's heap, thread-safe, for a program whose engine heaps are
// not set up. A negative alignment is served like a positive one (there is no back end).
class ProcessAllocator final : public qel::fnd::IAllocator {
public:
    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;
};

// Publishes a process-wide ProcessAllocator as the default allocator when none is published
// yet, and gives the calling thread its temporary allocator. The allocator lives until the
// process ends.
void PublishProcessAllocator();

}  // namespace rk::fw
