#pragma once
#include <cstdint>
#include <cstdlib>

#include "engine/core/memory/allocator.h"

namespace rk::game::bench {

// The C heap behind the engine interface, for the framework benchmarks' own services.
class MallocAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        const uint64_t a = alignment < 16 ? 16 : static_cast<uint64_t>(alignment);
        return std::aligned_alloc(a, (size + a - 1) / a * a);
    }
    void Free(void* block) override { std::free(block); }
};

}  // namespace rk::game::bench
