#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/linked_list.h"
#include "engine/core/job/job_thread_pool.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/thread/thread.h"
#include "platform/os/critical_section.h"
#include "platform/os/event.h"
#include "platform/os/semaphore.h"

namespace qel::fnd {
class IAllocator;
struct SingletonNode;
}  // namespace qel::fnd

namespace rk::fnd {

// What the queue is started with: the "jobqueue_enable" setting and the machine.
struct JobQueueSettings {
    bool enabled = true;
    uint32_t processorCount = 1;
    uint64_t activeProcessorMask = 1;
    uint32_t mainProcessor = 0;  // the processor the starting (main) thread is on

    // Reads "jobqueue_enable" of section "tarvenol" (default true) and asks the system for
    // its processors.
    [[nodiscard]] static JobQueueSettings FromEnvironment();
};

// Runs reference-counted jobs on pinned worker pools: submitted jobs go, lowest priority
// value first and equal values in submission order, to a pool with an idle worker, and the
// main thread completes finished jobs once a frame. The submitting thread and each worker
// that finishes a job do the handing out themselves, so a job waits for no other thread
// to wake; the dispatcher thread "JobQueue" is started all the same and idles.
class JobQueue final : public ReferencedObject {
public:
    using Job = JobThreadPool::Job;

    static constexpr uint32_t kMaxProcessors = 16;
    static constexpr uint32_t kMaxWorkersPerPool = 6;
    static constexpr uint32_t kNoCursor = 0xFFFFFFFFu;
    static constexpr uint64_t kDispatcherTempSize = 0x40000;
    static constexpr uint32_t kWaitSleepMs = 10;
    static constexpr int kWaitSpins = 64;

    // The singleton's create function: a disabled queue from the global allocator; null
    // while there is none.
    [[nodiscard]] static JobQueue* Create();
    explicit JobQueue(qel::fnd::IAllocator* allocator);
    // Stops the dispatcher and the pools; jobs still held are let go.
    ~JobQueue() override;

    // Once, from the framework. A disabled queue makes no thread and dispatches nothing.
    void Start();
    void Start(const JobQueueSettings& settings);

    void Push(Job* job);
    void PushFinished(Job* job);
    // The worker side. A worker that finished a job, still busy, takes the first pending job
    // its processor may run (the queue's reference goes with it) and so never counts as idle
    // in between. A worker with nothing to do counts itself idle and polls: it pulls the
    // first such job into its record as if handed to it (the lock only tried, unless
    // `mayWait`). Taken by a worker that is awake, a job never waits for a sleeping or
    // preempted worker.
    [[nodiscard]] Job* TakeNextForBusyWorker(const JobThreadPool* pool);
    void NoteWorkerIdle(const JobThreadPool* pool);
    void NoteWorkerSleeping(bool sleeping);
    bool PullForWorker(JobThreadPool* pool, uint32_t workerIndex, bool mayWait);
    void BeginPolling();
    void EndPolling();
    // Completes finished jobs on the calling (main) thread: listeners are told, the job is
    // marked finished and let go.
    void Update();
    // Completes jobs until `job` is finished. Returns at once for a finished job, and for
    // any job while the queue is disabled: nothing would ever finish it.
    void WaitForJob(Job* job);

    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    [[nodiscard]] bool IsStarted() const { return started_; }
    [[nodiscard]] uint32_t GetPoolCount() const { return static_cast<uint32_t>(pools_.Count()); }
    [[nodiscard]] JobThreadPool* GetPool(uint32_t index) const { return pools_[index]; }
    [[nodiscard]] uint64_t GetPendingCount();

    // Pools for n processors: n - 1 (n capped at 16), at least 1.
    [[nodiscard]] static uint32_t PoolCountFor(uint32_t processorCount);
    // Workers per pool: (P + 11) / P, at most 6, and 1 when that is below 2.
    [[nodiscard]] static uint32_t WorkersPerPoolFor(uint32_t poolCount);

    // The pool choice of the dispatcher over pools with the given processors and idle worker
    // counts. Answers the pool index, or -1 for none; `restricted` tells whether the mask
    // bound the job to one processor's pools; an unrestricted choice among equally idle
    // pools moves the cursor so that such pools take turns.
    [[nodiscard]] static int32_t SelectPool(const uint32_t* poolProcessors,
                                            const uint32_t* idleCounts, uint32_t poolCount,
                                            uint64_t processorMask, uint32_t* cursor,
                                            bool* restricted);

    [[nodiscard]] static JobQueue* GetInstance();
    [[nodiscard]] static qel::fnd::SingletonNode& GetSingletonNode();

private:
    static int32_t DispatcherLoop(uint64_t argument);
    void DispatchPending();
    void DispatchPendingLocked();
    void CollectFinished();
    bool CompleteFinished(Job* awaited);
    void ReleaseList(qel::ut::LinkedList<Job>& list);
    [[nodiscard]] uint32_t PoolIndexOf(const JobThreadPool* pool) const;
    // Unlinks the first pending job that may run on `processor`; under the pending lock.
    [[nodiscard]] Job* TakeFirstFor(uint32_t processor);
    // Wakes one sleeping worker, without a job, to look for work.
    void WakeOne();

    [[nodiscard]] static constexpr uint64_t IdleUnit(uint32_t poolIndex) {
        return uint64_t{1} << (kIdleCountBits * poolIndex);
    }

    static constexpr uint32_t kIdleCountBits = 4;
    static constexpr uint32_t kIdleCountMask = 0xF;  // holds kMaxWorkersPerPool
    static constexpr uint32_t kNoPool = 0xFFFFFFFFu;
    static_assert(kMaxWorkersPerPool <= kIdleCountMask);
    static_assert(kMaxProcessors * kIdleCountBits <= 64);

    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<JobThreadPool*> pools_;
    qel::fnd::Thread dispatcher_;
    platform::os::SemaphoreHandle semaphore_ = nullptr;
    // Set when finished jobs reach the completed list while a thread waits in WaitForJob.
    platform::os::EventHandle completedEvent_ = nullptr;
    std::atomic<uint32_t> quit_{0};
    platform::os::CriticalSection pendingLock_;
    platform::os::CriticalSection finishedLock_;
    platform::os::CriticalSection completedLock_;
    std::atomic<uint32_t> completionPending_{0};
    // Idle workers of each pool as far as handing out knows, four bits a pool (pool i at bit
    // 4 i): lowered for each job handed out, raised by each worker that finishes one. Never
    // above the truth, so a pool seen idle here always takes the job; zero lets a submitter
    // skip handing out.
    std::atomic<uint64_t> idleCounts_{0};
    std::atomic<uint32_t> pendingCount_{0};       // jobs in the pending list
    // Idle workers that are awake and look for pending work themselves.
    std::atomic<uint32_t> pollingWorkers_{0};
    std::atomic<int32_t> sleepingWorkers_{0};  // idle workers asleep (or about to be)
    std::atomic<uint32_t> wakeCursor_{0};
    std::atomic<uint32_t> wakersInFlight_{0};  // wake-ups decided while dispatching
    std::atomic<uint64_t> completedCount_{0};     // jobs workers have completed, ever
    std::atomic<uint32_t> sleepingWaiters_{0};    // threads asleep (or about to be) in WaitForJob
    qel::ut::LinkedList<Job> pending_;
    qel::ut::LinkedList<Job> finished_;
    qel::ut::LinkedList<Job> completed_;
    uint32_t cursor_ = kNoCursor;
    bool dispatching_ = false;  // from the start until shutdown; under the pending lock
    bool enabled_ = false;
    bool started_ = false;
};

}  // namespace rk::fnd
