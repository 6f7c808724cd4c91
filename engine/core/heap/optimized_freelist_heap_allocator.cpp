#include "engine/core/heap/optimized_freelist_heap_allocator.h"

#include "engine/core/heap/heap_allocator_alignment.h"

namespace rk::fnd {

OptimizedFreelistHeapAllocatorBase::~OptimizedFreelistHeapAllocatorBase() {
    if (memory_ != nullptr) parent_->Free(memory_);
}

bool OptimizedFreelistHeapAllocatorBase::Initialize(qel::fnd::IAllocator* parent,
                                                    const OptimizedFreelistHeapSetupInfo& setup) {
    parent_ = parent;
    memory_ = parent != nullptr ? parent->Alloc(setup.size, 16) : nullptr;
    if (memory_ == nullptr) return false;
    qel::fnd::OptimizedFreelistHeapBase::SetupInfo heapSetup;
    heapSetup.memory = memory_;
    heapSetup.size = setup.size;
    heapSetup.chunkBytes = setup.chunkBytes;
    heapSetup.flag = static_cast<uint8_t>(setup.option);
    heap_->Initialize(heapSetup);
    return heap_->IsInitialized();
}

void* OptimizedFreelistHeapAllocatorBase::Alloc(uint64_t size, int32_t alignment) {
    if (alignment < 0) return heap_->AllocBack(size, BackAlignment(alignment));
    return heap_->AllocFront(size, static_cast<uint32_t>(alignment));
}

void OptimizedFreelistHeapAllocatorBase::Free(void* block) { heap_->Free(block); }

}  // namespace rk::fnd
