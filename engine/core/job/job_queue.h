#pragma once
#include <atomic>
#include <cstddef>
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
// value first and equal values in submission order, to idle workers, and the main thread
// completes finished jobs once a frame. The dispatcher thread "JobQueue" hands pending jobs
// out in batches as workers come free; while it sleeps the submitting thread hands out what
// idle workers can take at once, and a thread waiting for a job hands out meanwhile. The
// workers themselves (pinned, at the lowest priority, and often preempted on a busy
// machine) never hold the pending lock, and a submitter takes it only while the dispatcher
// sleeps: otherwise it leaves its job on a lock-free stack that the next hand-out moves
// into the pending list.
class JobQueue final : public ReferencedObject {
public:
    using Job = JobThreadPool::Job;

    static constexpr uint32_t kMaxProcessors = 16;
    static constexpr uint32_t kMaxWorkersPerPool = 6;
    static constexpr uint32_t kNoCursor = 0xFFFFFFFFu;
    static constexpr uint64_t kDispatcherTempSize = 0x40000;
    static constexpr uint32_t kWaitSleepMs = 10;
    static constexpr int kWaitSpins = 64;
    static constexpr int kDispatcherSpins = 2000;
    // Looks of the dispatcher at a ring that still holds jobs before it wakes a worker.
    static constexpr int kStalledRingLooks = 200;

    // The singleton's create function: a disabled queue from the global allocator; null
    // while there is none.
    [[nodiscard]] static JobQueue* Create();
    explicit JobQueue(qel::fnd::IAllocator* allocator);
    // Stops the dispatcher and the pools; jobs still held are let go.
    ~JobQueue() override;

    // Once, from the framework. A disabled queue makes no thread and dispatches nothing; an
    // enabled one makes its pools' records at once and their threads with the first job.
    void Start();
    void Start(const JobQueueSettings& settings);

    void Push(Job* job);
    void PushFinished(Job* job);
    // The worker side. Jobs are handed out through a small lock-free ring: a job enters it
    // (in pending order) only while some worker is idle and not yet promised another job,
    // so it is as good as handed to an idle worker, yet any worker that is awake may take
    // it, and none waits for one that sleeps or was preempted. A worker that finished a
    // job, still busy, takes the next from the ring (the queue's reference goes with it)
    // and so never counts as idle in between; otherwise it counts itself idle, which asks
    // the dispatcher to hand out pending jobs. An idle worker polls the ring and takes a
    // job from it into its record as if handed to it (`polling`: it counts among the
    // workers polling, and passes the wake-up on itself once it stops polling). Jobs bound
    // to a processor are handed to its pool's workers.
    [[nodiscard]] Job* TakeNextForBusyWorker(const JobThreadPool* pool);
    void NoteWorkerIdle(const JobThreadPool* pool);
    void NoteWorkerSleeping(bool sleeping);
    bool PullForWorker(JobThreadPool* pool, uint32_t workerIndex, bool polling);
    // Whether jobs wait in the ring for any worker to take them.
    [[nodiscard]] bool HasJobsToHandOut() const { return HandOutCount() != 0; }
    void BeginPolling();
    void EndPolling();
    // Called by a worker that took a job, once it no longer counts as polling: while the
    // dispatcher sleeps, wakes a sleeping worker when more jobs wait in the ring than
    // workers poll for.
    void PassOnWakeUp();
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
    static constexpr size_t kCacheLine = 64;
    // One cell of the hand-out ring: a bounded queue that one thread fills at a time (under
    // the pending lock) and any worker empties with a compare-and-swap. A cell's sequence
    // tells whether it waits for a job (its position) or holds one (position + 1). Each cell
    // has a line of its own: neighbouring cells go to different workers, which would
    // otherwise take the line from one another on every take.
    struct alignas(kCacheLine) HandOutCell {
        std::atomic<uint64_t> sequence{0};
        Job* job = nullptr;
    };
    static constexpr uint32_t kHandOutCapacity = 128;  // above any worker count
    static_assert((kHandOutCapacity & (kHandOutCapacity - 1)) == 0);
    static_assert(kHandOutCapacity >= kMaxProcessors * kMaxWorkersPerPool);
    static constexpr uint32_t kNoPool = 0xFFFFFFFFu;
    // The idle word: idle workers (low half, above a bias), whether the dispatcher sleeps
    // (bit 32), and a count of requests above it, so that a worker coming free updates,
    // asks and learns whether to wake the dispatcher in one step. The bias lets the count
    // dip below zero for a moment (a worker claiming a job of the ring while the filling
    // thread hands it one bound to its processor) without borrowing the sleep mark.
    static constexpr uint64_t kIdleCountMask = 0xFFFFFFFFu;
    static constexpr uint64_t kIdleBias = uint64_t{1} << 30;
    static constexpr uint64_t kDispatcherAsleep = uint64_t{1} << 32;
    static constexpr uint32_t kIdleRequestShift = 33;
    static constexpr uint64_t kIdleRequest = uint64_t{1} << kIdleRequestShift;
    // The pending word: whether the dispatcher sleeps (bit 31, a copy of the idle word's
    // mark, so that a submitter learns it in the step that counts its job) and a count of
    // pushes above. Jobs handed out are counted apart: a submitter counts its job only after
    // pushing it, so a hand-out may count the job first, and a count lowered below zero
    // in this word would borrow the sleep mark.
    static constexpr uint64_t kPendingDispatcherAsleep = uint64_t{1} << 31;
    static constexpr uint32_t kPushShift = 32;
    static constexpr uint64_t kPush = uint64_t{1} << kPushShift;

