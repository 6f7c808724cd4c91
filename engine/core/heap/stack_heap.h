#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// A two-ended stack over one memory block: blocks are taken from the low end or the high
// end and are never freed one by one; `Reset` gives back everything taken from an end.
class StackHeapBase : public HeapBase {
public:
    static constexpr uint32_t kResetFront = 1;
    static constexpr uint32_t kResetBack = 2;

    explicit StackHeapBase(const char* name);
    ~StackHeapBase() override;

    void Initialize(void* memory, uint64_t size);

    const HeapTypeInfo* GetTypeInfo() const override;
    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override;
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override;
    void Free(void* block) override;
    const char* GetTypeName() const override;
    bool IsInHeap(const void* address) const override;
    uint64_t GetBlockSize(const void* block) override;
    void GetInfo(HeapInfo* info) override;
    void GetStatistics(HeapStatistics* statistics) override;
    uintptr_t GetHeapStart() const override { return start_; }
    uintptr_t GetHeapEnd() const override { return end_; }
    uint32_t GetAllocatedBlockCount() override { return blockCount_; }
    uint32_t GetAllocationCount() override { return allocationRequests_; }
    bool CheckAllocations(void* context) override;
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override;
    uint32_t GetFreeBlockCount() override;
    virtual void Reset(uint32_t flags);
    [[nodiscard]] virtual void* StackAllocFront(uint64_t size, uint32_t alignment);
    [[nodiscard]] virtual void* StackAllocBack(uint64_t size, uint32_t alignment);

    static const HeapTypeInfo kTypeInfo;

private:
    void CountBlock();

    uintptr_t start_ = 0;
    uintptr_t end_ = 0;
    uintptr_t front_ = 0;
    uintptr_t back_ = 0;
    uint32_t blockCount_ = 0;
    uint32_t frontBlockCount_ = 0;
    uint32_t backBlockCount_ = 0;
    uint32_t peakBlockCount_ = 0;
    uint64_t lowestFreeBytes_ = 0;
    uint32_t allocationRequests_ = 0;
};

// The stack heap under one recursive lock; its own operations run under it as well.
template <class MutexType>
class StackHeapTemplate : public LockedHeap<StackHeapBase, MutexType> {
public:
    using LockedHeap<StackHeapBase, MutexType>::LockedHeap;

    void Reset(uint32_t flags) override {
        ScopedHeapLock<MutexType> lock(this->GetMutex());
        StackHeapBase::Reset(flags);
    }
    [[nodiscard]] void* StackAllocFront(uint64_t size, uint32_t alignment) override {
        ScopedHeapLock<MutexType> lock(this->GetMutex());
        return StackHeapBase::StackAllocFront(size, alignment);
    }
    [[nodiscard]] void* StackAllocBack(uint64_t size, uint32_t alignment) override {
        ScopedHeapLock<MutexType> lock(this->GetMutex());
        return StackHeapBase::StackAllocBack(size, alignment);
    }
};

}  // namespace qel::fnd
