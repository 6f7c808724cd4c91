#pragma once
#include <cstdint>

#include "engine/core/container/offset_linked_list.h"
#include "engine/core/heap/freelist_heap_common_base.h"
#include "engine/core/heap/locked_heap.h"

namespace qel::fnd {

// The free-list heap with six pools of small blocks (8 to 256 bytes) in front of it.
// A pool takes chunks from the back of the heap's own free list and hands out their blocks
// without a header, so small requests touch the treap only when a chunk comes or goes.
class OptimizedFreelistHeapBase : public FreelistHeapCommonBase {
public:
    static constexpr uint32_t kPoolCount = 6;
    static constexpr uint32_t kNotPooled = kPoolCount;
    static constexpr uint64_t kDefaultChunkBytes = 4096;
    static constexpr uint64_t kChunkHeaderSize = 48;
    // Pooled blocks are only as aligned as their chunk; stricter requests skip the pools.
    static constexpr uint32_t kMaxPooledAlignment = 16;

    struct SetupInfo {
        void* memory = nullptr;
        uint64_t size = 0;
        uint64_t chunkBytes = kDefaultChunkBytes;
        uint8_t flag = 1;
    };

    // Counters of one pool, for reports and tests.
    struct PoolState {
        uint64_t blockSize;
        uint32_t blocksInUse;
        uint32_t peakBlocksInUse;
        uint32_t requests;
        uint32_t chunkCount;
        uint32_t blocksPerChunk;
    };

    explicit OptimizedFreelistHeapBase(const char* name);
    ~OptimizedFreelistHeapBase() override;

    // Does nothing when the heap is initialised already.
    void Initialize(const SetupInfo& setup);

    // The pool serving (size, alignment), or kNotPooled.
    [[nodiscard]] static uint32_t SizeClassOf(uint64_t size, uint32_t alignment);
    [[nodiscard]] PoolState GetPoolState(uint32_t pool) const;
    // Chunks currently taken from the free list by all pools.
    [[nodiscard]] uint32_t GetPoolChunkCount() const { return poolChunks_; }

    const HeapTypeInfo* GetTypeInfo() const override;
    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override;
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override;
    void Free(void* block) override;
    const char* GetTypeName() const override;
    uint64_t GetBlockSize(const void* block) override;
    void GetInfo(HeapInfo* info) override;
    void GetStatistics(HeapStatistics* statistics) override;
    uint32_t GetAllocatedBlockCount() override;
    uint32_t GetAllocationCount() override;
    bool CheckAllocations(void* context) override;

    static const HeapTypeInfo kTypeInfo;

private:
    struct Chunk;
    struct Pool {
        uint32_t index;
        uint32_t blocksInUse;
        uint32_t peakBlocksInUse;
        uint32_t requests;
        uint32_t chunkCount;
        uint32_t blocksPerChunk;
        uint64_t blockSize;
        ut::OffsetLinkedList<Chunk> partialChunks;
        ut::OffsetLinkedList<Chunk> fullChunks;
    };

    [[nodiscard]] void* PoolAlloc(uint32_t index, uint64_t size, uint32_t alignment);
    [[nodiscard]] Chunk* TakeChunk(Pool& pool, uint32_t alignment);
    void PoolFree(Pool& pool, Chunk* chunk, bool wasFull, void* block);
    // The pool and chunk owning `block`; false when no chunk does.
    bool FindOwner(const void* block, Pool** pool, Chunk** chunk, bool* full);
    void RecomputeChunkRange();

    uint32_t poolChunks_ = 0;
    uint32_t chunkRequests_ = 0;
    // Addresses covered by the chunks, so that freeing a large block skips the chunk walk.
    uintptr_t chunkLow_ = ~uintptr_t{0};
    uintptr_t chunkHigh_ = 0;
    Pool pools_[kPoolCount] = {};
    uint8_t initialized_ = 0;
};

// The pooled free-list heap under one recursive lock: a pool operation, including taking
// a chunk from or giving it back to the free list, runs under the heap's one lock.
template <class MutexType>
using OptimizedFreelistHeapTemplate = LockedHeap<OptimizedFreelistHeapBase, MutexType>;

}  // namespace qel::fnd
