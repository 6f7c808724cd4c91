#include "engine/core/heap/stack_heap.h"

#include "engine/core/heap/heap_poison.h"

namespace qel::fnd {

namespace {

uintptr_t AlignUp(uintptr_t value, uint64_t alignment) {
    if (alignment <= 1) return value;
    const uint64_t rest = value % alignment;
    return rest == 0 ? value : value + (alignment - rest);
}

uintptr_t AlignDown(uintptr_t value, uint64_t alignment) {
    if (alignment <= 1) return value;
    return value - value % alignment;
}

}  // namespace

const HeapTypeInfo StackHeapBase::kTypeInfo = {&HeapBase::kTypeInfo};

StackHeapBase::StackHeapBase(const char* name) : HeapBase(name) {}

StackHeapBase::~StackHeapBase() {
    GetHeapDestroyedListeners().Notify(this);
    Unregister();
    UnpoisonHeapMemory(reinterpret_cast<void*>(start_), end_ - start_);
}

void StackHeapBase::Initialize(void* memory, uint64_t size) {
    start_ = front_ = reinterpret_cast<uintptr_t>(memory);
    end_ = back_ = start_ + size;
    blockCount_ = frontBlockCount_ = backBlockCount_ = peakBlockCount_ = 0;
    allocationRequests_ = 0;
    lowestFreeBytes_ = size;
    PoisonHeapMemory(memory, size);
    Register(memory);
    GetHeapInitializedListeners().Notify(this);
}

void StackHeapBase::CountBlock() {
    ++blockCount_;
    if (blockCount_ > peakBlockCount_) peakBlockCount_ = blockCount_;
    if (back_ - front_ < lowestFreeBytes_) lowestFreeBytes_ = back_ - front_;
}

void* StackHeapBase::StackAllocFront(uint64_t size, uint32_t alignment) {
    ++allocationRequests_;
    const uintptr_t block = AlignUp(front_, alignment);
    // Compared as a distance so that a huge size cannot wrap past the back.
    if (block < front_ || block > back_ || size > back_ - block) return nullptr;
    front_ = block + size;
    ++frontBlockCount_;
    CountBlock();
    UnpoisonHeapMemory(reinterpret_cast<void*>(block), size);
    return reinterpret_cast<void*>(block);
}

void* StackHeapBase::StackAllocBack(uint64_t size, uint32_t alignment) {
    ++allocationRequests_;
    if (size > back_ - front_) return nullptr;
    const uintptr_t block = AlignDown(back_ - size, alignment);
    if (block < front_) return nullptr;
    back_ = block;
    ++backBlockCount_;
    CountBlock();
    UnpoisonHeapMemory(reinterpret_cast<void*>(block), size);
    return reinterpret_cast<void*>(block);
}

void* StackHeapBase::AllocFront(uint64_t size, uint32_t alignment) {
    return StackAllocFront(size, alignment);
}

void* StackHeapBase::AllocBack(uint64_t size, uint32_t alignment) {
    return StackAllocBack(size, alignment);
}

void StackHeapBase::Free(void*) {}

void StackHeapBase::Reset(uint32_t flags) {
    if ((flags & kResetFront) != 0) {
        PoisonHeapMemory(reinterpret_cast<void*>(start_), front_ - start_);
        front_ = start_;
        blockCount_ -= frontBlockCount_;
        frontBlockCount_ = 0;
    }
    if ((flags & kResetBack) != 0) {
        PoisonHeapMemory(reinterpret_cast<void*>(back_), end_ - back_);
        back_ = end_;
        blockCount_ -= backBlockCount_;
        backBlockCount_ = 0;
    }
}

const HeapTypeInfo* StackHeapBase::GetTypeInfo() const { return &kTypeInfo; }

const char* StackHeapBase::GetTypeName() const { return "StackHeap"; }

bool StackHeapBase::IsInHeap(const void* address) const {
    const uintptr_t value = reinterpret_cast<uintptr_t>(address);
    return start_ <= value && value < end_;
}

uint64_t StackHeapBase::GetBlockSize(const void*) { return 0; }

void StackHeapBase::GetInfo(HeapInfo* info) {
    info->BlockCount = blockCount_;
    info->TotalFreeSize = back_ - front_;
    info->MaxFreeSize = back_ - front_;
    info->HeapSize = end_ - start_;
}

void StackHeapBase::GetStatistics(HeapStatistics* statistics) {
    statistics->TotalSize = end_ - start_;
    statistics->UsedSize = statistics->TotalSize - (back_ - front_);
    statistics->PeakUsedSize = statistics->TotalSize - lowestFreeBytes_;
    statistics->AllocatedBlockCount = blockCount_;
    statistics->AllocationCount = allocationRequests_;
}

bool StackHeapBase::CheckAllocations(void*) { return false; }

bool StackHeapBase::WalkFreeBlocks(HeapBlockVisitor* visitor) {
    visitor->Visit(reinterpret_cast<void*>(front_), back_ - front_);
    return true;
}

uint32_t StackHeapBase::GetFreeBlockCount() { return 1; }

}  // namespace qel::fnd
