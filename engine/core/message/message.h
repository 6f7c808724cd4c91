#pragma once
#include <algorithm>
#include <cstdint>

#include "engine/core/handle/handle.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class MessageAsyncHandler;

// A small value object sent between messengers: a kind id, the handles of sender and
// receiver (stamped by the send operations) and a target mask that has to share a bit
// with the receiver's receive mask. Usually built on the stack by the sender; posting
// copies it into a reference-counted holder.
//
// Every derived message overrides Clone so that the queued copy holds all its fields:
//   MessageAsyncHandler* Clone(qel::fnd::IAllocator* a) const override {
//       return CloneMessage(*this, a);
//   }
class Message {
public:
    static constexpr uint32_t kAllTargets = 0xFFFFFFFFu;

    explicit Message(uint32_t id) : id_(id) {}
    Message(const Message&) = default;
    Message& operator=(const Message&) = default;
    virtual ~Message() = default;

    // The queued copy in a new holder from `allocator`, with reference count 0; null when
    // the allocator cannot supply it.
    [[nodiscard]] virtual MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const;

    [[nodiscard]] uint32_t GetId() const { return id_; }
    [[nodiscard]] Handle GetSender() const { return sender_; }
    void SetSender(Handle sender) { sender_ = sender; }
    [[nodiscard]] Handle GetReceiver() const { return receiver_; }
    void SetReceiver(Handle receiver) { receiver_ = receiver; }
    [[nodiscard]] uint8_t GetFlag() const { return flag_; }
    void SetFlag(uint8_t flag) { flag_ = flag; }
    [[nodiscard]] uint32_t GetTargetMask() const { return targetMask_; }
    void SetTargetMask(uint32_t mask) { targetMask_ = mask; }

private:
    uint32_t id_;
    Handle sender_;
    Handle receiver_;
    uint8_t flag_ = 0;
    uint32_t targetMask_ = kAllTargets;
};

// The holder of a posted message's copy.
class MessageAsyncHandler : public ReferencedObject {
public:
    enum class State : uint8_t {
        kQueued = 0,
        kDelivering = 1,
        kHandled = 2,     // delivered and the receiver returned true
        kNotHandled = 3,  // delivered and refused, or the receiver was gone
    };

    [[nodiscard]] Message* GetMessage() const { return message_; }
    [[nodiscard]] State GetState() const { return state_; }
    void SetState(State state) { state_ = state; }

protected:
    explicit MessageAsyncHandler(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}
    void SetMessage(Message* message) { message_ = message; }

private:
    Message* message_ = nullptr;
    State state_ = State::kQueued;
};

// A holder with the copy of a message of class T inside it.
template <class T>
class MessageAsyncHandlerInplace final : public MessageAsyncHandler {
public:
    MessageAsyncHandlerInplace(qel::fnd::IAllocator* allocator, const T& message)
        : MessageAsyncHandler(allocator), copy_(message) {
        SetMessage(&copy_);
    }

private:
    T copy_;
};

// The clone every message class uses: one allocation holding the holder and the copy.
template <class T>
[[nodiscard]] MessageAsyncHandler* CloneMessage(const T& message,
                                                qel::fnd::IAllocator* allocator) {
    using Holder = MessageAsyncHandlerInplace<T>;
    if (allocator == nullptr) {
        return nullptr;
    }
    constexpr int32_t kAlignment = static_cast<int32_t>(std::max<size_t>(8, alignof(Holder)));
    void* storage = allocator->Alloc(sizeof(Holder), kAlignment);
    if (storage == nullptr) {
        return nullptr;
    }
    return new (storage) Holder(allocator, message);
}

}  // namespace rk::fnd
