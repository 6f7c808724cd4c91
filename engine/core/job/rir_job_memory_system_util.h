#pragma once
#include <cstdint>

#include "engine/core/job/mt_simple_job.h"
#include "engine/core/system/wolm_event.h"
#include "platform/os/interlocked.h"
#include "platform/os/slist.h"

namespace rk::wolm {

class CWolmThreadEntryMain;

// Called by every worker around its loop (the framework gives each worker its temporary
// allocator here).
class JobThreadContext {
public:
    virtual void ThreadBegin() = 0;
    virtual void ThreadEnd() = 0;

protected:
    ~JobThreadContext() = default;
};

// Base of the job system: the job memory (a fixed pool of 256-byte slots with a lock-free
// free list), the pool of events for waitable joints, and eight lock-free run queues that
// workers and waiting threads serve, queue 0 first.
class RIRJobMemorySystemUtil {
public:
    static constexpr uint32_t kJobMemorySize = 0x80000;
    static constexpr uint32_t kJobMemoryAlignment = 128;
    static constexpr uint32_t kEventPoolSize = 32;
    static constexpr uint32_t kWorkerCount = 3;
    static constexpr uint32_t kWaitTimeoutMs = 500;
    static constexpr uint32_t kCacheLinePadding = 128;

    enum State : uint32_t { kStateRunning = 0, kStateStopping = 2 };
    // Results of RunOne.
    enum RunResult : uint32_t { kRunIdle = 0, kRunWorked = 1, kRunStop = 2 };

    RIRJobMemorySystemUtil(const RIRJobMemorySystemUtil&) = delete;
    RIRJobMemorySystemUtil& operator=(const RIRJobMemorySystemUtil&) = delete;

    // Waits on the worker event up to kWaitTimeoutMs.
    virtual uint32_t Wait();
    virtual uint32_t RunOne();
    virtual uint32_t Run();
    virtual void RequestStop();
    virtual ~RIRJobMemorySystemUtil();

    // Whether the job memory and event pool were set up.
    [[nodiscard]] bool IsReady() const { return ready_; }

    // Job memory (process-wide).
    [[nodiscard]] static MTSimpleJob* TryAllocateSlot();
    static void Free(void* slot);
    [[nodiscard]] static bool HasJobMemory();
    // Whether `slot` is the start of a slot that can be handed out.
    [[nodiscard]] static bool IsSlot(const void* slot);
    // Exact only while no other thread allocates or frees slots.
    [[nodiscard]] static uint32_t GetFreeSlotCount();

    // Event pool (process-wide). TakeEvent answers null when the pool is empty.
    [[nodiscard]] static JobEventRecord* TakeEvent();
    static void ReturnEvent(JobEventRecord* record);
    [[nodiscard]] static JobEventRecord* MakeEventRecord();

    void PushJob(MTSimpleJob* job, uint32_t priority);
    // Queues an entry; while the calling thread has a batch of its own open, the entry is
    // gathered with the thread's other entries and the whole chain is queued at once.
    void EnterJob(MTSimpleJob* job, uint32_t priority);
    // Queues what the calling thread has gathered.
    void PublishGathered();
    void SetWorkerEvent();
    // Wakes the workers that sleep; the others see new work in the queues themselves.
    void NotifyWork();
    // NotifyWork, or while any batch is open, a wake owed to the end of the last batch.
    void NotifyWorkOrOwe();
    // How often sleeping workers were woken, and how many sleep now.
    [[nodiscard]] uint32_t GetWakeCount() const;
    [[nodiscard]] uint32_t GetSleeperCount() const;
    [[nodiscard]] bool IsBatchOpen() const;
    void BeginBatch();
    // False (nothing changed) when no batch was open.
    bool EndBatch();
    // A queued job for a thread that waits: bit p of the mask prefers queue p.
    [[nodiscard]] MTSimpleJob* PopForWaiter(uint32_t priorityMask);
    // Slots a worker freed and holds back, to give them to the free list as one chain: one
    // at a time each would pull the list's head away from the thread that allocates.
    struct HeldSlots {
        platform::os::SListEntry* first = nullptr;
        platform::os::SListEntry* last = nullptr;
        uint32_t count = 0;
    };
    static constexpr uint32_t kHeldSlotsMax = 16;

