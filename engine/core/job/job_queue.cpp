#include "engine/core/job/job_queue.h"

#include <sched.h>

#include <algorithm>
#include <cstddef>
#include <new>

#include "engine/core/config/config_store.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/memory/thread_temp_allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "engine/core/registration/singleton_order.h"
#include "platform/os/time.h"
#include "platform/os/wait.h"
#include "platform/os/processor.h"

namespace rk::fnd {

namespace {

constexpr int32_t kDispatcherPriority = 1;  // above normal
constexpr int32_t kNotPinned = -1;

uint32_t QueueNodeOffset() {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    return static_cast<uint32_t>(offsetof(JobThreadPool::Job, queueNode));
#pragma GCC diagnostic pop
}

using Locked = platform::os::ScopedCriticalSection;

// Empties a lock-free stack of jobs and hands each job to `take` in the order they were
// pushed: the stack holds the latest first, so it is turned round before the hand-over.
template <typename Take>
void JobQueueDrainStackInOrder(std::atomic<qel::ut::ListNode*>& stack, std::memory_order order, Take take) {
    qel::ut::ListNode* node = stack.exchange(nullptr, order);
    qel::ut::ListNode* inOrder = nullptr;
    while (node != nullptr) {
        qel::ut::ListNode* following = node->next;
        node->next = inOrder;
        inOrder = node;
        node = following;
    }
    const uint32_t offset = QueueNodeOffset();
    while (inOrder != nullptr) {
        qel::ut::ListNode* following = inOrder->next;
        inOrder->next = nullptr;
        take(reinterpret_cast<JobThreadPool::Job*>(reinterpret_cast<char*>(inOrder) - offset));
        inOrder = following;
    }
}

// Looks for `arrived` up to `pauses` times with the processor paused between looks, then up to
// `yields` times giving the processor away between looks; true as soon as it is seen.
template <typename Arrived>
bool JobQueueLookAWhile(int pauses, int yields, Arrived arrived) {
    for (int look = 0; look < pauses; ++look) {
        if (arrived()) return true;
        platform::os::YieldProcessor();
    }
    for (int look = 0; look < yields; ++look) {
        if (arrived()) return true;
        sched_yield();
    }
    return arrived();
}

qel::fnd::SingletonNode g_jobQueueNode{};

void* CreateJobQueueSingleton() { return JobQueue::Create(); }

const qel::fnd::SingletonRegistrar g_jobQueueRegistrar([]() -> qel::fnd::SingletonNode& {
    g_jobQueueNode.create = &CreateJobQueueSingleton;
    g_jobQueueNode.destroy = &qel::fnd::DestroySingletonInstance<JobQueue>;
    g_jobQueueNode.order = qel::fnd::ToOrder(qel::fnd::SingletonOrder::kJobQueue);
    return g_jobQueueNode;
}());

}  // namespace

JobQueueSettings JobQueueSettings::FromEnvironment() {
    JobQueueSettings settings;
    settings.enabled = GetConfigBool("tarvenol", "jobqueue_enable", true);
    settings.processorCount = qel::fnd::GetProcessorCount();
    settings.activeProcessorMask = qel::fnd::GetActiveProcessorMask();
    settings.mainProcessor = qel::fnd::GetCurrentProcessorNumber();
    return settings;
}

JobQueue* JobQueue::Create() {
    qel::fnd::IAllocator* allocator = GetGlobalAllocator();
    if (allocator == nullptr) {
        return nullptr;
    }
    return new (allocator) JobQueue(allocator);
}

JobQueue* JobQueue::GetInstance() { return static_cast<JobQueue*>(g_jobQueueNode.instance); }

qel::fnd::SingletonNode& JobQueue::GetSingletonNode() { return g_jobQueueNode; }

JobQueue::JobQueue(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator),
      allocator_(allocator),
      pools_(allocator),
      pending_(QueueNodeOffset()),
      finished_(QueueNodeOffset()),
      completed_(QueueNodeOffset()) {
    semaphore_ = platform::os::CreateSemaphore(0, 1);
    completedEvent_ = platform::os::CreateEvent(false, false);
}

JobQueue::~JobQueue() {
    if (started_ && enabled_) {
        quit_.store(1);
        platform::os::ReleaseSemaphore(semaphore_, 1, nullptr);
        dispatcher_.Join();
        {
            // Nothing is handed out any more: workers, even of other pools, stop waking
            // one another before any pool goes.
            Locked lock(pendingLock_);
            dispatching_.store(false);
        }
        // A worker may still be waking another pool's worker, decided before the stop.
        while (wakersInFlight_.load() != 0) {
            sched_yield();
        }
        for (JobThreadPool* pool : pools_) {
            pool->RequestQuit();
        }
        for (JobThreadPool* pool : pools_) {
            pool->Release();
        }
    }
    pools_.Clear();
    while (Job* job = PopHandOut()) {
        job->Release();
    }
    {
        Locked lock(pendingLock_);
        MoveIncomingLocked();
    }
    {
        Locked lock(completedLock_);
        CollectFinishedLocked();
    }
    ReleaseList(pending_);
    ReleaseList(finished_);
    ReleaseList(completed_);
    platform::os::CloseSemaphore(semaphore_);
    platform::os::CloseEvent(completedEvent_);
}

void JobQueue::ReleaseList(qel::ut::LinkedList<Job>& list) {
    while (Job* job = list.Front()) {
        list.Erase(job);
        job->Release();
    }
}

uint32_t JobQueue::PoolCountFor(uint32_t processorCount) {
    const uint32_t n = std::min(processorCount, kMaxProcessors);
    return n > 1 ? n - 1 : 1;
}

uint32_t JobQueue::WorkersPerPoolFor(uint32_t poolCount) {
    if (poolCount == 0) {
        return 1;
    }
    const uint32_t workers = std::min((poolCount + 11) / poolCount, kMaxWorkersPerPool);
    return workers < 2 ? 1 : workers;
}

void JobQueue::Start() { Start(JobQueueSettings::FromEnvironment()); }

void JobQueue::Start(const JobQueueSettings& settings) {
    if (started_) {
        return;
    }
    started_ = true;
    enabled_ = settings.enabled;
    if (!enabled_) {
        return;
    }
    const uint32_t n = std::min(settings.processorCount, kMaxProcessors);
    const uint32_t poolCount = PoolCountFor(settings.processorCount);
    const uint32_t workers = WorkersPerPoolFor(poolCount);
    uint64_t mask = settings.activeProcessorMask;
    if (settings.mainProcessor < 64) {
        mask &= ~(uint64_t{1} << settings.mainProcessor);
    }
    for (uint32_t processor = 0; processor < n && pools_.Count() < poolCount; ++processor) {
        if ((mask & (uint64_t{1} << processor)) == 0) {
            continue;
        }
        if (JobThreadPool* pool = JobThreadPool::CreateUnstarted(this, workers, processor, allocator_)) {
            pool->AddRef();
            if (!pools_.PushBack(pool)) {
                pool->Release();
            }
        }
    }
    if (pools_.IsEmpty()) {
        // A machine whose only processor runs the main thread: without a pool no job would
        // ever run, so the pool shares the main thread's processor.
        if (JobThreadPool* pool =
                JobThreadPool::CreateUnstarted(this, workers, settings.mainProcessor, allocator_)) {
            pool->AddRef();
            if (!pools_.PushBack(pool)) {
                pool->Release();
            }
        }
    }
    int32_t idle = 0;
    for (JobThreadPool* pool : pools_) {
        idle += static_cast<int32_t>(pool->GetIdleWorkerCount());
    }
    workerTotal_ = static_cast<uint32_t>(idle);
    // Added to the bias the word starts with; the dispatcher begins later and marks its sleep on top.
    idleWord_.fetch_add(static_cast<uint64_t>(idle));
    for (uint32_t i = 0; i < kHandOutCapacity; ++i) {
        handOut_[i].sequence.store(i, std::memory_order_relaxed);
    }
    {
        Locked lock(pendingLock_);
        dispatching_.store(true);
    }
    {
        // A run that never submits a job (the headless match) makes no thread and waits for
        // no thread's first run: they are begun with the first job, or now for jobs
        // submitted before the start.
        Locked lock(threadsLock_);
        threadsWanted_ = true;
        if ((pendingWord_.load() >> kPushShift) != 0) {
            BeginThreadsLocked();
        }
    }
    DispatchPending(Filler::kOther);  // jobs submitted before the start
}

void JobQueue::BeginThreads() {
    Locked lock(threadsLock_);
    if (threadsWanted_ && !threadsBegun_.load(std::memory_order_relaxed)) {
        BeginThreadsLocked();
    }
}

void JobQueue::BeginThreadsLocked() {
    // Every thread is begun before any is waited for: each one's first run may wait for a
    // processor, and those waits pass side by side instead of one after another.
    dispatcher_.BeginCreate(0, &DispatcherLoop, reinterpret_cast<uint64_t>(this), kDispatcherPriority, kNotPinned,
                            "JobQueue");
    for (JobThreadPool* pool : pools_) {
        pool->BeginWorkers();
    }
    dispatcher_.AwaitStart();
    for (JobThreadPool* pool : pools_) {
        pool->AwaitWorkerStarts();
    }
    threadsBegun_.store(true, std::memory_order_release);
}

void JobQueue::Push(Job* job) {
    job->AddRef();
    // The submitter never waits for the pending lock: the job goes on a lock-free stack
    // that whoever hands out next moves into the pending list, by priority, before it
    // hands out. An awake dispatcher sees the push.
    qel::ut::ListNode* node = &job->queueNode;
    qel::ut::ListNode* head = incomingHead_.load(std::memory_order_relaxed);
    do {
        node->next = head;
    } while (!incomingHead_.compare_exchange_weak(head, node, std::memory_order_release,
                                                  std::memory_order_relaxed));
    // A sleeping dispatcher would cost a wake-up per job: the submitting thread then hands
    // out what idle workers can take at once. The dispatcher marks itself asleep in this
    // word before its last look at the pushes, so one of the two sees the other.
    const uint64_t before = pendingWord_.fetch_add(kPush);
    // Once the job is counted, so that a start meanwhile sees it. A dispatcher not begun
    // before had left no sleep mark: it hands the job out on its first pass.
    if (!threadsBegun_.load(std::memory_order_acquire)) {
        BeginThreads();
    }
    if ((before & kPendingDispatcherAsleep) == 0 ||
        !dispatching_.load(std::memory_order_relaxed)) {
        return;
    }
    bool wake = false;
    {
        Locked lock(pendingLock_);
        wake = dispatching_.load(std::memory_order_relaxed) &&
               DispatchPendingLocked(Filler::kOther);
    }
    if (wake) {
        WakeOneGuarded();
    }
}

void JobQueue::MoveIncomingLocked() {
    if (incomingHead_.load(std::memory_order_acquire) == nullptr) {
        return;  // mostly so while work flows: no write to the line submitters push on
    }
    // Turned round, jobs of equal priority keep the order in which they were submitted.
    JobQueueDrainStackInOrder(incomingHead_, std::memory_order_acquire,
                              [this](Job* job) { InsertPendingLocked(job); });
}

void JobQueue::InsertPendingLocked(Job* job) {
    // Walk from the tail: the job goes after the last job of a lower or equal priority.
    auto position = pending_.end();
    while (position != pending_.begin()) {
        auto before = position;
        --before;
        if ((*before)->GetPriority() <= job->GetPriority()) {
            break;
        }
        position = before;
    }
    pending_.Insert(position, job);
}

void JobQueue::PushFinished(Job* job) {
    // Workers never queue up for a lock to finish a job: they push it on a lock-free stack
    // that the completing thread empties into the completed list.
    qel::ut::ListNode* node = &job->queueNode;
    qel::ut::ListNode* head = finishedHead_.load(std::memory_order_relaxed);
    do {
        node->next = head;
    } while (!finishedHead_.compare_exchange_weak(head, node));
    if (head != nullptr) {
        // The stack was not empty: the push that made it so already told the completing
        // side, and a waiter sleeps only on an empty stack.
        return;
    }
    if (completionPending_.load(std::memory_order_relaxed) == 0) {
        completionPending_.store(1);
    }
    // Pairs with WaitForJob: the waiter marks itself sleeping and then looks at the stack,
    // this side pushes and then reads the mark, so a waiter never sleeps through a finished
    // job and no job pays for a wake-up while nobody sleeps.
    if (sleepingWaiters_.load() != 0) {
        platform::os::SetEvent(completedEvent_);
    }
}

uint32_t JobQueue::PoolIndexOf(const JobThreadPool* pool) const {
    for (uint32_t i = 0; i < pools_.Count(); ++i) {
        if (pools_[i] == pool) {
            return i;
        }
    }
    return kNoPool;
}

bool JobQueue::PushHandOut(uint64_t position, Job* job) {
    // Only one thread at a time fills the ring (it holds the pending lock). The cell is
    // published on its own; the tail follows once per batch.
    HandOutCell& cell = handOut_[position % kHandOutCapacity];
    if (cell.sequence.load(std::memory_order_acquire) != position) {
        return false;  // full: the ring holds more than every worker; never expected
    }
    cell.job = job;
    cell.sequence.store(position + 1, std::memory_order_release);
    return true;
}

JobQueue::Job* JobQueue::PopHandOut() {
    uint64_t head = handOutHead_.load(std::memory_order_relaxed);
    for (;;) {
        HandOutCell& cell = handOut_[head % kHandOutCapacity];
        const uint64_t sequence = cell.sequence.load(std::memory_order_acquire);
        const auto ahead = static_cast<int64_t>(sequence - (head + 1));
        if (ahead < 0) {
            return nullptr;  // the cell waits for a job: the ring is empty
        }
        if (ahead > 0) {
            head = handOutHead_.load(std::memory_order_relaxed);  // another worker took it
            continue;
        }
        // Ordered after a claim of the taker's promise (see UnpromisedIdle), and before its
        // look at the dispatcher's sleep (see NoteRingTaken).
        if (handOutHead_.compare_exchange_weak(head, head + 1, std::memory_order_seq_cst,
                                               std::memory_order_relaxed)) {
            Job* job = cell.job;
            cell.sequence.store(head + kHandOutCapacity, std::memory_order_release);
            return job;
        }
    }
}

uint64_t JobQueue::HandOutCount() const {
    const uint64_t head = handOutHead_.load();
    const uint64_t tail = handOutTail_.load();
    return tail > head ? tail - head : 0;
}

bool JobQueue::HandOutNeedsWaking(uint32_t pollersBesidesCaller) const {
    if (sleepingWorkers_.load() <= 0) {
        return false;
    }
    const uint64_t waiting = HandOutCount();
    if (waiting == 0 || waiting <= pollersBesidesCaller) {
        return false;
    }
    if ((idleWord_.load() & kDispatcherAsleep) != 0) {
        return true;  // nobody watches the ring for stalls
    }
    // A busy worker takes the next job of the ring as it finishes, with short jobs far
    // sooner than a sleeper would wake, and a wake-up costs its waker more than a hand-out:
    // while any worker is awake, sleepers are left to the dispatcher, which wakes one when
    // the ring stops moving.
    return pollersBesidesCaller == 0 && IdleWorkers() >= static_cast<int32_t>(workerTotal_);
}

void JobQueue::NoteWorkerIdle(const JobThreadPool* pool) {
    if (PoolIndexOf(pool) != kNoPool) {
        NoteUnpromisedIdle();
    }
}

void JobQueue::BeginPolling() { pollingWorkers_.fetch_add(1); }

void JobQueue::EndPolling() { pollingWorkers_.fetch_sub(1); }

void JobQueue::WakeOne() {
    const auto poolCount = static_cast<uint32_t>(pools_.Count());
    // Pools take turns: start after the one woken last.
    const uint32_t first = wakeCursor_.fetch_add(1);
    for (uint32_t i = 0; i < poolCount; ++i) {
        if (pools_[(first + i) % poolCount]->WakeSleepingWorker()) {
            return;
        }
    }
}

void JobQueue::WakeOneGuarded() {
    // Pairs with the shutdown, which stops dispatching and then waits for wake-ups in
    // flight: a wake-up counted too late sees the stop and is dropped.
    wakersInFlight_.fetch_add(1);
    if (dispatching_.load()) {
        WakeOne();
    }
    wakersInFlight_.fetch_sub(1);
}

void JobQueue::NoteWorkerSleeping(bool sleeping) {
    sleepingWorkers_.fetch_add(sleeping ? 1 : -1);
}

void JobQueue::WakeDispatcher() {
    // Whoever clears the mark releases the semaphore, so each sleep is woken once.
    if ((idleWord_.fetch_and(~kDispatcherAsleep) & kDispatcherAsleep) != 0) {
        platform::os::ReleaseSemaphore(semaphore_, 1, nullptr);
    }
}

void JobQueue::NoteUnpromisedIdle() {
    // One step counts the worker, asks for a dispatch and reads the dispatcher's sleep.
    // An awake dispatcher sees the request. A sleeping one is woken only for pending jobs:
    // pairs with Push, which pushes and then reads the sleep mark (and then hands out
    // itself), while this side counts the worker and then looks for jobs, so a job is never
    // left pending beside an idle worker.
    const uint64_t before = idleWord_.fetch_add(kIdleRequest + 1);
    if ((before & kDispatcherAsleep) != 0 && PendingCount() != 0) {
        WakeDispatcher();
    }
}

JobQueue::Job* JobQueue::TakeNextForBusyWorker(const JobThreadPool* pool) {
    if (PoolIndexOf(pool) == kNoPool) {
        return nullptr;
    }
    Job* job = PopHandOut();
    if (job != nullptr) {
        NoteRingTaken();
    }
    return job;
}

void JobQueue::NoteRingTaken() {
    // A job taken by a busy worker was promised to an idle worker, which stays idle: the
    // ring's shorter, which frees the promise, and an awake dispatcher sees its head move. A
    // sleeping one is woken only for pending jobs: pairs with Push, which pushes and then
    // reads the sleep mark (and then hands out itself), while this side moved the head and
    // then looks at the mark.
    if ((idleWord_.load() & kDispatcherAsleep) != 0 && PendingCount() != 0) {
        WakeDispatcher();
    }
}

bool JobQueue::PullForWorker(JobThreadPool* pool, uint32_t workerIndex, bool polling) {
    if (HandOutCount() == 0 || PoolIndexOf(pool) == kNoPool) {
        return false;  // nothing to take, or a pool the queue does not run (made on its own)
    }
    // The worker's promise is claimed before it takes the job it was made for, so that a
    // filling thread never counts a promise whose job has left the ring.
    idleWord_.fetch_sub(1);
    Job* job = PopHandOut();
    if (job == nullptr) {
        NoteUnpromisedIdle();  // taken by others meanwhile: the worker is idle again
        return false;
    }
    // A thread filling the ring between the claim and the take counted one promise less
    // and may have left a job pending; the take gave the promise back.
    NoteRingTaken();
    if (!pool->RunOnWorker(workerIndex, job)) {
        // Handed a job bound to its processor meanwhile: this one goes back to the head of
        // the pending list, its promise freed, and is handed out again.
        {
            Locked lock(pendingLock_);
            pending_.PushFront(job);
            pendingWord_.fetch_add(kPush);
        }
        NoteUnpromisedIdle();
        return true;  // the worker has a job in its record
    }
    // A polling worker passes the wake-up on once it no longer counts among the pollers:
    // until then a thread filling the ring may take it for one and wake nobody.
    if (!polling) {
        PassOnWakeUp();
    }
    return true;
}

void JobQueue::PassOnWakeUp() {
    // While the dispatcher sleeps and more jobs wait than workers poll for, a sleeping worker
    // is woken to help (and, finding work, does the same).
    if (HandOutNeedsWaking(pollingWorkers_.load())) {
        WakeOneGuarded();
    }
}

uint64_t JobQueue::GetPendingCount() {
    Locked lock(pendingLock_);
    MoveIncomingLocked();
    return pending_.Count();
}

int32_t JobQueue::SelectPool(const uint32_t* poolProcessors, const uint32_t* idleCounts,
                             uint32_t poolCount, uint64_t processorMask, uint32_t* cursor,
                             bool* restricted) {
    *restricted = false;
    uint32_t onlyProcessor = 0;
    if (processorMask != 0) {
        for (uint32_t i = 0; i < poolCount; ++i) {
            if (poolProcessors[i] < 64 && (processorMask & (uint64_t{1} << poolProcessors[i]))) {
                *restricted = true;
                onlyProcessor = poolProcessors[i];
                break;
            }
        }
    }

    // Candidates in order: the most idle pools at or after the cursor in index order, then
    // the others by idle count, then by index. Only the first two matter, so they are picked
    // in one pass rather than by sorting.
    uint32_t mostIdle = 0;
    for (uint32_t i = 0; i < poolCount; ++i) {
        if (idleCounts[i] != 0 && (!*restricted || poolProcessors[i] == onlyProcessor)) {
            mostIdle = std::max(mostIdle, idleCounts[i]);
        }
    }
    if (mostIdle == 0) {
        return -1;
    }
    const bool preferCursor = !*restricted && *cursor != kNoCursor;
    // Smaller keys come first: pools the cursor prefers (0), then the rest (1), each by idle
    // count, higher first; the index breaks ties.
    auto keyOf = [&](uint32_t i) {
        const uint64_t preferred = preferCursor && idleCounts[i] == mostIdle && i >= *cursor ? 0 : 1;
        return (preferred << 40) | (uint64_t{0xFFFFFFFFu - idleCounts[i]} << 8);
    };
    int32_t best = -1;
    int32_t second = -1;
    for (uint32_t i = 0; i < poolCount; ++i) {
        if (idleCounts[i] == 0 || (*restricted && poolProcessors[i] != onlyProcessor)) {
            continue;
        }
        const auto index = static_cast<int32_t>(i);
        if (best < 0 || keyOf(i) < keyOf(static_cast<uint32_t>(best))) {
            second = best;
            best = index;
        } else if (second < 0 || keyOf(i) < keyOf(static_cast<uint32_t>(second))) {
            second = index;
        }
    }
    if (!*restricted && second >= 0 && idleCounts[second] == mostIdle) {
        *cursor = static_cast<uint32_t>(second);
    }
    return best;
}

void JobQueue::DispatchPending(Filler filler) {
    // With every worker busy or promised there is nothing to hand out: the next worker to
    // come free dispatches, and it counts itself idle before it does. The idle count alone
    // answers while every worker is busy, without a look at the ring's shared lines.
    if (IdleWorkers() <= 0 || UnpromisedIdle() <= 0 || PendingCount() == 0) {
        return;
    }
    bool wake = false;
    {
        Locked lock(pendingLock_);
        if (!dispatching_.load(std::memory_order_relaxed)) {
            return;
        }
        wake = DispatchPendingLocked(filler);
    }
    if (wake) {
        WakeOneGuarded();
    }
}

void JobQueue::TryDispatchPending() {
    if (IdleWorkers(std::memory_order_relaxed) <= 0 ||
        UnpromisedIdle(std::memory_order_relaxed) <= 0 ||
        PendingCount(std::memory_order_relaxed) == 0 || !pendingLock_.TryEnter()) {
        return;
    }
    const bool wake =
        dispatching_.load(std::memory_order_relaxed) && DispatchPendingLocked(Filler::kOther);
    pendingLock_.Leave();
    if (wake) {
        WakeOneGuarded();
    }
}

bool JobQueue::DispatchPendingLocked(Filler filler) {
    bool wake = false;
    // Jobs submitted during a pass are looked at again before the lock is given up, while
    // idle workers are left to take them, rather than waiting for the next pass.
    do {
        wake = HandOutLocked(filler) || wake;
    } while (incomingHead_.load() != nullptr && UnpromisedIdle() > 0);
    return wake;
}

bool JobQueue::HandOutLocked(Filler filler) {
    MoveIncomingLocked();
    if (pending_.IsEmpty()) {
        return false;
    }
    // Each job put in the ring is promised to an idle worker that has none yet; the count of
    // idle workers changes only for jobs handed to a worker of a processor's pool.
    int32_t promises = UnpromisedIdle();
    if (promises <= 0) {
        return false;
    }
    uint32_t handedToPools = 0;
    uint32_t processors[64];
    uint32_t idle[64];
    bool idleKnown = false;
    const uint32_t poolCount = static_cast<uint32_t>(std::min<uint64_t>(pools_.Count(), 64));
    const uint64_t firstCell = handOutTail_.load(std::memory_order_relaxed);
    uint64_t nextCell = firstCell;
    uint32_t dispatched = 0;
    for (auto it = pending_.begin(); it != pending_.end() && promises > 0;) {
        Job* job = *it;
        if (job->GetProcessorMask() == 0) {
            // Out of the list before a worker can see it in the ring.
            it = pending_.Erase(job);
            if (!PushHandOut(nextCell, job)) {
                pending_.Insert(it, job);  // never expected: the ring outnumbers the workers
                break;
            }
            ++nextCell;
            --promises;
            ++dispatched;
            continue;
        }
        // A job bound to a processor goes to an idle worker of that processor's pool, or
        // keeps its place while later jobs go on.
        if (!idleKnown) {
            for (uint32_t i = 0; i < poolCount; ++i) {
                processors[i] = pools_[i]->GetProcessor();
                idle[i] = pools_[i]->GetIdleWorkerCount();
            }
            idleKnown = true;
        }
        bool restricted = false;
        const int32_t chosen = SelectPool(processors, idle, poolCount, job->GetProcessorMask(),
                                          &cursor_, &restricted);
        if (chosen < 0) {
            ++it;
            continue;
        }
        auto following = pending_.Erase(job);
        --idle[chosen];
        if (!pools_[static_cast<uint32_t>(chosen)]->Run(job)) {
            // Its idle worker took a job of the ring meanwhile: the job keeps its place.
            pending_.Insert(following, job);
            it = following;
            continue;
        }
        --promises;
        ++dispatched;
        ++handedToPools;
        it = following;
    }
    // Counters that every worker reads change once per batch, not once per job.
    if (handedToPools != 0) {
        idleWord_.fetch_sub(handedToPools);
    }
    if (dispatched != 0) {
        // Only a thread holding the pending lock writes it.
        handedOut_.store(handedOut_.load(std::memory_order_relaxed) + dispatched,
                         std::memory_order_release);
    }
    if (nextCell == firstCell) {
        return false;
    }
    handOutTail_.store(nextCell, std::memory_order_release);
    if (filler == Filler::kDispatcher &&
        IdleWorkers(std::memory_order_relaxed) < static_cast<int32_t>(workerTotal_)) {
        // While a worker is busy and the dispatcher awake, the dispatcher would wake nobody
        // (see HandOutNeedsWaking): the busy worker takes the ring's next job as it
        // finishes, and the dispatcher itself watches the ring for stalls and looks at it
        // once more before it sleeps. The fence below would only make it wait for its
        // stores to reach the workers.
        return false;
    }
    // Pairs with a worker that stops polling or marks itself sleeping and then looks at the
    // ring: the tail is published before the pollers and sleepers are counted.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // A wake-up costs the dispatching thread far more than a hand-out: it wakes a worker
    // only when nobody polls. While the dispatcher sleeps, a worker that takes a job wakes
    // the next one while more jobs wait than workers poll, so wake-ups spread over the
    // workers.
    return pollingWorkers_.load() == 0 && HandOutNeedsWaking(0);
}

void JobQueue::CollectFinishedLocked() {
    // Turned round, jobs complete in the order they finished.
    JobQueueDrainStackInOrder(finishedHead_, std::memory_order_seq_cst,
                              [this](Job* job) { completed_.PushBack(job); });
}

int32_t JobQueue::DispatcherLoop(uint64_t argument) {
    auto* queue = reinterpret_cast<JobQueue*>(argument);
    CreateThreadTempAllocator(kDispatcherTempSize);
    queue->RunDispatcher();
    DestroyThreadTempAllocator();
    return 0;
}

void JobQueue::WakeIfRingStalls(RingWatch* watch) {
    // Jobs in the ring are left to the workers that are awake, but those may hold long jobs
    // or wait for their processor a long time (the dispatching thread itself may hold it):
    // when nobody takes a job of the ring for a while, a sleeping worker is woken for them.
    const uint64_t head = handOutHead_.load(std::memory_order_relaxed);
    if (head != watch->head || handOutTail_.load(std::memory_order_relaxed) == head) {
        watch->head = head;
        watch->stalledLooks = 0;
        return;
    }
    if (++watch->stalledLooks < kStalledRingLooks) {
        return;
    }
    watch->stalledLooks = 0;
    if (sleepingWorkers_.load(std::memory_order_relaxed) > 0) {
        WakeOneGuarded();
    }
}

bool JobQueue::JobsWaitForSleepers() const {
    return HandOutCount() != 0 && sleepingWorkers_.load() > 0;
}

void JobQueue::RunDispatcher() {
    // Kept across passes: requests that keep coming must not hide a ring that stopped moving.
    RingWatch watch;
    while (!dispatcher_.HasFinished() && quit_.load() == 0) {
        // Its own hand-outs leave the requests alone.
        const uint64_t seen = DispatchRequests();
        DispatchPending(Filler::kDispatcher);
        // Workers come free one after another while work flows: keep looking for a while
        // before sleeping, since a sleep and its wake-up cost far more than a look.
        // It pauses rather than yields: it is pinned nowhere, and a yield on a busy machine
        // gives its turn away for a whole time slice.
        const bool asked = JobQueueLookAWhile(kDispatcherSpins, 0, [&] {
            WakeIfRingStalls(&watch);
            return DispatchRequests(std::memory_order_relaxed) != seen ||
                   quit_.load(std::memory_order_relaxed) != 0;
        });
        if (asked) {
            continue;
        }
        // Pairs with Push and NoteUnpromisedIdle: marked asleep before the last look.
        idleWord_.fetch_or(kDispatcherAsleep);
        pendingWord_.fetch_or(kPendingDispatcherAsleep);
        // Pairs with HandOutNeedsWaking: marked asleep before the look at the ring, so that
        // either this side keeps watching the ring or the hand-out wakes a sleeper itself.
        // The fence also pairs with a worker that marks itself sleeping and then looks at
        // the ring: its own hand-outs published the tail without one.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (DispatchRequests() == seen && quit_.load() == 0 && !JobsWaitForSleepers()) {
            platform::os::WaitForSemaphore(semaphore_, platform::os::kInfinite);
        }
        pendingWord_.fetch_and(~kPendingDispatcherAsleep);
        idleWord_.fetch_and(~kDispatcherAsleep);
    }
}

