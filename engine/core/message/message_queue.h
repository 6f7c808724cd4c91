#pragma once
#include <atomic>
#include <cstdint>

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class Message;
class MessageAsyncHandler;
class MessageHolderPool;

// Double-buffered queue of posted messages. Pushes go to the active buffer; a flush
// switches the active buffer first, so that messages posted while it delivers (by the
// receivers themselves) wait for the next flush instead of growing the list being walked.
// The slot arrays are allocated once and never grow: a push beyond the capacity is
// dropped. The copies come from a pool that keeps the blocks of delivered messages for the
// next posts, so a steady frame takes nothing from the allocator.
class MessageQueue {
public:
    // Delivers one message; true when the receiver handled it.
    using DeliverFunction = bool (*)(Message& message, void* context);

    MessageQueue() = default;
    ~MessageQueue();
    MessageQueue(const MessageQueue&) = delete;
    MessageQueue& operator=(const MessageQueue&) = delete;

    // Gives both buffers `capacity` slots from `allocator`, which also backs the pool of
    // the queued copies. False when the allocator cannot supply them (the queue then drops
    // every push).
    bool Initialize(qel::fnd::IAllocator* allocator, uint64_t capacity);

    // Copies the message into a new holder in the next free slot; the queue keeps one
    // reference until delivery. Null when the buffer is full or the copy cannot be made.
    // May run on several threads at once, but not during Flush or Clear.
    MessageAsyncHandler* Push(const Message& message);

    // Delivers the active buffer's messages in posting order and releases their holders.
    // An empty queue is left as it is. A flush started from inside a delivery does
    // nothing: the outer one is still walking its buffer.
    void Flush(DeliverFunction deliver, void* context);

    // Releases the queued holders and frees both slot arrays and the kept copies' blocks
    // (a holder someone still holds is freed when its last reference goes).
    void Clear();

    // Messages waiting in the active buffer.
    [[nodiscard]] uint32_t PendingCount() const;
    [[nodiscard]] uint32_t Capacity() const { return buffers_[0].capacity; }

private:
    struct Buffer {
        qel::fnd::IAllocator* allocator = nullptr;
        MessageAsyncHandler** slots = nullptr;
        std::atomic<uint32_t> count{0};
        uint32_t capacity = 0;
    };

    // Both buffers' worth of copies are kept for reuse.
    static constexpr uint32_t kKeptCopiesPerSlot = 2;

    qel::fnd::IAllocator* allocator_ = nullptr;
    MessageHolderPool* pool_ = nullptr;
    Buffer buffers_[2];
    int32_t active_ = 0;
    bool flushing_ = false;
};

}  // namespace rk::fnd
