#include "engine/core/container/reallocate.h"

#include <cstring>

#include "engine/core/memory/allocator.h"

namespace qel::ut {

void* Reallocate(fnd::IAllocator* allocator, void* old, uint64_t oldBytes, uint64_t newBytes,
                 uint32_t alignment) {
    if (newBytes <= oldBytes) {
        return old;
    }
    if (allocator == nullptr) {
        return nullptr;
    }
    void* block = allocator->Alloc(newBytes, static_cast<int32_t>(alignment));
    if (block == nullptr) {
        return nullptr;
    }
    if (old != nullptr) {
        std::memcpy(block, old, oldBytes);
        allocator->Free(old);
    }
    return block;
}

}  // namespace qel::ut