bool JobQueue::CompleteFinished(Job* awaited) {
    // Taken off the list under the lock and completed outside it, so that workers finishing
    // meanwhile never wait for the listeners.
    qel::ut::LinkedList<Job> taken(QueueNodeOffset());
    {
        Locked lock(completedLock_);
        CollectFinishedLocked();
        while (Job* job = completed_.Front()) {
            completed_.Erase(job);
            taken.PushBack(job);
        }
    }
    bool found = false;
    while (Job* job = taken.Front()) {
        job->NotifyListeners();
        job->Finish();
        taken.Erase(job);
        found = found || job == awaited;
        job->Release();
    }
    return found;
}

void JobQueue::Update() {
    if (!enabled_) {
        return;
    }
    if (completionPending_.exchange(0) == 1) {
        CompleteFinished(nullptr);
    }
}

void JobQueue::WaitForJob(Job* job) {
    if (job->IsDone() || !enabled_ || !started_) {
        return;
    }
    for (;;) {
        if (CompleteFinished(job) || job->IsDone()) {
            return;
        }
        // Workers finish jobs all the time while work flows: look again as soon as one
        // arrives, and sleep only when none comes for a while.
        // Meanwhile it hands out pending jobs as workers come free, when the dispatcher is
        // not at it already: the waiting thread is awake anyway, and the dispatcher may wait
        // for a processor on a busy machine.
        const bool arrived = JobQueueLookAWhile(kWaitSpins / 2, kWaitSpins / 2, [&] {
            TryDispatchPending();
            return finishedHead_.load(std::memory_order_relaxed) != nullptr;
        });
        if (arrived) {
            continue;
        }
        sleepingWaiters_.fetch_add(1);
        if (finishedHead_.load() == nullptr) {
            // Woken as soon as a worker finishes a job, at the latest after the pause.
            platform::os::WaitForEvent(completedEvent_, kWaitSleepMs);
        }
        sleepingWaiters_.fetch_sub(1);
    }
}

}  // namespace rk::fnd
