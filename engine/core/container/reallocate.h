#pragma once
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace qel::ut {

// Grows a block through its allocator: a request that is not larger keeps the old block;
// otherwise a new block is taken, the old bytes copied over and the old block freed.
// Returns null (and leaves the old block alone) when the allocator cannot meet the request.
[[nodiscard]] void* Reallocate(fnd::IAllocator* allocator, void* old, uint64_t oldBytes,
                               uint64_t newBytes, uint32_t alignment);

// count * size, or false when the product does not fit in 64 bits.
[[nodiscard]] inline bool CheckedMul(uint64_t count, uint64_t size, uint64_t* product) {
    return !__builtin_mul_overflow(count, size, product);
}

}  // namespace qel::ut
