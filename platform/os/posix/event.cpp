#include "platform/os/event.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform::os {

struct EventObject {
    std::mutex mutex;
    std::condition_variable changed;
    bool set = false;
    bool manualReset = false;
};

EventHandle CreateEvent(bool manualReset, bool initiallySet) {
    auto* event = new (std::nothrow) EventObject;
    if (event != nullptr) {
        event->manualReset = manualReset;
        event->set = initiallySet;
    }
    return event;
}

bool SetEvent(EventHandle event) {
    if (event == nullptr) {
        return false;
    }
    std::lock_guard lock(event->mutex);
    event->set = true;
    if (event->manualReset) {
        event->changed.notify_all();
    } else {
        event->changed.notify_one();
    }
    return true;
}

bool ResetEvent(EventHandle event) {
    if (event == nullptr) {
        return false;
    }
    std::lock_guard lock(event->mutex);
    event->set = false;
    return true;
}

WaitResult WaitForEvent(EventHandle event, uint32_t timeoutMs) {
    if (event == nullptr) {
        return WaitResult::kFailed;
    }
    std::unique_lock lock(event->mutex);
    auto isSet = [event] { return event->set; };
    if (timeoutMs == kInfinite) {
        event->changed.wait(lock, isSet);
    } else if (!event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), isSet)) {
        return WaitResult::kTimeout;
    }
    // An automatic event lets exactly one waiter through per SetEvent.
    if (!event->manualReset) {
        event->set = false;
    }
    return WaitResult::kSignaled;
}

void CloseEvent(EventHandle event) { delete event; }

}  // namespace platform::os
