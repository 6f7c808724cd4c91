#pragma once
#include <cstdint>

#include "engine/core/handle/handle.h"
#include "engine/core/object/ref_by_handle_object.h"

namespace rk::fnd {

class Message;
class MessageAsyncHandler;
class MessageManager;

// An engine object that receives messages. It is registered in the process-wide handle
// table for its whole life, from the end of its constructor to the start of its
// destructor, so the process-wide message manager has to exist first. Construction and
// destruction change that table without a lock: messengers live on one thread at a time.
class Messenger : public RefByHandleObject {
public:
    static constexpr uint32_t kAllMessages = 0xFFFFFFFFu;
    // The base class's record: it carries nothing, its address is its identity.
    static const uint8_t ClassRecord;

    explicit Messenger(qel::fnd::IAllocator* allocator = nullptr);
    ~Messenger() override;

    // The address of the static record of the object's class.
    [[nodiscard]] virtual const void* GetClass() const;
    // Hands the message to OnMessage; classes that route messages themselves override it.
    virtual bool DispatchMessage(Message& message);
    // True when the message was handled.
    virtual bool OnMessage(Message& message);
    // The entry of every delivery: the target mask must share a bit with the receive mask
    // and the messenger must accept messages; then the receiver is stamped and the message
    // dispatched.
    virtual bool ProcessMessage(Message& message);
    [[nodiscard]] virtual bool IsAcceptingMessages() const;

    // Queued send: stamps the sender, checks that the receiver resolves now and posts the
    // message to the next delivery. Null when the receiver does not resolve or the queue
    // is full.
    MessageAsyncHandler* SendMessage(const Handle& receiver, Message& message);
    // Immediate send: stamps the sender and has the receiver process the message now.
    bool SendMessageImm(const Handle& receiver, Message& message);

    [[nodiscard]] uint32_t GetReceiveMask() const { return receiveMask_; }
    void SetReceiveMask(uint32_t mask) { receiveMask_ = mask; }
    [[nodiscard]] MessageManager* GetMessageManager() const { return messageManager_; }

private:
    MessageManager* messageManager_;
    uint32_t receiveMask_ = kAllMessages;
};

}  // namespace rk::fnd
