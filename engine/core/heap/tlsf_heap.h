#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// Two-level segregated fit: constant-time allocation and free with immediate merging of
// neighbours. The memory block starts with the control structure (bitmaps and the list
// heads); the rest is cut into pools of at most 4 GiB, each ending in a sentinel block.
// There is no back end: `AllocBack` serves the request like `AllocFront`.
class TlsfHeapBase : public HeapBase {
public:
    static constexpr uint64_t kControlSize = 6536;
    static constexpr uint64_t kPoolStride = (uint64_t{1} << 32) + 8;  // bytes of a full pool
    static constexpr uint64_t kBlockOverhead = 8;
    static constexpr uint64_t kPoolOverhead = 16;
    static constexpr uint64_t kMinBlockSize = 24;

    explicit TlsfHeapBase(const char* name);
    ~TlsfHeapBase() override;

    // The memory must be 8-byte aligned and larger than the control structure; otherwise
    // the heap stays uninitialised and serves nothing. Does nothing when initialised.
    void Initialize(void* memory, uint64_t size, uint8_t flag = 0);
    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }

    [[nodiscard]] void* Alloc(uint64_t size, uint32_t alignment) {
        return AllocFront(size, alignment);
    }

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
    uint32_t GetAllocatedBlockCount() override { return allocatedBlocks_; }
    uint32_t GetAllocationCount() override { return allocationRequests_; }
    bool CheckAllocations(void* context) override;
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override;
    uint32_t GetFreeBlockCount() override { return freeBlockCount_; }

    static const HeapTypeInfo kTypeInfo;

private:
    [[nodiscard]] uint32_t PoolCount() const;

    uintptr_t start_ = 0;
    uintptr_t end_ = 0;
    uint32_t allocatedBlocks_ = 0;
    uint32_t allocationRequests_ = 0;
    uint64_t usedBytes_ = 0;
    uint64_t peakUsedBytes_ = 0;
    uint32_t freeBlockCount_ = 0;
    void* control_ = nullptr;
    uint8_t initialized_ = 0;
};

// The TLSF heap under one recursive lock, for use from several threads.
template <class MutexType>
using TlsfHeapTemplate = LockedHeap<TlsfHeapBase, MutexType>;

}  // namespace qel::fnd
