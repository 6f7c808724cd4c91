#pragma once
#include <cstdint>
#include <mutex>

#include "engine/core/memory/allocator.h"

namespace rk::fnd {

// The allocator a message queue clones its posted messages with: a block given back is kept
// on a free list of its size class and handed out again, so a frame that posts what earlier
// frames posted takes nothing from the parent allocator. Requests larger than the largest
// class, or more aligned than a block header, go to the parent each time.
//
// A holder may outlive the queue that made it (whoever posted it can keep a reference), so
// the pool lives on after its owner retires it until the last block it lent comes back, and
// then frees itself. Any thread may allocate and free.
class MessageHolderPool final : public qel::fnd::IAllocator {
public:
    static constexpr uint32_t kClassCount = 4;
    static constexpr uint64_t kSmallestClass = 64;
    static constexpr uint64_t kLargestClass = kSmallestClass << (kClassCount - 1);

    // A pool in storage from `parent`, keeping at most `keptPerClass` free blocks of each
    // class; null when the parent cannot supply it.
    [[nodiscard]] static MessageHolderPool* Create(qel::fnd::IAllocator* parent, uint32_t keptPerClass);

    MessageHolderPool(const MessageHolderPool&) = delete;
    MessageHolderPool& operator=(const MessageHolderPool&) = delete;

    [[nodiscard]] void* Alloc(uint64_t size, int32_t alignment) override;
    void Free(void* block) override;

    // The owner lets go: the kept blocks go back to the parent, and the pool frees itself
    // now, or when the last block it lent comes back. The owner must not use it again.
    void Retire();

    [[nodiscard]] uint64_t LentBlocks() const;
    [[nodiscard]] uint64_t KeptBlocks() const;

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    MessageHolderPool(qel::fnd::IAllocator* parent, uint32_t keptPerClass)
        : parent_(parent), keptPerClass_(keptPerClass) {}
    ~MessageHolderPool() override = default;

    // Frees the kept blocks; the lock is held.
    void ReleaseKeptLocked();
    // Gives the pool's own storage back to the parent; nothing may touch it afterwards.
    void Destroy();

    qel::fnd::IAllocator* parent_;
    uint32_t keptPerClass_;
    mutable std::mutex mutex_;
    FreeBlock* kept_[kClassCount]{};
    uint32_t keptCount_[kClassCount]{};
    uint64_t lent_ = 0;
    bool retired_ = false;
};

}  // namespace rk::fnd
