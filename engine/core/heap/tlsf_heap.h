#pragma once
#include <atomic>
#include <cstdint>
#include <new>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/heap_poison.h"
#include "engine/core/heap/locked_heap.h"
#include "engine/core/heap/tlsf_block_cache.h"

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

protected:
    // Called once at the end of a successful `Initialize`.
    virtual void OnInitialized() {}
    // The size of a handed-out block, read without the lock of a lock-guarded variant: a
    // neighbour may rewrite the flag bits of the same word meanwhile, never the size.
    [[nodiscard]] static uint64_t ReadUsedBlockSize(const void* block);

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

// The TLSF heap under one recursive lock, for use from several threads, with a cache of
// freed blocks in front so that threads mostly allocate and free without the lock.
//
// The cache lives in the heap's own memory, in the first block, taken at initialisation
// (a heap too small to spare it has none); the reports leave that block out. A request
// that the cache may serve later asks the heap for its class's size, so a block can be up
// to an eighth larger than asked for (`GetBlockSize` tells). Cached blocks count as used
// until the cache is flushed: every report and walk flushes it first, and so does an
// allocation that would otherwise fail, so caching never makes a request fail. The peak of
// the used bytes includes blocks that sat in the cache at the time.
template <class MutexType>
class TlsfHeapTemplate : public LockedHeap<TlsfHeapBase, MutexType> {
    using Locked = LockedHeap<TlsfHeapBase, MutexType>;
    using HeapLock = ScopedHeapLock<MutexType>;

public:
    using Locked::Locked;
    ~TlsfHeapTemplate() override {
        if (cache_ != nullptr) cache_->~TlsfBlockCache();
    }

    [[nodiscard]] void* Alloc(uint64_t size, uint32_t alignment) {
        return AllocFront(size, alignment);
    }

    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override {
        const uint64_t classSize = TlsfBlockCache::ClassSizeFor(size, alignment);
        if (classSize != 0 && CachesBlocks()) {
            if (void* block = cache_->Take(size)) return block;
            HeapLock lock(this->GetMutex());
            if (void* block = TlsfHeapBase::AllocFront(classSize, TlsfBlockCache::kBlockAlignment)) {
                PoisonHeapMemory(static_cast<char*>(block) + size, classSize - size);
                return block;
            }
            // Counted once already: this request goes on below.
            retriedRequests_.fetch_add(1, std::memory_order_relaxed);
        }
        HeapLock lock(this->GetMutex());
        void* block = TlsfHeapBase::AllocFront(size, alignment);
        if (block == nullptr && CachesBlocks()) {
            cache_->Flush(*this);
            retriedRequests_.fetch_add(1, std::memory_order_relaxed);
            block = TlsfHeapBase::AllocFront(size, alignment);
        }
        return block;
    }
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override {
        return AllocFront(size, alignment);
    }
    void Free(void* block) override {
        if (block == nullptr) return;
        if (CachesBlocks() && cache_->Keep(block, CachedBlockSize(block), ClassBudget())) return;
        HeapLock lock(this->GetMutex());
        TlsfHeapBase::Free(block);
    }

    void GetInfo(HeapInfo* info) override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        TlsfHeapBase::GetInfo(info);
        info->BlockCount -= CacheBlocks();
    }
    void GetStatistics(HeapStatistics* statistics) override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        TlsfHeapBase::GetStatistics(statistics);
        statistics->UsedSize -= cacheUsedBytes_;
        statistics->PeakUsedSize -= cacheUsedBytes_;
        statistics->AllocatedBlockCount -= CacheBlocks();
        statistics->AllocationCount = AllocationCountLocked();
    }
    uint32_t GetAllocatedBlockCount() override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        return TlsfHeapBase::GetAllocatedBlockCount() - CacheBlocks();
    }
    uint32_t GetAllocationCount() override {
        HeapLock lock(this->GetMutex());
        return AllocationCountLocked();
    }
    bool CheckAllocations(void* context) override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        return TlsfHeapBase::CheckAllocations(context);
    }
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        return TlsfHeapBase::WalkFreeBlocks(visitor);
    }
    uint32_t GetFreeBlockCount() override {
        HeapLock lock(this->GetMutex());
        FlushLocked();
        return TlsfHeapBase::GetFreeBlockCount();
    }

    // Hands every cached block back to the heap.
    void FlushCache() {
        HeapLock lock(this->GetMutex());
        FlushLocked();
    }

protected:
    void OnInitialized() override {
        if (this->GetHeapEnd() - this->GetHeapStart() < kMinCachingHeapSize) return;
        HeapLock lock(this->GetMutex());
        HeapStatistics before = {};
        TlsfHeapBase::GetStatistics(&before);
        void* memory = TlsfHeapBase::AllocFront(sizeof(TlsfBlockCache), alignof(TlsfBlockCache));
        if (memory == nullptr) return;
        HeapStatistics after = {};
        TlsfHeapBase::GetStatistics(&after);
        cacheUsedBytes_ = after.UsedSize - before.UsedSize;
        retriedRequests_.fetch_add(1, std::memory_order_relaxed);  // not the caller's request
        cache_ = new (memory) TlsfBlockCache();
    }

private:
    // A heap smaller than this keeps no blocks aside: it has none to spare.
    static constexpr uint64_t kMinCachingHeapSize = uint64_t{1} << 20;
    // The cache may hold this share of the heap per size class and stripe. A thousandth
    // held only a few blocks of the classes of tens of kilobytes, so most of their frees
    // and the allocations after them went through the heap's lock; a share four times
    // that keeps them aside too. Cached blocks never make a request fail: one that finds no
    // room flushes the cache and tries again.
    static constexpr uint32_t kClassBudgetShift = 8;

    [[nodiscard]] bool CachesBlocks() const { return cache_ != nullptr; }
    [[nodiscard]] uint32_t CacheBlocks() const { return cache_ != nullptr ? 1 : 0; }
    [[nodiscard]] uint64_t ClassBudget() const {
        return (this->GetHeapEnd() - this->GetHeapStart()) >> kClassBudgetShift;
    }
    // A used block's size bits never change while it is handed out; only a neighbour's
    // flag bit in the same word does, under the lock, so the word is read atomically.
    [[nodiscard]] uint64_t CachedBlockSize(const void* block) const {
        return TlsfHeapBase::ReadUsedBlockSize(block);
    }
    // The caller holds the lock.
    void FlushLocked() {
        if (CachesBlocks()) cache_->Flush(*this);
    }
    [[nodiscard]] uint32_t AllocationCountLocked() {
        const uint32_t served = cache_ != nullptr ? cache_->ServedRequests() : 0;
        return TlsfHeapBase::GetAllocationCount() + served -
               retriedRequests_.load(std::memory_order_relaxed);
    }

    TlsfBlockCache* cache_ = nullptr;  // in the heap's first block; set at initialisation
    uint64_t cacheUsedBytes_ = 0;      // what that block adds to the used bytes
    std::atomic<uint32_t> retriedRequests_{0};
};

}  // namespace qel::fnd
