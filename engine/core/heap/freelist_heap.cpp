#include "engine/core/heap/freelist_heap.h"

namespace qel::fnd {

const HeapTypeInfo FreelistHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

FreelistHeapBase::FreelistHeapBase(const char* name) : FreelistHeapCommonBase(name) {}

FreelistHeapBase::~FreelistHeapBase() {
    if (!IsInitialized()) return;
    GetHeapDestroyedListeners().Notify(this);
    Unregister();
}

void FreelistHeapBase::Initialize(void* memory, uint64_t size) {
    if (IsInitialized()) return;
    if (!InitializeFreeList(memory, size)) return;
    Register(memory);
    GetHeapInitializedListeners().Notify(this);
}

const HeapTypeInfo* FreelistHeapBase::GetTypeInfo() const { return &kTypeInfo; }

void* FreelistHeapBase::AllocFront(uint64_t size, uint32_t alignment) {
    return AllocFreeListFront(size, alignment);
}

void* FreelistHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    return AllocFreeListBack(size, alignment);
}

void FreelistHeapBase::Free(void* block) {
    if (block != nullptr) FreeToFreeList(block);
}

const char* FreelistHeapBase::GetTypeName() const { return "FreelistHeap"; }

void FreelistHeapBase::GetInfo(HeapInfo* info) {
    info->BlockCount = GetAllocatedBlockCount();
    info->TotalFreeSize = FreeListBytes();
    info->MaxFreeSize = GetLargestFreeBlock();
    info->HeapSize = GetHeapEnd() - GetHeapStart();
}

bool FreelistHeapBase::CheckAllocations(void* context) {
    ReportAllocationCheck(context, GetAllocatedBlockCount());
    return false;
}

}  // namespace qel::fnd