    // Begins the dispatcher and every pool's workers and waits for their starts, once the
    // queue is started and enabled; a later call changes nothing.
    void BeginThreads();
    void BeginThreadsLocked();  // under the threads' lock
    static int32_t DispatcherLoop(uint64_t argument);
    void RunDispatcher();
    // The dispatcher's watch over the ring: where its head was, and for how many looks it
    // stayed there with jobs waiting.
    struct RingWatch {
        uint64_t head = 0;
        int stalledLooks = 0;
    };
    // Wakes a sleeping worker when jobs wait in the ring and nobody took one for a while.
    void WakeIfRingStalls(RingWatch* watch);
    // Whether jobs wait in the ring while workers sleep.
    [[nodiscard]] bool JobsWaitForSleepers() const;
    // Counts one more idle worker, which asks for pending jobs to be handed out, and wakes
    // the dispatcher when it sleeps beside pending jobs.
    void NoteUnpromisedIdle();
    // Wakes the dispatcher once for a sleep it marked.
    void WakeDispatcher();
    [[nodiscard]] int32_t IdleWorkers(std::memory_order order = std::memory_order_seq_cst) const {
        return IdleCountOf(idleWord_.load(order));
    }
    [[nodiscard]] static int32_t IdleCountOf(uint64_t idleWord) {
        return static_cast<int32_t>((idleWord & kIdleCountMask) - kIdleBias);
    }
    // Idle workers not yet promised a job of the ring: the ring holds one job for each
    // promise. The head is read first: a worker claims its promise before it takes its job,
    // so the answer may come out low (a spare look later) but never high.
    [[nodiscard]] int32_t UnpromisedIdle(std::memory_order order = std::memory_order_seq_cst) const {
        const uint64_t head = handOutHead_.load(order == std::memory_order_relaxed
                                                    ? std::memory_order_acquire
                                                    : order);
        const uint64_t tail = handOutTail_.load(std::memory_order_relaxed);
        const int32_t idle = IdleWorkers(order);
        return idle - static_cast<int32_t>(tail > head ? tail - head : 0);
    }
    // Jobs pushed and not yet handed out. Read in this order, the count may come out high
    // (a spare look) but never low, except for a push not yet counted, whose submitter
    // looks at the dispatcher's sleep itself.
    [[nodiscard]] uint32_t PendingCount(std::memory_order order = std::memory_order_seq_cst) const {
        const uint32_t handedOut = handedOut_.load(order);
        const auto pushes = static_cast<uint32_t>(pendingWord_.load(order) >> kPushShift);
        const auto waiting = static_cast<int32_t>(pushes - handedOut);
        return waiting > 0 ? static_cast<uint32_t>(waiting) : 0;
    }
    // What the dispatcher watches: a new idle worker, a job taken from the ring (which frees
    // its promise) and a new pending job each change it.
    [[nodiscard]] uint64_t DispatchRequests(std::memory_order order = std::memory_order_seq_cst) const {
        return (idleWord_.load(order) >> kIdleRequestShift) +
               (pendingWord_.load(order) >> kPushShift) + handOutHead_.load(order);
    }
    // Who fills the ring: the dispatcher watches it for stalls anyway, others do not.
    enum class Filler { kDispatcher, kOther };
    void DispatchPending(Filler filler);
    // Hands out pending jobs unless another thread holds the pending lock (it hands them
    // out itself) or nothing can be handed out.
    void TryDispatchPending();
    // Hands out pending jobs, head first, while workers are idle and unpromised: free jobs
    // into the ring, jobs bound to a processor to an idle worker of its pool. Under the
    // pending lock; answers whether a sleeping worker should be woken.
    bool DispatchPendingLocked(Filler filler);
    // One pass of it.
    bool HandOutLocked(Filler filler);
    // Moves the jobs submitted since into the pending list, in submission order; under the
    // pending lock.
    void MoveIncomingLocked();
    void InsertPendingLocked(Job* job);
    // After a busy worker took a job of the ring, which freed the promise it was made for:
    // wakes the dispatcher when it sleeps beside pending jobs.
    void NoteRingTaken();
    // Puts the job in the ring's cell at `position`; the caller publishes the tail.
    bool PushHandOut(uint64_t position, Job* job);
    [[nodiscard]] Job* PopHandOut();
    [[nodiscard]] uint64_t HandOutCount() const;
    // Whether a sleeping worker should be woken: some sleep, the ring holds more jobs than
    // other workers are polling for, and either the dispatcher sleeps or no worker is busy.
    [[nodiscard]] bool HandOutNeedsWaking(uint32_t pollersBesidesCaller) const;
    // Moves the jobs workers have finished into the completed list, in the order they
    // finished; under the completed lock.
    void CollectFinishedLocked();
    bool CompleteFinished(Job* awaited);
    void ReleaseList(qel::ut::LinkedList<Job>& list);
    [[nodiscard]] uint32_t PoolIndexOf(const JobThreadPool* pool) const;
    // Wakes one sleeping worker, without a job, to look for work.
    void WakeOne();
    // Wakes one sleeping worker; the pools stay until it is done.
    void WakeOneGuarded();

