#pragma once
#include <cstdint>

#include "engine/core/heap/mutex.h"
#include "engine/core/heap/optimized_freelist_heap.h"
#include "engine/core/memory/allocator.h"

namespace rk::fnd {

struct OptimizedFreelistHeapSetupInfo {
    uint64_t size = 0;
    uint64_t chunkBytes = qel::fnd::OptimizedFreelistHeapBase::kDefaultChunkBytes;
    uint64_t option = 1;
};

// Turns a pooled free-list heap into an allocator that owns the heap's memory: the block
// comes from a parent allocator at initialisation and goes back to it when the adapter is
// destroyed. A negative alignment takes the block from the back of the heap.
class OptimizedFreelistHeapAllocatorBase : public qel::fnd::IAllocator {
public:
    explicit OptimizedFreelistHeapAllocatorBase(qel::fnd::OptimizedFreelistHeapBase* heap)
        : heap_(heap) {}
    ~OptimizedFreelistHeapAllocatorBase() override;
    OptimizedFreelistHeapAllocatorBase(const OptimizedFreelistHeapAllocatorBase&) = delete;
    OptimizedFreelistHeapAllocatorBase& operator=(const OptimizedFreelistHeapAllocatorBase&) =
        delete;

    // False when the parent cannot supply the memory; the heap then stays empty and every
    // request fails.
    bool Initialize(qel::fnd::IAllocator* parent, const OptimizedFreelistHeapSetupInfo& setup);

    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    [[nodiscard]] qel::fnd::HeapBase* GetHeap() const { return heap_; }
    [[nodiscard]] qel::fnd::IAllocator* GetParent() const { return parent_; }

private:
    qel::fnd::IAllocator* parent_ = nullptr;
    qel::fnd::OptimizedFreelistHeapBase* heap_;
    void* memory_ = nullptr;
};

// The adapter together with a lock-guarded pooled free-list heap of its own.
class ThreadSafeOptimizedFreelistHeapAllocator final : public OptimizedFreelistHeapAllocatorBase {
public:
    explicit ThreadSafeOptimizedFreelistHeapAllocator(const char* name)
        : OptimizedFreelistHeapAllocatorBase(&heap_), heap_(name) {}

    [[nodiscard]] qel::fnd::OptimizedFreelistHeapTemplate<qel::fnd::Mutex>& Heap() {
        return heap_;
    }

private:
    qel::fnd::OptimizedFreelistHeapTemplate<qel::fnd::Mutex> heap_;
};

}  // namespace rk::fnd
