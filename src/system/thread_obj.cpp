#include "src/system/thread_obj.h"

namespace Thread {

using platform::os::WaitResult;

ThreadObj::~ThreadObj() { Destroy(); }

bool ThreadObj::Create() {
    if (!BeginCreate()) return false;
    threadId_ = platform::os::WaitForThreadStart(thread_);
    return true;
}

bool ThreadObj::CreateAndRunSync() {
    if (!BeginCreate()) return false;
    RunSync();
    // At once: the run has begun, so the thread has started.
    threadId_ = platform::os::WaitForThreadStart(thread_);
    return true;
}

bool ThreadObj::BeginCreate() {
    if (thread_ != nullptr) Join();
    CloseEvents();
    created_.store(0);
    exitRequested_.store(0);
    wakeEvent_ = platform::os::CreateEvent(false, false);
    idleEvent_ = platform::os::CreateEvent(true, true);
    startedEvent_ = platform::os::CreateEvent(false, false);
    if (wakeEvent_ == nullptr || idleEvent_ == nullptr || startedEvent_ == nullptr) {
        CloseEvents();
        return false;
    }
    // Marked before the thread starts: a job that asks to exit clears it again itself.
    created_.store(1);
    threadId_ = 0;
    thread_ = platform::os::BeginCreateThread(stackSize_, &ThreadObj::ThreadProc, this, false);
    if (thread_ == nullptr) {
        created_.store(0);
        CloseEvents();
        return false;
    }
    platform::os::SetThreadPriority(thread_, priority_);
    return true;
}

void ThreadObj::Destroy() {
    if (thread_ != nullptr) Join();
    CloseEvents();
}

void ThreadObj::RunSync() {
    if (!IsCreated() || IsBusy()) return;
    platform::os::SetEvent(wakeEvent_);
    platform::os::WaitForEvent(startedEvent_, platform::os::kInfinite);
}

void ThreadObj::RequestExit() {
    if (!IsCreated()) return;
    exitRequested_.store(1);
    platform::os::SetEvent(wakeEvent_);
}

void ThreadObj::SetPriority(int32_t priority) {
    priority_ = priority;
    if (thread_ != nullptr) platform::os::SetThreadPriority(thread_, priority);
}

bool ThreadObj::IsBusy() const {
    return idleEvent_ != nullptr &&
           platform::os::WaitForEvent(idleEvent_, 0) != WaitResult::kSignaled;
}

void ThreadObj::WaitIdle() {
    if (IsCreated() && idleEvent_ != nullptr) {
        platform::os::WaitForEvent(idleEvent_, platform::os::kInfinite);
    }
}

// Also used when the thread has already left its loop by itself (a job that asked to
// exit): the handle must still be joined before the object's memory may go.
void ThreadObj::Join() {
    exitRequested_.store(1);
    if (wakeEvent_ != nullptr) platform::os::SetEvent(wakeEvent_);
    platform::os::WaitForThread(thread_, platform::os::kInfinite);
    platform::os::CloseThread(thread_);
    thread_ = nullptr;
    created_.store(0);
}

void ThreadObj::CloseEvents() {
    for (platform::os::EventHandle* event : {&wakeEvent_, &idleEvent_, &startedEvent_}) {
        if (*event != nullptr) platform::os::CloseEvent(*event);
        *event = nullptr;
    }
}

uint32_t ThreadObj::ThreadProc(void* argument) {
    auto* self = static_cast<ThreadObj*>(argument);
    for (;;) {
        platform::os::WaitForEvent(self->wakeEvent_, platform::os::kInfinite);
        platform::os::ResetEvent(self->idleEvent_);
        platform::os::SetEvent(self->startedEvent_);
        if (self->exitRequested_.load() != 0) break;
        self->Run();
        platform::os::SetEvent(self->idleEvent_);
    }
    platform::os::SetEvent(self->idleEvent_);
    self->created_.store(0);
    return 0;
}

}  // namespace Thread
