#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/thread/thread.h"
#include "engine/resource/load/load_ring.h"
#include "platform/os/critical_section.h"
#include "platform/os/semaphore.h"

namespace rk::fnd {

class LoadBufferHeap;
class LoadCommand;
class LoadCommandDispatcher;

// A loader thread with its own command queue. Each wake-up drains the queue: the commands
// run in priority order (lowest value first, equal values in queue order), and a command
// that asks to run again is tried after every other command of the pass. When a pass makes
// no progress, a worker with a buffer heap sleeps until a buffer is freed.
class LoadWorker : public ReferencedObject {
public:
    static constexpr uint64_t kRingReserve = 128;
    static constexpr uint64_t kPendingInPlace = 128;
    static constexpr uint64_t kTempAllocatorSize = 0x40000;

    explicit LoadWorker(qel::fnd::IAllocator* allocator);
    ~LoadWorker() override;

    // Starts the thread; nothing when it runs already.
    void Start(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
               const char* name, bool ownTempAllocator);
    // Start in two halves, so that an owner starting several workers waits for their threads'
    // first runs side by side; AwaitStart must follow before anything else is done with the worker.
    void BeginStart(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                    const char* name, bool ownTempAllocator);
    void AwaitStart();
    // Holds a reference to the command until it has run (or is dropped) and wakes the thread.
    // False when the queue cannot grow (the command is then not taken).
    bool Push(LoadCommand* command);
    // Stops the thread after the command it runs; commands still queued are dropped unrun.
    void Stop();

    [[nodiscard]] bool IsRunning() const { return thread_.HasThread(); }
    [[nodiscard]] uint64_t GetQueuedCount();

    // Sorts by priority, ascending, keeping the order of equal priorities.
    static void SortByPriority(LoadCommand** commands, uint64_t count);

protected:
    // Runs one command's completion and drops the queue's reference.
    void Complete(LoadCommand* command);
    // A worker that batches completions (the NVMe worker) answers true and gets the finished
    // commands of each pass in FinishBatch.
    [[nodiscard]] virtual bool BatchesCompletions() const { return false; }
    virtual void FinishBatch(LoadCommand** commands, uint64_t count);

    [[nodiscard]] bool IsStopping() const { return stop_.load(std::memory_order_acquire) != 0; }
    // Begins the thread; AwaitStart must follow.
    void StartThread(LoadCommandDispatcher* dispatcher, LoadBufferHeap* bufferHeap, int32_t priority,
                     const char* name, bool ownTempAllocator);
    void StopThread();

private:
    static int32_t ThreadEntry(uint64_t argument);
    static void WakeFromHeap(void* argument);
    void Run();
    void ProcessCommands();
    bool TakeQueued(qel::ut::Array<LoadCommand*>* pending);
    // Sleeps until a buffer is freed, unless one was freed since the release counter read
    // `before`.
    void WaitForBuffer(uint32_t before);
    void DropAll(qel::ut::Array<LoadCommand*>* commands);
    // Whatever is still queued is dropped unrun.
    void DropQueued();

    qel::fnd::Thread thread_;
    platform::os::SemaphoreHandle wake_ = nullptr;
    std::atomic<uint8_t> stop_{0};
    uint8_t ownTempAllocator_ = 0;
    LoadRing<LoadCommand*> queue_;
    platform::os::CriticalSection lock_;
    LoadCommandDispatcher* dispatcher_ = nullptr;
    LoadBufferHeap* bufferHeap_ = nullptr;
};

}  // namespace rk::fnd
