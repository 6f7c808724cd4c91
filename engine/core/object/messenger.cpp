#include "engine/core/object/messenger.h"

#include "engine/core/handle/handle_manager.h"
#include "engine/core/message/message.h"
#include "engine/core/message/message_manager.h"

namespace rk::fnd {

const uint8_t Messenger::ClassRecord = 0;

Messenger::Messenger(qel::fnd::IAllocator* allocator)
    : RefByHandleObject(allocator), messageManager_(MessageManager::GetInstance()) {
    MessageManager::AddMessenger(this);
}

Messenger::~Messenger() {
    MessageManager::RemoveMessenger(this);
    messageManager_ = nullptr;
}

const void* Messenger::GetClass() const { return &ClassRecord; }

bool Messenger::DispatchMessage(Message& message) { return OnMessage(message); }

bool Messenger::OnMessage(Message& /*message*/) { return false; }

bool Messenger::ProcessMessage(Message& message) {
    if ((message.GetTargetMask() & receiveMask_) == 0) {
        return false;
    }
    if (!IsAcceptingMessages()) {
        return false;
    }
    message.SetReceiver(Handle::FromObject(this));
    return DispatchMessage(message);
}

bool Messenger::IsAcceptingMessages() const { return true; }

MessageAsyncHandler* Messenger::SendMessage(const Handle& receiver, Message& message) {
    message.SetSender(Handle::FromObject(this));
    // Checked before the manager is touched: without a handle table there is no manager.
    if (receiver.Resolve(GetGlobalHandleManager()) == nullptr || messageManager_ == nullptr) {
        return nullptr;
    }
    message.SetReceiver(receiver);
    return messageManager_->PostMessage(message);
}

bool Messenger::SendMessageImm(const Handle& receiver, Message& message) {
    message.SetSender(Handle::FromObject(this));
    RefByHandleObject* target = receiver.Resolve(GetGlobalHandleManager());
    if (target == nullptr) {
        return false;
    }
    return static_cast<Messenger*>(target)->ProcessMessage(message);
}

}  // namespace rk::fnd
