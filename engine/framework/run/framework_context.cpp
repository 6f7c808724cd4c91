#include "engine/framework/run/framework_context.h"

#include "engine/framework/window/event_dispatcher.h"
#include "engine/framework/window/window.h"

namespace rk::fw {
namespace {

template <class T>
void RemoveKeepingOrder(qel::ut::Array<T*>& list, T* item) {
    for (uint64_t i = 0; i < list.Count(); ++i) {
        if (list[i] == item) {
            list.RemoveAt(i);
            return;
        }
    }
}

template <class T>
void Replace(T*& slot, T* object) {
    if (object != nullptr) {
        object->AddRef();
    }
    if (slot != nullptr) {
        slot->Release();
    }
    slot = object;
}

}  // namespace

FrameworkContext::FrameworkContext(qel::fnd::IAllocator* allocator, FrameworkSetupInfo* setupInfo)
    : setup(setupInfo),
      startupListeners(startupRoom_, 0, kStartupListenerRoom, allocator),
      frameListeners(frameRoom_, 0, kFrameListenerRoom, allocator),
      notificationListeners(notificationRoom_, 0, kNotificationListenerRoom, allocator),
      allocator_(allocator) {}

FrameworkContext::~FrameworkContext() {
    SetEventDispatcher(nullptr);
    SetWindow(nullptr);
}

bool FrameworkContext::AddStartupListener(FrameworkStartupListener* listener) {
    return listener != nullptr && startupListeners.PushBack(listener);
}

void FrameworkContext::RemoveStartupListener(FrameworkStartupListener* listener) {
    RemoveKeepingOrder(startupListeners, listener);
}

bool FrameworkContext::AddNotificationListener(FrameworkNotificationListener* listener) {
    return listener != nullptr && notificationListeners.PushBack(listener);
}

void FrameworkContext::RemoveNotificationListener(FrameworkNotificationListener* listener) {
    RemoveKeepingOrder(notificationListeners, listener);
}

void FrameworkContext::SetWindow(Window* window) { Replace(window_, window); }

void FrameworkContext::SetEventDispatcher(EventDispatcher* dispatcher) {
    Replace(eventDispatcher_, dispatcher);
}

}  // namespace rk::fw
