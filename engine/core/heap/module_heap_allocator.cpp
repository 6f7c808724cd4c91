#include "engine/core/heap/module_heap_allocator.h"

#include "engine/core/heap/heap_allocator_alignment.h"
#include "engine/core/heap/heap_base.h"

namespace rk::fnd {

void* ModuleHeapAllocator::Alloc(uint64_t size, int32_t alignment) {
    if (size == 0) return nullptr;
    if (heap_ != nullptr) {
        if (alignment < 0) return heap_->AllocBack(size, BackAlignment(alignment));
        return heap_->AllocFront(size, static_cast<uint32_t>(alignment));
    }
    return fallback_ != nullptr ? fallback_->Alloc(size, alignment) : nullptr;
}

void ModuleHeapAllocator::Free(void* block) {
    if (block == nullptr) return;
    if (heap_ != nullptr) {
        heap_->Free(block);
    } else if (fallback_ != nullptr) {
        fallback_->Free(block);
    }
}

}  // namespace rk::fnd
