#include "engine/core/heap/external_heap.h"

#include <cstdio>
#include <mutex>

namespace qel::fnd {

namespace {

struct ExternalHeapList {
    std::mutex mutex;
    ExternalHeapBase* first = nullptr;
};

ExternalHeapList& ExternalHeaps() {
    static ExternalHeapList list;
    return list;
}

}  // namespace

const HeapTypeInfo ExternalHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

ExternalHeapBase::ExternalHeapBase(const char* name) : HeapBase(name) {}

ExternalHeapBase::~ExternalHeapBase() {
    if (initialized_ == 0) return;
    Unregister();
    GetHeapDestroyedListeners().Notify(this);
    ExternalHeapList& list = ExternalHeaps();
    std::lock_guard<std::mutex> lock(list.mutex);
    for (ExternalHeapBase** link = &list.first; *link != nullptr; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

ExternalHeapBase* ExternalHeapBase::GetFirstExternalHeap() {
    ExternalHeapList& list = ExternalHeaps();
    std::lock_guard<std::mutex> lock(list.mutex);
    return list.first;
}

void ExternalHeapBase::Initialize(void* memory, uint64_t size) {
    if (initialized_ != 0) return;
    low_ = memory != nullptr ? reinterpret_cast<uintptr_t>(memory) : ~uintptr_t{0};
    high_ = memory != nullptr ? reinterpret_cast<uintptr_t>(memory) + size : 0;
    allocatedBlocks_ = 0;
    allocationRequests_ = 0;
    Register(memory);
    GetHeapInitializedListeners().Notify(this);
    {
        ExternalHeapList& list = ExternalHeaps();
        std::lock_guard<std::mutex> lock(list.mutex);
        next_ = list.first;
        list.first = this;
    }
    initialized_ = 1;
}

void ExternalHeapBase::TrackRange(const void* block, uint64_t size) {
    if (block == nullptr || size == 0) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(block);
    if (start < low_) low_ = start;
    if (start + size > high_) high_ = start + size;
}

const HeapTypeInfo* ExternalHeapBase::GetTypeInfo() const { return &kTypeInfo; }

void* ExternalHeapBase::AllocFront(uint64_t size, uint32_t alignment) {
    void* block = AllocFrontMemory(size, alignment);
    ++allocationRequests_;
    TrackRange(block, size);
    return block;
}

void* ExternalHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    void* block = AllocBackMemory(size, alignment);
    ++allocationRequests_;
    TrackRange(block, size);
    return block;
}

void ExternalHeapBase::Free(void* block) { FreeMemory(block); }

const char* ExternalHeapBase::GetTypeName() const { return "ExternalHeap"; }

bool ExternalHeapBase::IsInHeap(const void* address) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return low_ <= value && value < high_;
}

uint64_t ExternalHeapBase::GetBlockSize(const void* block) { return GetMemoryBlockSize(block); }

void ExternalHeapBase::GetInfo(HeapInfo* info) {
    info->BlockCount = allocatedBlocks_;
    info->TotalFreeSize = 0;
    info->MaxFreeSize = 0;
    info->HeapSize = 0;
}

void ExternalHeapBase::GetStatistics(HeapStatistics* statistics) {
    statistics->TotalSize = 0;
    statistics->UsedSize = 0;
    statistics->PeakUsedSize = 0;
    statistics->AllocatedBlockCount = allocatedBlocks_;
    statistics->AllocationCount = allocationRequests_;
}

bool ExternalHeapBase::CheckAllocations(void*) { return false; }
bool ExternalHeapBase::WalkFreeBlocks(HeapBlockVisitor*) { return false; }
uint32_t ExternalHeapBase::GetFreeBlockCount() { return kNotCounted; }
void ExternalHeapBase::BeginExternal() {}
void ExternalHeapBase::EndExternal() {}
uintptr_t ExternalHeapBase::GetExternalCount(uintptr_t) { return 0; }
bool ExternalHeapBase::IsExternalReady(const void*, uint64_t*) { return false; }

void ExternalHeapBase::PrintInformation() {
    HeapInfo info = {};
    GetInfo(&info);
    std::printf("HeapInformation:%s(0x%p) %s\n", GetName(), static_cast<void*>(this),
                description_ != nullptr ? description_ : "");
    std::printf("BlockCount   :%u\n", info.BlockCount);
    std::printf("TotalFreeSize:%zu\n", static_cast<size_t>(info.TotalFreeSize));
    std::printf("MaxFreeSize  :%zu\n", static_cast<size_t>(info.MaxFreeSize));
    std::printf("HeapSize     :%zu\n", static_cast<size_t>(info.HeapSize));
}

}  // namespace qel::fnd
