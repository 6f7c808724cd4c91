#include "engine/resource/load/load_worker.h"

#include <algorithm>

#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/thread/time_stamp.h"
#include "engine/resource/load/load_buffer_heap.h"
#include "engine/resource/load/load_command.h"

namespace rk::fnd {
namespace {

using Locked = platform::os::ScopedCriticalSection;

qel::fnd::IAllocator* OrGlobal(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? allocator : GetGlobalAllocator();
}

}  // namespace

LoadWorker::LoadWorker(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), queue_(OrGlobal(allocator)) {
    wake_ = platform::os::CreateSemaphore(0, 1);
}

LoadWorker::~LoadWorker() {
    StopThread();
    DropQueued();  // anything pushed after the stop
    platform::os::CloseSemaphore(wake_);
}

void LoadWorker::Start(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                       const char* name, bool ownTempAllocator) {
    StartThread(dispatcher, bufferHeap, priority, name, ownTempAllocator);
    AwaitStart();
}

void LoadWorker::BeginStart(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                            const char* name, bool ownTempAllocator) {
    StartThread(dispatcher, bufferHeap, priority, name, ownTempAllocator);
}

void LoadWorker::AwaitStart() { thread_.AwaitStart(); }

void LoadWorker::StartThread(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                             const char* name, bool ownTempAllocator) {
    if (thread_.HasThread()) {
        return;
    }
    dispatcher_ = dispatcher;
    bufferHeap_ = bufferHeap;
    ownTempAllocator_ = ownTempAllocator ? 1 : 0;
    {
        Locked lock(lock_);
        (void)queue_.Reserve(kRingReserve);
    }
    stop_.store(0, std::memory_order_release);
    thread_.BeginCreate(0, &LoadWorker::ThreadEntry, reinterpret_cast<uintptr_t>(this), priority, -1, name);
}

bool LoadWorker::Push(LoadCommand* command) {
    if (command == nullptr) {
        return false;
    }
    {
        Locked lock(lock_);
        command->AddRef();
        if (!queue_.Push(command)) {
            command->Release();
            return false;
        }
    }
    platform::os::ReleaseSemaphore(wake_, 1, nullptr);
    return true;
}

void LoadWorker::Stop() { StopThread(); }

void LoadWorker::StopThread() {
    uint8_t expected = 0;
    if (!stop_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        return;
    }
    platform::os::ReleaseSemaphore(wake_, 1, nullptr);
    if (thread_.HasThread()) {
        (void)thread_.Join();
    }
    DropQueued();
}

void LoadWorker::DropQueued() {
    Locked lock(lock_);
    LoadCommand* command = nullptr;
    while (queue_.Pop(&command)) {
        command->Release();
    }
}

uint64_t LoadWorker::GetQueuedCount() {
    Locked lock(lock_);
    return queue_.Count();
}

void LoadWorker::SortByPriority(LoadCommand** commands, uint64_t count) {
    std::stable_sort(commands, commands + count,
                     [](const LoadCommand* a, const LoadCommand* b) { return a->GetPriority() < b->GetPriority(); });
}

int32_t LoadWorker::ThreadEntry(uint64_t argument) {
    reinterpret_cast<LoadWorker*>(static_cast<uintptr_t>(argument))->Run();
    return 0;
}

void LoadWorker::WakeFromHeap(void* argument) {
    platform::os::ReleaseSemaphore(static_cast<LoadWorker*>(argument)->wake_, 1, nullptr);
}

void LoadWorker::Run() {
    if (ownTempAllocator_ != 0) {
        (void)CreateThreadTempAllocator(kTempAllocatorSize);
    }
    while (!IsStopping()) {
        (void)platform::os::WaitForSemaphore(wake_, platform::os::kInfinite);
        if (IsStopping()) {
            break;
        }
        ProcessCommands();
    }
    if (ownTempAllocator_ != 0) {
        DestroyThreadTempAllocator();
    }
}

void LoadWorker::Complete(LoadCommand* command) {
    command->RunCompletion(dispatcher_);
    command->Release();
}

void LoadWorker::FinishBatch(LoadCommand** commands, uint64_t count) {
    for (uint64_t i = 0; i < count; ++i) {
        Complete(commands[i]);
    }
}

bool LoadWorker::TakeQueued(qel::ut::Array<LoadCommand*>* pending) {
    Locked lock(lock_);
    if (queue_.IsEmpty()) {
        return false;
    }
    LoadCommand* command = nullptr;
    while (queue_.Pop(&command)) {
        if (!pending->PushBack(command)) {
            command->Release();  // no room to hold it: dropped like a command of a stopping worker
        }
    }
    return true;
}

void LoadWorker::WaitForBuffer(uint32_t before) {
    const bool registered = bufferHeap_->AddWaiter(this, &LoadWorker::WakeFromHeap);
    if (bufferHeap_->GetReleaseCounter() == before) {
        (void)platform::os::WaitForSemaphore(wake_, registered ? platform::os::kInfinite : 1);
    }
    if (registered) {
        bufferHeap_->RemoveWaiter(this, &LoadWorker::WakeFromHeap);
    }
}

void LoadWorker::DropAll(qel::ut::Array<LoadCommand*>* commands) {
    for (LoadCommand* command : *commands) {
        command->Release();
    }
    commands->Clear();
}

void LoadWorker::ProcessCommands() {
    qel::fnd::IAllocator* allocator = OrGlobal(GetAllocator());
    LoadCommand* pendingSpace[kPendingInPlace];
    LoadCommand* keptSpace[kPendingInPlace];
    LoadCommand* finishedSpace[kPendingInPlace];
    qel::ut::Array<LoadCommand*> pending(pendingSpace, 0, kPendingInPlace, allocator);
    qel::ut::Array<LoadCommand*> kept(keptSpace, 0, kPendingInPlace, allocator);
    qel::ut::Array<LoadCommand*> finished(finishedSpace, 0, kPendingInPlace, allocator);
    const bool batches = BatchesCompletions();

    for (;;) {
        if (IsStopping()) {
            DropAll(&pending);
            return;
        }
        if (TakeQueued(&pending)) {
            SortByPriority(pending.Data(), pending.Count());
        }
        if (pending.IsEmpty()) {
            return;
        }
        // Read before the commands try for memory: a block freed while they ran, before the
        // worker could register as a waiter, must still keep it from going to sleep.
        const uint32_t releases = bufferHeap_ != nullptr ? bufferHeap_->GetReleaseCounter() : 0;
        bool progress = false;
        for (LoadCommand* command : pending) {
            if (command->IsCancelled()) {
                Complete(command);
                progress = true;
                continue;
            }
            LoadCommandContext context{dispatcher_, 0};
            command->Execute(context);
            if (context.retry != 0) {
                if (!kept.PushBack(command)) {
                    command->Release();
                }
                continue;
            }
            progress = true;
            if (!batches) {
                Complete(command);
            } else if (!finished.PushBack(command)) {
                Complete(command);
            }
        }
        if (!finished.IsEmpty()) {
            FinishBatch(finished.Data(), finished.Count());
            finished.Clear();
        }
        pending.Clear();
        std::swap(pending, kept);
        if (!progress && !pending.IsEmpty()) {
            if (bufferHeap_ != nullptr) {
                WaitForBuffer(releases);
            } else {
                // Nothing tells this worker when a retry could succeed; a short pause keeps
                // it from spinning.
                qel::fnd::Sleep(1);
            }
        }
    }
}

}  // namespace rk::fnd
