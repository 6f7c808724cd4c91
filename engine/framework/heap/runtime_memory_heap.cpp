#include "engine/framework/heap/runtime_memory_heap.h"

#include "engine/core/system/system_memory_managers.h"

namespace rk::fw {
namespace {

using qel::fnd::ScopedHeapLock;

// The runtime's figures for the allocator; false when it has no region to report on.
bool ReadMemoryInfo(wolm::WolmHeapHandle* handle, bool walk, wolm::WolmMemoryInfo* info) {
    *info = {};
    return handle != nullptr && wolm::WolmHeapGetMemoryInfo(handle, info, walk) &&
           info->regionSize != 0;
}

}  // namespace

const qel::fnd::HeapTypeInfo RuntimeMemoryHeap::kTypeInfo = {&ExternalHeapBase::kTypeInfo};

RuntimeMemoryHeap::RuntimeMemoryHeap(const char* name, uint32_t slot,
                                     wolm::WolmHeapHandle* handle)
    : ExternalHeapTemplate(name), slot_(slot), handle_(handle) {}

const qel::fnd::HeapTypeInfo* RuntimeMemoryHeap::GetTypeInfo() const { return &kTypeInfo; }

void RuntimeMemoryHeap::GetInfo(qel::fnd::HeapInfo* info) {
    ScopedHeapLock<qel::fnd::Mutex> lock(GetMutex());
    ExternalHeapBase::GetInfo(info);
    info->BlockCount = GetAllocatedBlockCount();
    wolm::WolmMemoryInfo memory;
    if (ReadMemoryInfo(handle_, true, &memory)) {
        info->BlockCount = static_cast<uint32_t>(memory.blockCount);
        info->TotalFreeSize = memory.freeBytes;
        info->MaxFreeSize = memory.largestFreeBlock;
        info->HeapSize = memory.regionSize;
    }
}

void RuntimeMemoryHeap::GetStatistics(qel::fnd::HeapStatistics* statistics) {
    ScopedHeapLock<qel::fnd::Mutex> lock(GetMutex());
    ExternalHeapBase::GetStatistics(statistics);
    statistics->AllocatedBlockCount = GetAllocatedBlockCount();
    statistics->AllocationCount = GetAllocationCount();
    wolm::WolmMemoryInfo memory;
    if (ReadMemoryInfo(handle_, false, &memory)) {
        if (memory.usedBytes > peakUsedBytes_) peakUsedBytes_ = memory.usedBytes;
        statistics->TotalSize = memory.regionSize;
        statistics->UsedSize = memory.usedBytes;
        statistics->PeakUsedSize = peakUsedBytes_;
        statistics->AllocatedBlockCount = static_cast<uint32_t>(memory.blockCount);
    }
}

uintptr_t RuntimeMemoryHeap::GetHeapStart() const {
    wolm::WolmMemoryInfo memory;
    if (!ReadMemoryInfo(handle_, false, &memory)) return ExternalHeapTemplate::GetHeapStart();
    return static_cast<uintptr_t>(memory.regionBase);
}

uintptr_t RuntimeMemoryHeap::GetHeapEnd() const {
    wolm::WolmMemoryInfo memory;
    if (!ReadMemoryInfo(handle_, false, &memory)) return ExternalHeapTemplate::GetHeapEnd();
    return static_cast<uintptr_t>(memory.regionBase + memory.regionSize);
}

bool RuntimeMemoryHeap::CheckAllocations(void*) {
    ScopedHeapLock<qel::fnd::Mutex> lock(GetMutex());
    return false;
}

void RuntimeMemoryHeap::BeginExternal() {
    GetMutex().Lock();
    wolm::WolmHeapLock(handle_);
}

void RuntimeMemoryHeap::EndExternal() {
    wolm::WolmHeapUnlock(handle_);
    GetMutex().Unlock();
}

uintptr_t RuntimeMemoryHeap::GetExternalCount(uintptr_t address) {
    wolm::WolmHeapWalk walk{reinterpret_cast<void*>(address), 0};
    if (!wolm::WolmHeapGetNext(handle_, &walk)) return 0;
    return reinterpret_cast<uintptr_t>(walk.pointer);
}

bool RuntimeMemoryHeap::IsExternalReady(const void* block, uint64_t* size) {
    wolm::WolmHeapWalk walk{const_cast<void*>(block), 0};
    if (!wolm::WolmHeapGetInfo(handle_, &walk)) return false;
    if (size != nullptr) *size = walk.size;
    return true;
}

// The slot's allocator serves both ends alike; it places blocks by their size.
void* RuntimeMemoryHeap::AllocFrontMemory(uint64_t size, uint32_t alignment) {
    return handle_->GetAllocator()->Alloc(size, alignment);
}

void* RuntimeMemoryHeap::AllocBackMemory(uint64_t size, uint32_t alignment) {
    return handle_->GetAllocator()->Alloc(size, alignment);
}

void RuntimeMemoryHeap::FreeMemory(void* block) {
    if (block == nullptr || reinterpret_cast<uint64_t>(block) == wolm::kZeroSizeBlock) return;
    handle_->GetAllocator()->Free(block);
}

uint64_t RuntimeMemoryHeap::GetMemoryBlockSize(const void* block) {
    return handle_ != nullptr ? wolm::WolmHeapSize(handle_, block) : 0;
}

}  // namespace rk::fw
