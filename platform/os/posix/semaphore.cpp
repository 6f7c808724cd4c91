#include "platform/os/semaphore.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace platform::os {

struct SemaphoreObject {
    std::mutex mutex;
    std::condition_variable changed;
    int32_t count = 0;
    int32_t maximum = 0;
};

SemaphoreHandle CreateSemaphore(int32_t initialCount, int32_t maximumCount) {
    if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        return nullptr;
    }
    auto* semaphore = new (std::nothrow) SemaphoreObject;
    if (semaphore != nullptr) {
        semaphore->count = initialCount;
        semaphore->maximum = maximumCount;
    }
    return semaphore;
}

bool ReleaseSemaphore(SemaphoreHandle semaphore, int32_t count, int32_t* previousCount) {
    if (semaphore == nullptr || count <= 0) {
        return false;
    }
    std::lock_guard lock(semaphore->mutex);
    if (previousCount != nullptr) {
        *previousCount = semaphore->count;
    }
    if (count > semaphore->maximum - semaphore->count) {
        return false;
    }
    semaphore->count += count;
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
    std::unique_lock lock(semaphore->mutex);
    auto available = [semaphore] { return semaphore->count > 0; };
    if (timeoutMs == kInfinite) {
        semaphore->changed.wait(lock, available);
    } else if (!semaphore->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                            available)) {
        return WaitResult::kTimeout;
    }
    --semaphore->count;
    return WaitResult::kSignaled;
}

void CloseSemaphore(SemaphoreHandle semaphore) { delete semaphore; }

}  // namespace platform::os