    // Runs a job: its function, then its joint's count (firing it at 0), then frees it
    // (into `held` when given, which is given back when full).
    void ExecuteJob(MTSimpleJob* job, HeldSlots* held = nullptr);
    // Gives every held slot back to the free list.
    static void FreeHeld(HeldSlots* held);

    [[nodiscard]] uint32_t GetWorkerProcessorMask() const { return processorMask_; }
    [[nodiscard]] uint32_t GetExtraUserCount() const { return extraUserCount_; }
    void AddUser() { ++extraUserCount_; }
    void DropUser() { --extraUserCount_; }

protected:
    RIRJobMemorySystemUtil(int32_t workerPriority, JobThreadContext* context);
    // Gives back what the constructor set up; runs once from the destructor of the system.
    void FinalizeJobMemory();
    // Begins the owed workers; called once, by the thread that queues the first job.
    virtual void BeginOwedWorkers() {}
    void BeginWorkersIfOwed() {
        if (platform::os::InterlockedLoad32(&workersOwed_) != 0 &&
            platform::os::InterlockedExchange32(&workersOwed_, 0) != 0) {
            BeginOwedWorkers();
        }
    }
    // Jobs of one priority that a worker took from a run queue in one exchange. It runs them
    // one by one; the other workers and waiting threads take from them too, so no job hides
    // from a thread that would otherwise wait.
    // Padded rather than aligned (the system's storage is aligned to 16 only): two cache
    // lines keep the fields of one stash off the lines of its neighbours.
    struct Stash {
        platform::os::SListHeader jobs;
        volatile uint32_t priority;
        uint8_t padding[kCacheLinePadding - sizeof(platform::os::SListHeader) - sizeof(uint32_t)];
    };

    [[nodiscard]] MTSimpleJob* PopAny();
    [[nodiscard]] MTSimpleJob* TakeForWorker(Stash* own);
    // A job of `priority` from a stash other than `own`.
    [[nodiscard]] MTSimpleJob* StealFrom(const Stash* own, uint32_t priority);
    void Keep(Stash* own, platform::os::SListEntry* chain, uint32_t priority);
    [[nodiscard]] bool HasQueuedJob() const;
    [[nodiscard]] bool IsStopping() const;
    // RunOne for a worker that holds back the slots it frees; they go back before it
    // reports that nothing is left to run.
    uint32_t RunOneHolding(HeldSlots* held, Stash* own = nullptr);

    // Each queue's header padded to 32 bytes.
    struct RunQueue {
        platform::os::SListHeader header;
        uint8_t padding[16];
    };
    static_assert(sizeof(RunQueue) == 32);

    uint32_t extraUserCount_ = 0;
    RunQueue queues_[kJobPriorityCount];
    volatile uint32_t state_ = kStateRunning;
    Stash stashes_[kWorkerCount] = {};
    volatile uint32_t stashesHandedOut_ = 0;
    // The workers that sleep or are about to sleep on the worker event. It stays unchanged
    // while work flows, so the threads that enter jobs only read it from their own caches.
    struct IdleState {
        uint8_t before[kCacheLinePadding];
        volatile uint32_t sleepers;
        uint8_t after[kCacheLinePadding - sizeof(uint32_t)];
    };
    IdleState idle_ = {};
    WolmEvent workerEvent_ = nullptr;
    JobThreadContext* context_ = nullptr;
    CWolmThreadEntryMain* threads_[kWorkerCount] = {};
    uint32_t threadIds_[kWorkerCount] = {};
    volatile uint32_t batchDepth_ = 0;
    // Set when work was queued while a batch was open; the last batch end wakes the
    // workers only then, so the batches of a frame with nothing to hand out wake nobody.
    volatile uint32_t wakeOwed_ = 0;
    volatile uint32_t wakes_ = 0;
    uint32_t processorMask_ = 0;
    // Set while the workers are asked for and not yet begun: a program that never queues a
    // job neither makes them nor waits for their first runs.
    volatile uint32_t workersOwed_ = 0;
    uint64_t generation_;  // never 0: a thread's record of no system has generation 0
    int32_t workerPriority_;
    bool ready_ = false;
};

}  // namespace rk::wolm
