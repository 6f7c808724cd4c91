#include "platform/os/event.h"
#include "platform/os/processor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform::os {
namespace {

// A waiter polls the event for a few microseconds before it sleeps: work handed to a
// waiting thread usually comes at once, and a sleep with its wake-up costs far more.
constexpr int kEventSpinsBeforeSleep = 256;

}  // namespace

// The state is read (and, for an automatic event, consumed) without the lock by waiters
// that find the event set; setting, resetting and sleeping go through the lock, so a
// sleeper never misses a set.
struct EventObject {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<bool> set{false};
    bool manualReset = false;

    bool TryPass() {
        if (manualReset) {
            return set.load(std::memory_order_acquire);
        }
        // An automatic event lets exactly one waiter through per SetEvent.
        return set.load(std::memory_order_relaxed) &&
               set.exchange(false, std::memory_order_acquire);
    }
};

EventHandle CreateEvent(bool manualReset, bool initiallySet) {
    auto* event = new (std::nothrow) EventObject;
    if (event != nullptr) {
        event->manualReset = manualReset;
        event->set.store(initiallySet, std::memory_order_relaxed);
    }
    return event;
}

bool SetEvent(EventHandle event) {
    if (event == nullptr) {
        return false;
    }
    // A manual event that is already set has woken every sleeper when it was set.
    if (event->manualReset && event->set.load(std::memory_order_acquire)) {
        return true;
    }
    std::lock_guard lock(event->mutex);
    event->set.store(true, std::memory_order_release);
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
    event->set.store(false, std::memory_order_release);
    return true;
}

WaitResult WaitForEvent(EventHandle event, uint32_t timeoutMs) {
    if (event == nullptr) {
        return WaitResult::kFailed;
    }
    if (event->TryPass()) {
        return WaitResult::kSignaled;
    }
    if (timeoutMs == 0) {
        // A look only: taking the lock and entering a timed wait that has already expired
        // would cost a system call and contend with the threads that set and reset it.
        return WaitResult::kTimeout;
    }
    for (int spin = 0; spin < kEventSpinsBeforeSleep; ++spin) {
        platform::os::YieldProcessor();
        if (event->TryPass()) {
            return WaitResult::kSignaled;
        }
    }
    std::unique_lock lock(event->mutex);
    auto passed = [event] { return event->TryPass(); };
    if (timeoutMs == kInfinite) {
        event->changed.wait(lock, passed);
    } else if (!event->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), passed)) {
        return WaitResult::kTimeout;
    }
    return WaitResult::kSignaled;
}

void CloseEvent(EventHandle event) { delete event; }

}  // namespace platform::os
