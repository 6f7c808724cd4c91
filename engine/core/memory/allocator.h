#pragma once
#include <cstdint>

namespace qel::fnd {

// Every allocation of the engine goes through this interface. A negative alignment asks
// for a block of the absolute alignment from the back (top) of the allocator's memory;
// allocators without a back end treat it like any other request.
class IAllocator {
public:
    virtual ~IAllocator() = default;
    [[nodiscard]] virtual void* Alloc(uint64_t size, int32_t alignment) = 0;
    virtual void Free(void* block) = 0;
};

}  // namespace qel::fnd
