#pragma once
#include <cstdint>

#include "engine/core/message/message_queue.h"
#include "engine/core/object/base_object.h"

namespace qel::fnd {
struct SingletonNode;
}

namespace rk::fnd {

class HandleManager;
class Message;
class MessageAsyncHandler;
class Messenger;

// The process-wide message manager: owns the queue of posted messages, delivered once a
// frame, and the process-wide handle table in which every messenger is registered. It is
// a singleton, made before the first messenger and destroyed after the last.
class MessageManager final : public BaseObject {
public:
    static constexpr uint32_t kQueueCapacity = 100;
    static constexpr uint32_t kHandleTableSlots = 4096;

    // The singleton's create function: the manager, its queue and the process-wide handle
    // table, all from the process-wide default allocator. Null while there is no default
    // allocator yet or when it cannot supply them (nothing is kept then), and while
    // another manager's handle table still exists.
    [[nodiscard]] static MessageManager* Create();
    // The process-wide manager (the singleton's instance), or null.
    [[nodiscard]] static MessageManager* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

    // Also destroys the process-wide handle table, after which no handle resolves.
    ~MessageManager() override;

    // Registration of messengers in the process-wide handle table; they work on the table
    // alone, so a messenger that outlives the manager unregisters safely.
    static void AddMessenger(Messenger* messenger);
    static void RemoveMessenger(Messenger* messenger);

    // Queues a copy of the message; null when the frame's queue is full.
    MessageAsyncHandler* PostMessage(const Message& message);
    // Delivers the queued messages; called once a frame.
    void DispatchMessages();
    // Resolves the message's receiver and lets it process the message; false when the
    // receiver is gone or refused it.
    static bool DeliverMessage(Message& message, void* context);

    [[nodiscard]] const MessageQueue& GetQueue() const { return queue_; }

private:
    MessageManager() = default;

    MessageQueue queue_;
};

// The process-wide handle table of messengers, or null while there is no message manager.
[[nodiscard]] HandleManager* GetGlobalHandleManager();

}  // namespace rk::fnd
