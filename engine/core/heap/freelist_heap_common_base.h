#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"

namespace qel::fnd {

// A general-purpose heap over one memory block. The free blocks form an address-ordered
// list for first-fit allocation from either end, and a treap keyed by address (priorities
// from a small xorshift generator) so that a freed block finds its place in logarithmic
// time and merges with both neighbours at once: the list never holds two adjacent blocks.
//
// A used block carries a 32-byte header directly before the pointer handed out, possibly
// preceded by a gap of up to 63 bytes that belongs to the block.
class FreelistHeapCommonBase : public HeapBase {
public:
    static constexpr uint64_t kHeaderSize = 32;
    static constexpr uint64_t kMinFreeBlockSize = 64;
    static constexpr uint64_t kMinUsableSize = 32;
    static constexpr uint32_t kInitialRandomState = 0x5678ABCDu;

    explicit FreelistHeapCommonBase(const char* name);
    ~FreelistHeapCommonBase() override;

    // Largest free block in bytes, 0 when none.
    [[nodiscard]] uint64_t GetLargestFreeBlock() const;
    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }

    bool IsInHeap(const void* address) const override;
    uint64_t GetBlockSize(const void* block) override;
    void GetStatistics(HeapStatistics* statistics) override;
    uintptr_t GetHeapStart() const override { return start_; }
    uintptr_t GetHeapEnd() const override { return end_; }
    uint32_t GetAllocatedBlockCount() override { return allocatedBlocks_; }
    uint32_t GetAllocationCount() override { return allocationRequests_; }
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override;
    uint32_t GetFreeBlockCount() override { return freeBlockCount_; }

protected:
    struct FreeBlock;

    // One free block over the whole memory; neither registers the heap nor tells anyone.
    // The memory must be 8-byte aligned and hold at least one free block.
    [[nodiscard]] bool InitializeFreeList(void* memory, uint64_t size);
    [[nodiscard]] void* AllocFreeListFront(uint64_t size, uint32_t alignment);
    [[nodiscard]] void* AllocFreeListBack(uint64_t size, uint32_t alignment);
    void FreeToFreeList(void* block);
    [[nodiscard]] uint64_t FreeListBytes() const { return freeBytes_; }

private:
    [[nodiscard]] void* Carve(FreeBlock* block, uintptr_t user, uint64_t usable);
    void MakeFreeBlock(FreeBlock* block, uint64_t size);
    void InsertAfter(FreeBlock* anchor, FreeBlock* block);
    void ReplaceInPlace(FreeBlock* old, FreeBlock* block);
    void InsertBefore(FreeBlock* anchor, FreeBlock* block);
    void Remove(FreeBlock* block);
    void RotateUp(FreeBlock* child);
    void RotateAboveParent(FreeBlock* child);
    void CountAllocation(void* user, uint64_t requested);
    uint16_t NextPriority();

    uintptr_t start_ = 0;
    uintptr_t end_ = 0;
    FreeBlock* head_ = nullptr;
    FreeBlock* tail_ = nullptr;
    FreeBlock* root_ = nullptr;
    uint64_t freeBytes_ = 0;
    uint64_t lowestFreeBytes_ = 0;
    uint32_t allocatedBlocks_ = 0;
    uint32_t allocationRequests_ = 0;
    uint32_t freeBlockCount_ = 0;
    uint32_t randomState_ = kInitialRandomState;
    uint8_t initialized_ = 0;
};

}  // namespace qel::fnd
