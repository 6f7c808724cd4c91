#pragma once
#include "platform/os/critical_section.h"

namespace qel::fnd {

// The lock of the lock-guarded heaps: a critical section that the thread holding it may
// enter again, so a locked operation may call another locked operation of the same heap.
class Mutex {
public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;

    void Lock() { section_.Enter(); }
    void Unlock() { section_.Leave(); }

private:
    platform::os::CriticalSection section_;
};

// Holds a heap's lock for one scope.
template <class MutexType>
class ScopedHeapLock {
public:
    explicit ScopedHeapLock(MutexType& mutex) : mutex_(mutex) { mutex_.Lock(); }
    ~ScopedHeapLock() { mutex_.Unlock(); }
    ScopedHeapLock(const ScopedHeapLock&) = delete;
    ScopedHeapLock& operator=(const ScopedHeapLock&) = delete;

private:
    MutexType& mutex_;
};

}  // namespace qel::fnd
