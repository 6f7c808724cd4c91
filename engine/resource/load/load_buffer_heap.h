#pragma once
#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/core/heap/freelist_heap.h"
#include "engine/core/heap/mutex.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/object/referenced_object.h"
#include "engine/resource/load/load_callback_list.h"

namespace rk::fnd {

// The read buffers of the loader: one pre-allocated block handed out in pieces of at least
// one chunk, so that reads never touch the general heaps and only a few large buffers are in
// flight at once. A reader that finds it full registers a waiter and sleeps; every free
// wakes the waiters.
class LoadBufferHeap final : public ReferencedObject, public qel::fnd::IAllocator {
public:
    using WaiterFunction = void (*)(void* argument);

    static constexpr const char* kHeapName = "LoadBuff2";
    static constexpr uint64_t kBlockAlignment = 64;
    static constexpr uint64_t kPerChunkOverhead = 64;

    explicit LoadBufferHeap(qel::fnd::IAllocator* allocator);
    ~LoadBufferHeap() override;

    // Takes the heap's block from `allocator` (null: the process-wide default allocator). With
    // a chunk size the block has room for the heap's bookkeeping of every chunk beside the
    // size asked for. False when the block cannot be had (the heap then hands out nothing).
    bool Setup(uint64_t size, uint64_t chunkSize, qel::fnd::IAllocator* allocator);

    // A block of max(size, chunk size) bytes from the front, aligned to |alignment|.
    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    // Frees the block and wakes every waiter.
    void Free(void* block) override;

    bool AddWaiter(void* argument, WaiterFunction function);
    void RemoveWaiter(void* argument, WaiterFunction function);
    // Changes with every free: a worker reads it before registering as a waiter and sleeps
    // only when no free happened meanwhile.
    [[nodiscard]] uint32_t GetReleaseCounter() const { return releaseCounter_.load(std::memory_order_acquire); }

    [[nodiscard]] uint64_t GetChunkSize() const { return chunkSize_; }
    [[nodiscard]] bool IsSetUp() const { return block_ != nullptr; }
    [[nodiscard]] qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex>& GetHeap() { return *heap_; }

private:
    void LockWaiters();
    void UnlockWaiters();

    LoadCallbackList<WaiterFunction> waiters_;
    qel::fnd::IAllocator* backingAllocator_ = nullptr;
    uint64_t chunkSize_ = 0;
    // Destroyed before its block goes back, so that the heap lets go of the memory first.
    std::optional<qel::fnd::FreelistHeapTemplate<qel::fnd::Mutex>> heap_;
    std::atomic<uint32_t> waiterLock_{0};
    std::atomic<uint32_t> releaseCounter_{0};
    void* block_ = nullptr;
};

}  // namespace rk::fnd
