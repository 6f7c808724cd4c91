#include "engine/core/message/message_queue.h"

#include <algorithm>
#include <limits>

#include "engine/core/memory/allocator.h"
#include "engine/core/message/message.h"
#include "engine/core/message/message_holder_pool.h"

namespace rk::fnd {

MessageQueue::~MessageQueue() { Clear(); }

bool MessageQueue::Initialize(qel::fnd::IAllocator* allocator, uint64_t capacity) {
    Clear();
    allocator_ = allocator;
    if (allocator == nullptr || capacity > std::numeric_limits<uint32_t>::max() ||
        capacity > std::numeric_limits<uint64_t>::max() / sizeof(MessageAsyncHandler*)) {
        return false;
    }
    for (Buffer& b : buffers_) {
        b.allocator = allocator;
        b.count.store(0, std::memory_order_relaxed);
        b.slots = static_cast<MessageAsyncHandler**>(
            allocator->Alloc(capacity * sizeof(MessageAsyncHandler*), 8));
        b.capacity = b.slots != nullptr ? static_cast<uint32_t>(capacity) : 0;
    }
    if (buffers_[0].slots == nullptr || buffers_[1].slots == nullptr) {
        Clear();
        return false;
    }
    const uint64_t kept = std::min<uint64_t>(capacity * kKeptCopiesPerSlot, std::numeric_limits<uint32_t>::max());
    pool_ = MessageHolderPool::Create(allocator, static_cast<uint32_t>(kept));
    if (pool_ == nullptr) {
        Clear();
        return false;
    }
    return true;
}

MessageAsyncHandler* MessageQueue::Push(const Message& message) {
    Buffer& b = buffers_[active_];
    const uint32_t slot = b.count.fetch_add(1, std::memory_order_acq_rel);
    if (slot >= b.capacity) {
        // Dropped. Taking the increment back keeps a burst of drops from wrapping the
        // count around into slots that are in use.
        b.count.fetch_sub(1, std::memory_order_acq_rel);
        return nullptr;
    }
    MessageAsyncHandler* holder = message.Clone(pool_);
    if (holder != nullptr && holder->IsCounted()) {
        holder->AddRef();
    }
    // The slot is taken either way; a holder that could not be made leaves it empty.
    b.slots[slot] = holder;
    return holder;
}

void MessageQueue::Flush(DeliverFunction deliver, void* context) {
    if (flushing_) {
        return;
    }
    Buffer& b = buffers_[active_];
    const uint32_t count = b.count.load(std::memory_order_acquire);
    if (count == 0) {
        return;
    }
    active_ ^= 1;
    flushing_ = true;
    const uint32_t n = std::min(count, b.capacity);
    for (uint32_t i = 0; i < n; ++i) {
        MessageAsyncHandler* holder = b.slots[i];
        if (holder == nullptr) {
            continue;
        }
        holder->SetState(MessageAsyncHandler::State::kDelivering);
        const bool handled = deliver(*holder->GetMessage(), context);
        holder->SetState(handled ? MessageAsyncHandler::State::kHandled
                                 : MessageAsyncHandler::State::kNotHandled);
        holder->Release();
    }
    b.count.store(0, std::memory_order_release);
    flushing_ = false;
}

void MessageQueue::Clear() {
    Buffer& b = buffers_[active_];
    const uint32_t n = std::min(b.count.load(std::memory_order_acquire), b.capacity);
    for (uint32_t i = 0; i < n; ++i) {
        if (b.slots[i] != nullptr) {
            b.slots[i]->Release();
        }
    }
    b.count.store(0, std::memory_order_release);
    for (int32_t i = 1; i >= 0; --i) {
        Buffer& buffer = buffers_[i];
        if (buffer.slots != nullptr) {
            buffer.allocator->Free(buffer.slots);
            buffer.slots = nullptr;
        }
        buffer.capacity = 0;
    }
    if (pool_ != nullptr) {
        pool_->Retire();
        pool_ = nullptr;
    }
}

uint32_t MessageQueue::PendingCount() const {
    const Buffer& b = buffers_[active_];
    return std::min(b.count.load(std::memory_order_acquire), b.capacity);
}

}  // namespace rk::fnd
