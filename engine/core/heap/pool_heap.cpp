#include "engine/core/heap/pool_heap.h"

#include "engine/core/heap/heap_poison.h"

namespace qel::fnd {

namespace {

uint64_t Stride(uint64_t size) {
    return size < PoolHeapBase::kMinBlockSize ? PoolHeapBase::kMinBlockSize : size;
}

}  // namespace

const HeapTypeInfo PoolHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

PoolHeapBase::PoolHeapBase(const char* name) : HeapBase(name) {}

PoolHeapBase::~PoolHeapBase() {
    if (initialized_ == 0) return;
    GetHeapDestroyedListeners().Notify(this);
    Unregister();
    UnpoisonHeapMemory(reinterpret_cast<void*>(start_), end_ - start_);
}

uint64_t PoolHeapBase::GetRequiredSize(uint32_t count, uint64_t size) {
    uint64_t bytes = 0;
    if (__builtin_mul_overflow(Stride(size), uint64_t{count}, &bytes)) return 0;
    return bytes;
}

ENGINE_HEAP_BOOKKEEPING void PoolHeapBase::Initialize(void* memory, uint32_t count,
                                                      uint64_t size, uint32_t option) {
    const uint64_t stride = Stride(size);
    if (memory == nullptr || GetRequiredSize(count, size) == 0) count = 0;
    blockSize_ = size;
    blockCount_ = count;
    start_ = reinterpret_cast<uintptr_t>(memory);
    end_ = start_ + stride * count;
    freeHead_ = count == 0 ? nullptr : memory;
    option_ = option;
    blocksInUse_ = 0;
    allocationRequests_ = 0;
    PoisonHeapMemory(memory, end_ - start_);
    for (uint32_t index = 0; index < count; ++index) {
        char* block = static_cast<char*>(memory) + stride * index;
        *reinterpret_cast<void**>(block) = index + 1 < count ? block + stride : nullptr;
    }
    Register(memory);
    GetHeapInitializedListeners().Notify(this);
    initialized_ = 1;
}

ENGINE_HEAP_BOOKKEEPING void* PoolHeapBase::TakeBlock() {
    ++allocationRequests_;
    void* block = freeHead_;
    if (block == nullptr) return nullptr;
    freeHead_ = *static_cast<void**>(block);
    ++blocksInUse_;
    if (blocksInUse_ > peakBlocksInUse_) peakBlocksInUse_ = blocksInUse_;
    UnpoisonHeapMemory(block, Stride(blockSize_));
    return block;
}

void* PoolHeapBase::AllocFront(uint64_t, uint32_t alignment) {
    if (alignment > GetBlockAlignment()) return nullptr;
    return TakeBlock();
}

uint64_t PoolHeapBase::GetBlockAlignment() const {
    const uint64_t shared = start_ | Stride(blockSize_);
    return shared & (0 - shared);
}

void* PoolHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    return AllocFront(size, alignment);
}

ENGINE_HEAP_BOOKKEEPING void PoolHeapBase::Free(void* block) {
    if (block == nullptr) return;
    PoisonHeapMemory(block, Stride(blockSize_));
    *static_cast<void**>(block) = freeHead_;
    freeHead_ = block;
    --blocksInUse_;
}

const HeapTypeInfo* PoolHeapBase::GetTypeInfo() const { return &kTypeInfo; }

const char* PoolHeapBase::GetTypeName() const { return "PoolHeap"; }

bool PoolHeapBase::IsInHeap(const void* address) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return start_ <= value && value < end_;
}

uint64_t PoolHeapBase::GetBlockSize(const void*) { return blockSize_; }

void PoolHeapBase::GetInfo(HeapInfo* info) {
    info->BlockCount = blocksInUse_;
    info->HeapSize = blockCount_ * blockSize_;
    info->TotalFreeSize = info->HeapSize - blocksInUse_ * blockSize_;
    info->MaxFreeSize = blockSize_;
}

void PoolHeapBase::GetStatistics(HeapStatistics* statistics) {
    statistics->TotalSize = blockCount_ * blockSize_;
    statistics->UsedSize = blocksInUse_ * blockSize_;
    statistics->PeakUsedSize = peakBlocksInUse_ * blockSize_;
    statistics->AllocatedBlockCount = blocksInUse_;
    statistics->AllocationCount = allocationRequests_;
}

bool PoolHeapBase::CheckAllocations(void* context) {
    ReportAllocationCheck(context, blocksInUse_);
    return false;
}

}  // namespace qel::fnd
