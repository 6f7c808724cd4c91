#include "platform/os/thread.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/os/processor.h"

#if defined(__SANITIZE_ADDRESS__)
#define PLATFORM_OS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PLATFORM_OS_ASAN 1
#endif
#endif

namespace platform::os {

enum class Gate : uint8_t { kHeld, kOpen, kCancelled };

struct ThreadObject {
    std::mutex mutex;
    std::condition_variable changed;
    pthread_t pthread{};
    ThreadProc proc = nullptr;
    void* argument = nullptr;
    Gate gate = Gate::kHeld;
    bool idKnown = false;
    bool finished = false;
    uint32_t id = 0;
    uint32_t exitCode = kStillActive;
    int32_t priority = kThreadPriorityNormal;
    std::string name;
    // A name given while the thread is held at its gate: the thread gives it to the system
    // itself as it passes, which takes one call instead of writing it through the file system.
    bool namePending = false;
    // One reference for the handle, one for the running thread; the last one frees.
    std::atomic<int32_t> references{2};
};

namespace {

#if defined(PLATFORM_OS_ASAN)
// AddressSanitizer pads every stack variable with guard bytes; stacks sized for the plain
// build would overflow under it.
constexpr uint64_t kStackScale = 4;
#else
constexpr uint64_t kStackScale = 1;
#endif

void DropReference(ThreadObject* thread) {
    if (thread->references.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete thread;
    }
}

int NiceOffsetFor(int32_t priority) {
    if (priority <= kThreadPriorityIdle) return 19;
    if (priority <= kThreadPriorityLowest) return 4;
    if (priority == kThreadPriorityBelowNormal) return 2;
    if (priority == kThreadPriorityNormal) return 0;
    if (priority == kThreadPriorityAboveNormal) return -2;
    if (priority < kThreadPriorityTimeCritical) return -4;
    return -10;
}

int BaseNice() {
    static const int base = [] {
        errno = 0;
        const int value = getpriority(PRIO_PROCESS, 0);
        return errno == 0 ? value : 0;
    }();
    return base;
}

// Applies the priority to a thread whose id is known. Raising a thread above the process's
// own level is refused without privilege; the thread then stays where it is.
void ApplyPriority(uint32_t id, int32_t priority) {
    const int target = std::clamp(BaseNice() + NiceOffsetFor(priority), -20, 19);
    setpriority(PRIO_PROCESS, static_cast<id_t>(id), target);
}

// The system keeps only the first 15 bytes of a thread's name.
void GiveNameToSystem(pthread_t thread, const std::string& name) {
    char shortName[16] = {};
    std::strncpy(shortName, name.c_str(), sizeof(shortName) - 1);
    pthread_setname_np(thread, shortName);
}

void* StartRoutine(void* parameter) {
    auto* thread = static_cast<ThreadObject*>(parameter);
    Gate gate;
    int32_t priority;
    {
        std::unique_lock lock(thread->mutex);
        thread->id = static_cast<uint32_t>(gettid());
        thread->idKnown = true;
        thread->changed.notify_all();
        thread->changed.wait(lock, [thread] { return thread->gate != Gate::kHeld; });
        gate = thread->gate;
        priority = thread->priority;
        // Under the lock, so that a name given after the gate opened is never overwritten.
        if (gate == Gate::kOpen && thread->namePending) {
            GiveNameToSystem(pthread_self(), thread->name);
            thread->namePending = false;
        }
    }
    uint32_t exitCode = 0;
    if (gate == Gate::kOpen) {
        if (priority != kThreadPriorityNormal) {
            ApplyPriority(thread->id, priority);
        }
        if (thread->proc != nullptr) {
            exitCode = thread->proc(thread->argument);
        }
    }
    {
        std::lock_guard lock(thread->mutex);
        thread->exitCode = exitCode;
        thread->finished = true;
        thread->changed.notify_all();
    }
    DropReference(thread);
    return nullptr;
}

uint64_t StackSizeFor(uint64_t requested) {
    if (requested == 0) {
        return 0;
    }
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    uint64_t size = std::max<uint64_t>(requested * kStackScale, PTHREAD_STACK_MIN);
    return (size + page - 1) / page * page;
}

cpu_set_t ToCpuSet(uint64_t mask) {
    cpu_set_t set;
    CPU_ZERO(&set);
    for (uint32_t cpu = 0; cpu < 64; ++cpu) {
        if ((mask >> cpu) & 1u) {
            CPU_SET(cpu, &set);
        }
    }
    return set;
}

}  // namespace

ThreadHandle BeginCreateThread(uint64_t stackSize, ThreadProc proc, void* argument, bool suspended) {
    auto* thread = new (std::nothrow) ThreadObject;
    if (thread == nullptr) {
        return nullptr;
    }
    thread->proc = proc;
    thread->argument = argument;
    thread->gate = suspended ? Gate::kHeld : Gate::kOpen;

    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const uint64_t stack = StackSizeFor(stackSize);
    if (stack != 0 && pthread_attr_setstacksize(&attributes, stack) != 0) {
        pthread_attr_destroy(&attributes);
        delete thread;
        return nullptr;
    }
    const int created = pthread_create(&thread->pthread, &attributes, StartRoutine, thread);
    pthread_attr_destroy(&attributes);
    if (created != 0) {
        delete thread;
        return nullptr;
    }
    return thread;
}

uint32_t WaitForThreadStart(ThreadHandle thread) {
    if (thread == nullptr) {
        return 0;
    }
    // The id is known only once the thread runs.
    std::unique_lock lock(thread->mutex);
    thread->changed.wait(lock, [thread] { return thread->idKnown; });
    return thread->id;
}

ThreadHandle CreateThread(uint64_t stackSize, ThreadProc proc, void* argument, bool suspended,
                          uint32_t* threadId) {
    ThreadHandle thread = BeginCreateThread(stackSize, proc, argument, suspended);
    if (thread == nullptr) {
        return nullptr;
    }
    // Callers expect the id on return.
    const uint32_t id = WaitForThreadStart(thread);
    if (threadId != nullptr) {
        *threadId = id;
    }
    return thread;
}

bool ResumeThread(ThreadHandle thread) {
    if (thread == nullptr) {
        return false;
    }
    std::lock_guard lock(thread->mutex);
    if (thread->gate != Gate::kHeld) {
        return false;
    }
    thread->gate = Gate::kOpen;
    thread->changed.notify_all();
    return true;
}

bool SetThreadPriority(ThreadHandle thread, int32_t priority) {
    if (thread == nullptr) {
        return false;
    }
    std::lock_guard lock(thread->mutex);
    thread->priority = priority;
    // A thread held at its gate, or not yet run, applies its priority itself when it starts.
    if (thread->gate == Gate::kOpen && thread->idKnown && !thread->finished) {
        ApplyPriority(thread->id, priority);
    }
    return true;
}

int32_t GetThreadPriority(ThreadHandle thread) {
    if (thread == nullptr) {
        return kThreadPriorityNormal;
    }
    std::lock_guard lock(thread->mutex);
    return thread->priority;
}

bool SetThreadAffinityMask(ThreadHandle thread, uint64_t mask) {
    if (thread == nullptr || (mask & GetActiveProcessorMask()) == 0) {
        return false;
    }
    std::lock_guard lock(thread->mutex);
    if (thread->finished) {
        return false;
    }
    const cpu_set_t set = ToCpuSet(mask);
    return pthread_setaffinity_np(thread->pthread, sizeof(set), &set) == 0;
}

bool SetThreadName(ThreadHandle thread, const char* name) {
    if (thread == nullptr || name == nullptr) {
        return false;
    }
    std::lock_guard lock(thread->mutex);
    thread->name = name;
    thread->namePending = thread->gate == Gate::kHeld;
    if (!thread->namePending && !thread->finished) {
        GiveNameToSystem(thread->pthread, thread->name);
    }
    return true;
}

const char* GetThreadName(ThreadHandle thread) {
    if (thread == nullptr) {
        return "";
    }
    std::lock_guard lock(thread->mutex);
    return thread->name.c_str();
}

uint32_t GetThreadId(ThreadHandle thread) { return thread == nullptr ? 0 : thread->id; }

WaitResult WaitForThread(ThreadHandle thread, uint32_t timeoutMs) {
    if (thread == nullptr) {
        return WaitResult::kFailed;
    }
    std::unique_lock lock(thread->mutex);
    auto done = [thread] { return thread->finished; };
    if (timeoutMs == kInfinite) {
        thread->changed.wait(lock, done);
        return WaitResult::kSignaled;
    }
    return thread->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), done)
               ? WaitResult::kSignaled
               : WaitResult::kTimeout;
}

bool GetExitCodeThread(ThreadHandle thread, uint32_t* exitCode) {
    if (thread == nullptr || exitCode == nullptr) {
        return false;
    }
    std::lock_guard lock(thread->mutex);
    *exitCode = thread->finished ? thread->exitCode : kStillActive;
    return true;
}

void CloseThread(ThreadHandle thread) {
    if (thread == nullptr) {
        return;
    }
    bool finished;
    {
        std::lock_guard lock(thread->mutex);
        if (thread->gate == Gate::kHeld) {
            thread->gate = Gate::kCancelled;
            thread->changed.notify_all();
        }
        finished = thread->finished;
    }
    if (finished) {
        pthread_join(thread->pthread, nullptr);
    } else {
        pthread_detach(thread->pthread);
    }
    DropReference(thread);
}

uint32_t GetCurrentThreadId() { return static_cast<uint32_t>(gettid()); }

uint64_t GetCurrentThreadAffinityMask() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (pthread_getaffinity_np(pthread_self(), sizeof(set), &set) != 0) {
        return 0;
    }
    uint64_t mask = 0;
    for (uint32_t cpu = 0; cpu < 64; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= uint64_t{1} << cpu;
        }
    }
    return mask;
}

}  // namespace platform::os
