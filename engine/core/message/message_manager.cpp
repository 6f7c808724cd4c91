#include "engine/core/message/message_manager.h"

#include "engine/core/handle/handle_manager.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/message/message.h"
#include "engine/core/object/messenger.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"

namespace rk::fnd {
namespace {

HandleManager* gHandleManager = nullptr;

void* CreateInstance() { return MessageManager::Create(); }

qel::fnd::SingletonNode gNode{&CreateInstance, &qel::fnd::DestroySingletonInstance<MessageManager>,
                              nullptr, nullptr,
                              qel::fnd::ToOrder(qel::fnd::SingletonOrder::kMessageManager)};
qel::fnd::SingletonRegistrar gRegistrar(gNode);

}  // namespace

HandleManager* GetGlobalHandleManager() { return gHandleManager; }

MessageManager* MessageManager::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr || gHandleManager != nullptr) {
        return nullptr;
    }
    void* storage = allocator->Alloc(sizeof(MessageManager), 8);
    if (storage == nullptr) {
        return nullptr;
    }
    auto* manager = new (storage, allocator, uint32_t{sizeof(MessageManager)}) MessageManager();
    HandleManager* table = nullptr;
    if (manager->queue_.Initialize(allocator, kQueueCapacity)) {
        table = HandleManager::Create(allocator, kHandleTableSlots);
    }
    if (table == nullptr) {
        manager->DeleteObject(kDeleteFree);
        return nullptr;
    }
    gHandleManager = table;
    return manager;
}

MessageManager* MessageManager::GetInstance() { return static_cast<MessageManager*>(gNode.instance); }

qel::fnd::SingletonNode& MessageManager::GetSingletonNode() { return gNode; }

MessageManager::~MessageManager() {
    if (gHandleManager != nullptr) {
        gHandleManager->DeleteObject(kDeleteFree);
        gHandleManager = nullptr;
    }
    queue_.Clear();
}

void MessageManager::AddMessenger(Messenger* messenger) {
    if (gHandleManager != nullptr) {
        // A full table leaves the messenger without a handle: it cannot be reached.
        (void)gHandleManager->Add(messenger);
    }
}

void MessageManager::RemoveMessenger(Messenger* messenger) {
    if (gHandleManager != nullptr) {
        gHandleManager->Remove(messenger);
    }
}

MessageAsyncHandler* MessageManager::PostMessage(const Message& message) {
    return queue_.Push(message);
}

void MessageManager::DispatchMessages() { queue_.Flush(&MessageManager::DeliverMessage, nullptr); }

bool MessageManager::DeliverMessage(Message& message, void* /*context*/) {
    // The process-wide table holds messengers only.
    RefByHandleObject* receiver = message.GetReceiver().Resolve(gHandleManager);
    if (receiver == nullptr) {
        return false;
    }
    return static_cast<Messenger*>(receiver)->ProcessMessage(message);
}

}  // namespace rk::fnd
