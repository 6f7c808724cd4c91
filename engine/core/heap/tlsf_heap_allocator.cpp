#include "engine/core/heap/tlsf_heap_allocator.h"

#include "engine/core/heap/heap_allocator_alignment.h"

namespace rk::fnd {

TlsfHeapAllocatorBase::~TlsfHeapAllocatorBase() {
    if (memory_ != nullptr) parent_->Free(memory_);
}

bool TlsfHeapAllocatorBase::Initialize(qel::fnd::IAllocator* parent, const HeapSetupInfo& setup) {
    parent_ = parent;
    memory_ = parent != nullptr ? parent->Alloc(setup.size, 16) : nullptr;
    if (memory_ == nullptr) return false;
    heap_->Initialize(memory_, setup.size, setup.flag);
    return heap_->IsInitialized();
}

void* TlsfHeapAllocatorBase::Alloc(uint64_t size, int32_t alignment) {
    if (alignment < 0) return heap_->AllocBack(size, BackAlignment(alignment));
    return heap_->AllocFront(size, static_cast<uint32_t>(alignment));
}

void TlsfHeapAllocatorBase::Free(void* block) { heap_->Free(block); }

}  // namespace rk::fnd
