#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// A pool of equal blocks chained through their first eight bytes. Allocation pops the
// chain and free pushes onto it; the requested size is not looked at, so callers ask only
// for what fits a block. An alignment the blocks do not all keep (the one the memory's
// start and the block stride share) is refused rather than served misaligned.
class PoolHeapBase : public HeapBase {
public:
    static constexpr uint64_t kMinBlockSize = 8;

    explicit PoolHeapBase(const char* name);
    ~PoolHeapBase() override;

    // Bytes a pool of `count` blocks of `size` needs; 0 when that does not fit in 64 bits.
    [[nodiscard]] static uint64_t GetRequiredSize(uint32_t count, uint64_t size);
    // `memory` must hold GetRequiredSize(count, size) bytes, 8-byte aligned. A pool whose
    // size cannot be expressed is left empty.
    void Initialize(void* memory, uint32_t count, uint64_t size, uint32_t option);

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
    uint32_t GetAllocatedBlockCount() override { return blocksInUse_; }
    uint32_t GetAllocationCount() override { return allocationRequests_; }
    bool CheckAllocations(void* context) override;
    [[nodiscard]] virtual void* TakeBlock();

    [[nodiscard]] uint32_t GetOptionWord() const { return option_; }
    // The largest power of two that every block's address is a multiple of.
    [[nodiscard]] uint64_t GetBlockAlignment() const;

    static const HeapTypeInfo kTypeInfo;

private:
    uintptr_t start_ = 0;
    uintptr_t end_ = 0;
    void* freeHead_ = nullptr;
    uint64_t blockSize_ = 0;
    uint32_t option_ = 0;
    uint32_t blocksInUse_ = 0;
    uint32_t peakBlocksInUse_ = 0;
    uint32_t allocationRequests_ = 0;
    uint32_t blockCount_ = 0;
    uint8_t initialized_ = 0;
};

// The pool heap under one recursive lock.
template <class MutexType>
class PoolHeapTemplate : public LockedHeap<PoolHeapBase, MutexType> {
public:
    using LockedHeap<PoolHeapBase, MutexType>::LockedHeap;

    [[nodiscard]] void* TakeBlock() override {
        ScopedHeapLock<MutexType> lock(this->GetMutex());
        return PoolHeapBase::TakeBlock();
    }
};

}  // namespace qel::fnd
