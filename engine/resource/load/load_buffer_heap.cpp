#include "engine/resource/load/load_buffer_heap.h"

#include <algorithm>
#include <thread>

#include "engine/core/memory/global_allocator.h"

namespace rk::fnd {

LoadBufferHeap::LoadBufferHeap(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), waiters_(allocator != nullptr ? allocator : GetGlobalAllocator()) {
    heap_.emplace(kHeapName);
}

LoadBufferHeap::~LoadBufferHeap() {
    LockWaiters();
    waiters_.Clear();
    UnlockWaiters();
    heap_.reset();
    if (block_ != nullptr && backingAllocator_ != nullptr) {
        backingAllocator_->Free(block_);
    }
    block_ = nullptr;
}

bool LoadBufferHeap::Setup(uint64_t size, uint64_t chunkSize, qel::fnd::IAllocator* allocator) {
    if (block_ != nullptr) {
        return true;
    }
    backingAllocator_ = allocator != nullptr ? allocator : GetGlobalAllocator();
    chunkSize_ = chunkSize;
    if (backingAllocator_ == nullptr || size == 0) {
        return false;
    }
    // Room for the free-list heap's bookkeeping of every chunk-sized block beside the size
    // asked for, so that size / chunk blocks really fit.
    const uint64_t blockSize =
        chunkSize != 0 ? size + kPerChunkOverhead + (size / chunkSize) * kPerChunkOverhead : size;
    block_ = backingAllocator_->Alloc(blockSize, static_cast<int32_t>(kBlockAlignment));
    if (block_ == nullptr) {
        return false;
    }
    heap_->Initialize(block_, blockSize);
    return true;
}

void* LoadBufferHeap::Alloc(uint64_t size, int32_t alignment) {
    if (!heap_->IsInitialized()) {
        return nullptr;
    }
    const uint32_t magnitude = alignment < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(alignment))
                                             : static_cast<uint32_t>(alignment);
    return heap_->AllocFront(std::max(size, chunkSize_), magnitude);
}

void LoadBufferHeap::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    releaseCounter_.fetch_add(1, std::memory_order_acq_rel);
    heap_->Free(block);
    LockWaiters();
    waiters_.ForEach([](const auto& record) { record.function(record.target); });
    UnlockWaiters();
}

bool LoadBufferHeap::AddWaiter(void* argument, WaiterFunction function) {
    LockWaiters();
    const bool added = waiters_.AddFront(argument, function);
    UnlockWaiters();
    return added;
}

void LoadBufferHeap::RemoveWaiter(void* argument, WaiterFunction function) {
    LockWaiters();
    (void)waiters_.Remove(argument, function);
    UnlockWaiters();
}

void LoadBufferHeap::LockWaiters() {
    uint32_t expected = 0;
    while (!waiterLock_.compare_exchange_weak(expected, 1, std::memory_order_acquire)) {
        expected = 0;
        std::this_thread::yield();
    }
}

void LoadBufferHeap::UnlockWaiters() { waiterLock_.store(0, std::memory_order_release); }

}  // namespace rk::fnd
