#pragma once
#include <cstdint>

#include "engine/core/memory/allocator.h"

namespace qel::fnd {
class HeapBase;
}

namespace rk::fnd {

// The allocator of one memory module: its heap when the module has one, otherwise the
// fallback allocator, which gets every request unchanged.
class ModuleHeapAllocator final : public qel::fnd::IAllocator {
public:
    ModuleHeapAllocator(qel::fnd::HeapBase* heap, qel::fnd::IAllocator* fallback)
        : heap_(heap), fallback_(fallback) {}

    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    [[nodiscard]] qel::fnd::HeapBase* GetHeap() const { return heap_; }
    [[nodiscard]] qel::fnd::IAllocator* GetFallback() const { return fallback_; }

private:
    qel::fnd::HeapBase* heap_;
    qel::fnd::IAllocator* fallback_;
};

}  // namespace rk::fnd
