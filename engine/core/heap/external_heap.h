#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// Base of the heaps whose memory someone else manages: the subclass supplies the memory
// operations, this class counts the requests and keeps the range of addresses handed out
// so that the registry can still file other heaps under it. Every initialised external
// heap is on one process-wide list.
class ExternalHeapBase : public HeapBase {
public:
    explicit ExternalHeapBase(const char* name);
    ~ExternalHeapBase() override;

    // `memory` may be null when the range is not known yet.
    void Initialize(void* memory, uint64_t size);
    [[nodiscard]] bool IsInitialized() const { return initialized_ != 0; }
    void SetDescription(const char* description) {
        description_ = description != nullptr ? description : "";
    }
    [[nodiscard]] const char* GetDescription() const { return description_; }
    [[nodiscard]] ExternalHeapBase* GetNextExternalHeap() const { return next_; }
    // The most recently initialised external heap; the rest follow through
    // `GetNextExternalHeap`.
    [[nodiscard]] static ExternalHeapBase* GetFirstExternalHeap();

    const HeapTypeInfo* GetTypeInfo() const override;
    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override;
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override;
    void Free(void* block) override;
    const char* GetTypeName() const override;
    bool IsInHeap(const void* address) const override;
    uint64_t GetBlockSize(const void* block) override;
    void GetInfo(HeapInfo* info) override;
    void GetStatistics(HeapStatistics* statistics) override;
    uintptr_t GetHeapStart() const override { return low_; }
    uintptr_t GetHeapEnd() const override { return high_; }
    uint32_t GetAllocatedBlockCount() override { return allocatedBlocks_; }
    uint32_t GetAllocationCount() override { return allocationRequests_; }
    bool CheckAllocations(void* context) override;
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override;
    uint32_t GetFreeBlockCount() override;
    // Prints the heap's name, address and description, then its information.
    void PrintInformation() override;

    // Bracket a walk over the subclass's blocks.
    virtual void BeginExternal();
    virtual void EndExternal();
    // The next block in use after `address` in the subclass's walk; 0 when none.
    virtual uintptr_t GetExternalCount(uintptr_t address);
    // The usable size of a block of the subclass; false when it cannot tell.
    virtual bool IsExternalReady(const void* block, uint64_t* size);
    [[nodiscard]] virtual void* AllocFrontMemory(uint64_t size, uint32_t alignment) = 0;
    [[nodiscard]] virtual void* AllocBackMemory(uint64_t size, uint32_t alignment) = 0;
    virtual void FreeMemory(void* block) = 0;
    virtual uint64_t GetMemoryBlockSize(const void* block) = 0;

    static const HeapTypeInfo kTypeInfo;

protected:
    // Subclasses count their own blocks.
    void SetAllocatedBlockCount(uint32_t count) { allocatedBlocks_ = count; }

private:
    void TrackRange(const void* block, uint64_t size);

    ExternalHeapBase* next_ = nullptr;
    uintptr_t low_ = ~uintptr_t{0};
    uintptr_t high_ = 0;
    uint32_t allocatedBlocks_ = 0;
    uint32_t allocationRequests_ = 0;
    uint8_t initialized_ = 0;
    const char* description_ = "";
};

// The external heap under one recursive lock; a walk holds the lock from `BeginExternal`
// to `EndExternal`.
template <class MutexType>
class ExternalHeapTemplate : public LockedHeap<ExternalHeapBase, MutexType> {
public:
    using LockedHeap<ExternalHeapBase, MutexType>::LockedHeap;

    void BeginExternal() override { this->GetMutex().Lock(); }
    void EndExternal() override { this->GetMutex().Unlock(); }
};

}  // namespace qel::fnd
