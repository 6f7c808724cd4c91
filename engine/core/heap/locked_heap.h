#pragma once
#include <cstdint>

#include "engine/core/heap/heap_base.h"
#include "engine/core/heap/mutex.h"

namespace qel::fnd {

// The lock-guarded form of a heap kind: every operation that reads or changes the heap's
// state runs under one recursive lock per heap, so one heap may serve several threads.
// `Lock` and `Unlock` let a caller hold the lock across several calls.
template <class Base, class MutexType>
class LockedHeap : public Base {
public:
    using Base::Base;

    [[nodiscard]] void* AllocFront(uint64_t size, uint32_t alignment) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::AllocFront(size, alignment);
    }
    [[nodiscard]] void* AllocBack(uint64_t size, uint32_t alignment) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::AllocBack(size, alignment);
    }
    void Free(void* block) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        Base::Free(block);
    }
    // Some heap kinds keep flag bits in a block's header that a neighbour's free rewrites.
    uint64_t GetBlockSize(const void* block) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::GetBlockSize(block);
    }
    void GetInfo(HeapInfo* info) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        Base::GetInfo(info);
    }
    void GetStatistics(HeapStatistics* statistics) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        Base::GetStatistics(statistics);
    }
    uint32_t GetAllocatedBlockCount() override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::GetAllocatedBlockCount();
    }
    uint32_t GetAllocationCount() override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::GetAllocationCount();
    }
    bool CheckAllocations(void* context) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::CheckAllocations(context);
    }
    bool WalkFreeBlocks(HeapBlockVisitor* visitor) override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::WalkFreeBlocks(visitor);
    }
    uint32_t GetFreeBlockCount() override {
        ScopedHeapLock<MutexType> lock(mutex_);
        return Base::GetFreeBlockCount();
    }
    bool IsThreadSafe() const override { return true; }
    void Lock() override { mutex_.Lock(); }
    void Unlock() override { mutex_.Unlock(); }

protected:
    MutexType& GetMutex() { return mutex_; }

private:
    MutexType mutex_;
};

}  // namespace qel::fnd
