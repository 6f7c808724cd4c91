#include "platform/os/semaphore.h"
#include "platform/os/processor.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform::os {
namespace {

// A waiter polls the count for a few microseconds before it sleeps: a worker that just
// finished its job often gets the next one within that time, and a sleep with its
// wake-up costs far more.
constexpr int kSpinsBeforeSleep = 256;

}  // namespace

// The count is taken without the lock (compare and swap) by waiters that find it above 0;
// releases and sleeping waiters go through the lock, so a sleeper never misses a release.
struct SemaphoreObject {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<int32_t> count{0};
    int32_t maximum = 0;

    bool TryTake() {
        int32_t current = count.load(std::memory_order_relaxed);
        while (current > 0) {
            if (count.compare_exchange_weak(current, current - 1, std::memory_order_acquire,
                                            std::memory_order_relaxed)) {
                return true;
            }
        }
        return false;
    }
};

SemaphoreHandle CreateSemaphore(int32_t initialCount, int32_t maximumCount) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        return nullptr;
    }
    auto* semaphore = new (std::nothrow) SemaphoreObject;
    if (semaphore != nullptr) {
        semaphore->count.store(initialCount, std::memory_order_relaxed);
        semaphore->maximum = maximumCount;
    }
    return semaphore;
}

bool ReleaseSemaphore(SemaphoreHandle semaphore, int32_t count, int32_t* previousCount) {
    if (semaphore == nullptr || count <= 0) {
        return false;
    }
    std::lock_guard lock(semaphore->mutex);
    // Only waiters change the count outside the lock, and they only lower it.
    int32_t current = semaphore->count.load(std::memory_order_relaxed);
    for (;;) {
        if (count > semaphore->maximum - current) {
            if (previousCount != nullptr) {
                *previousCount = current;
            }
            return false;
        }
        if (semaphore->count.compare_exchange_weak(current, current + count,
                                                   std::memory_order_release,
                                                   std::memory_order_relaxed)) {
            break;
        }
    }
    if (previousCount != nullptr) {
        *previousCount = current;
    }
    if (count == 1) {
        semaphore->changed.notify_one();
    } else {
        semaphore->changed.notify_all();
    }
    return true;
}

WaitResult WaitForSemaphore(SemaphoreHandle semaphore, uint32_t timeoutMs) {
    if (semaphore == nullptr) {
        return WaitResult::kFailed;
    }
    if (semaphore->TryTake()) {
        return WaitResult::kSignaled;
    }
    if (timeoutMs != 0) {
        for (int spin = 0; spin < kSpinsBeforeSleep; ++spin) {
            platform::os::YieldProcessor();
            if (semaphore->count.load(std::memory_order_relaxed) > 0 && semaphore->TryTake()) {
                return WaitResult::kSignaled;
            }
        }
    }
    std::unique_lock lock(semaphore->mutex);
    auto taken = [semaphore] { return semaphore->TryTake(); };
    if (timeoutMs == kInfinite) {
        semaphore->changed.wait(lock, taken);
    } else if (!semaphore->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), taken)) {
        return WaitResult::kTimeout;
    }
    return WaitResult::kSignaled;
}

void CloseSemaphore(SemaphoreHandle semaphore) { delete semaphore; }

}  // namespace platform::os