    qel::fnd::IAllocator* allocator_;
    qel::ut::Array<JobThreadPool*> pools_;
    qel::fnd::Thread dispatcher_;
    platform::os::SemaphoreHandle semaphore_ = nullptr;
    // Set when finished jobs arrive while a thread waits in WaitForJob.
    platform::os::EventHandle completedEvent_ = nullptr;
    std::atomic<uint32_t> quit_{0};
    // The thread handing out takes the pending lock and its list on every pass, the main
    // thread the completed ones whenever it completes jobs: each pair has lines of its own,
    // so that neither steals the other's.
    alignas(kCacheLine) platform::os::CriticalSection pendingLock_;
    platform::os::CriticalSection finishedLock_;
    alignas(kCacheLine) platform::os::CriticalSection completedLock_;
    alignas(kCacheLine) qel::ut::LinkedList<Job> pending_;
    qel::ut::LinkedList<Job> finished_;
    alignas(kCacheLine) qel::ut::LinkedList<Job> completed_;
    // Read-mostly from here on.
    alignas(kCacheLine) uint32_t cursor_ = kNoCursor;
    // From the start until shutdown; changed under the pending lock.
    std::atomic<bool> dispatching_{false};
    bool enabled_ = false;
    bool started_ = false;
    // The threads are begun by the first job pushed after an enabled start (under the lock).
    platform::os::CriticalSection threadsLock_;
    bool threadsWanted_ = false;
    std::atomic<bool> threadsBegun_{false};
    uint32_t workerTotal_ = 0;  // over every pool, set at the start

    // Written by the submitting side (under the pending lock) and read by every worker.
    alignas(kCacheLine) std::atomic<uint64_t> handOutTail_{0};
    // Pushes so far and the dispatcher's sleep (see kPendingDispatcherAsleep).
    alignas(kCacheLine) std::atomic<uint64_t> pendingWord_{0};
    // Jobs taken out of the pending list so far; changed under the pending lock.
    std::atomic<uint32_t> handedOut_{0};
    // Jobs submitted and not yet in the pending list, linked through their list nodes,
    // latest first.
    std::atomic<qel::ut::ListNode*> incomingHead_{nullptr};
    // Idle workers, the dispatcher's sleep and requests (see kIdleCountMask): raised by each
    // worker that comes free, lowered by an idle worker that takes a job and for each job
    // handed to a worker of a processor's pool. A job leaves the pending list only while idle
    // workers outnumber the ring's jobs, so no job is handed out before a worker is free to
    // run it; a busy worker taking the ring's next job leaves the word alone, so that the
    // word every worker reads changes only when a worker comes free or runs out of work.
    alignas(kCacheLine) std::atomic<uint64_t> idleWord_{kIdleBias};
    // Taken from by every worker.
    alignas(kCacheLine) std::atomic<uint64_t> handOutHead_{0};
    alignas(kCacheLine) HandOutCell handOut_[kHandOutCapacity];
    // Finished jobs, pushed by workers without a lock and linked through their list nodes,
    // latest first; the completing thread takes them all at once. What a worker finishing a
    // job touches besides sits on the same line.
    alignas(kCacheLine) std::atomic<qel::ut::ListNode*> finishedHead_{nullptr};
    std::atomic<uint32_t> completionPending_{0};
    std::atomic<uint32_t> sleepingWaiters_{0};  // threads asleep (or about to be) in WaitForJob
    // Mostly read: changed only when workers start or stop polling, or sleep.
    alignas(kCacheLine) std::atomic<uint32_t> pollingWorkers_{0};
    std::atomic<int32_t> sleepingWorkers_{0};   // idle workers asleep (or about to be)
    std::atomic<uint32_t> wakeCursor_{0};
    std::atomic<uint32_t> wakersInFlight_{0};  // wake-ups decided while dispatching
};

}  // namespace rk::fnd
