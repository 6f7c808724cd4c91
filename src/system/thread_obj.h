#pragma once
#include <atomic>
#include <cstdint>

#include "platform/os/event.h"
#include "platform/os/thread.h"

namespace Thread {

// A restartable worker thread that runs one job (Run) each time it is woken. The owner
// creates it once, wakes it with RunSync for every job and asks it to exit at the end.
class ThreadObj {
public:
    ThreadObj() = default;
    ThreadObj(const ThreadObj&) = delete;
    ThreadObj& operator=(const ThreadObj&) = delete;
    // Stops and joins the thread. A class whose Run uses its own members stops the thread in
    // its own destructor first.
    virtual ~ThreadObj();

    // Starts the thread (joining an earlier one first); it waits for its first wake.
    virtual bool Create();
    // Create and a first RunSync in one: the thread's first run finds its wake given already,
    // so its maker waits for the thread once instead of for its start and then for its run.
    bool CreateAndRunSync();
    // Asks the thread to exit, joins it and gives back its events.
    virtual void Destroy();
    // Starts one run when the thread is idle and waits until it has begun; returns at once
    // when the thread is busy or not created.
    virtual void RunSync();
    // The thread leaves its loop when it is next woken (at once when it is waiting).
    virtual void RequestExit();
    virtual void SetStackSize(uint32_t bytes) { stackSize_ = bytes; }
    virtual void SetPriority(int32_t priority);
    virtual void SetName(const char* /*name*/) {}
    [[nodiscard]] virtual bool IsCreated() const { return created_.load() != 0; }
    [[nodiscard]] virtual bool IsBusy() const;
    virtual void WaitIdle();

    [[nodiscard]] uint32_t GetStackSize() const { return stackSize_; }
    [[nodiscard]] int32_t GetPriority() const { return priority_; }
    [[nodiscard]] uint32_t GetThreadId() const { return threadId_; }

protected:
    // The job; runs on the thread.
    virtual void Run() = 0;

private:
    static uint32_t ThreadProc(void* self);
    // Create without waiting for the thread's start.
    bool BeginCreate();
    void Join();
    void CloseEvents();

    platform::os::ThreadHandle thread_ = nullptr;
    uint32_t stackSize_ = 16384;
    int32_t priority_ = 0;
    uint32_t threadId_ = 0;
    platform::os::EventHandle wakeEvent_ = nullptr;     // automatic reset
    platform::os::EventHandle idleEvent_ = nullptr;     // manual reset, set while idle
    platform::os::EventHandle startedEvent_ = nullptr;  // automatic reset
    std::atomic<uint32_t> created_{0};
    std::atomic<uint32_t> exitRequested_{0};
};

}  // namespace Thread
