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
        // The dispatcher goes first: it hands jobs to the pools, so no pool may go while it
        // still runs.
        quit_.store(1);
        platform::os::ReleaseSemaphore(semaphore_, 1, nullptr);
        dispatcher_.Join();
        {
            // Workers hand out work as they finish: they must stop before any pool goes.
            Locked lock(pendingLock_);
            dispatching_ = false;
        }
        // A worker may still be waking another pool's worker, decided before the stop.
        while (wakersInFlight_.load() != 0) {
            sched_yield();
        }
        for (JobThreadPool* pool : pools_) {
            pool->Release();
        }
    }
    pools_.Clear();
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
    dispatcher_.Create(0, &DispatcherLoop, reinterpret_cast<uint64_t>(this), kDispatcherPriority,
                       kNotPinned, "JobQueue");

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
        if (JobThreadPool* pool = JobThreadPool::Create(this, workers, processor, allocator_)) {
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
                JobThreadPool::Create(this, workers, settings.mainProcessor, allocator_)) {
            pool->AddRef();
            if (!pools_.PushBack(pool)) {
                pool->Release();
            }
        }
    }
    uint64_t idleCounts = 0;
    for (uint32_t i = 0; i < pools_.Count(); ++i) {
        idleCounts += IdleUnit(i) * std::min(pools_[i]->GetIdleWorkerCount(), kIdleCountMask);
    }
    idleCounts_.store(idleCounts);
    {
        Locked lock(pendingLock_);
        dispatching_ = true;
    }
    DispatchPending();  // jobs submitted before the start
}

void JobQueue::Push(Job* job) {
    job->AddRef();
    {
        Locked lock(pendingLock_);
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
        pendingCount_.fetch_add(1);
        // Workers that are awake and looking for work take pending jobs themselves. With
        // none looking the submitting thread hands the job to an idle worker, under the same
        // hold of the lock: a round trip through the dispatcher thread would cost two
        // wake-ups per job. A job bound to one processor is handed out at once, since the
        // workers looking may not be allowed to take it.
        const bool someoneLooks = pollingWorkers_.load() != 0 && job->GetProcessorMask() == 0;
        if (dispatching_ && !someoneLooks && idleCounts_.load() != 0) {
            DispatchPendingLocked();
        }
    }
}

void JobQueue::PushFinished(Job* job) {
    // Straight to the completed list, in the order workers finish: a stop on the finished
    // list would only cost each job two more lock round trips.
    {
        Locked lock(completedLock_);
        completed_.PushBack(job);
        completionPending_.store(1);
    }
    // Pairs with WaitForJob: the waiter marks itself sleeping and then reads the count, this
    // side counts and then reads the mark, so a waiter never sleeps through a completion and
    // no completion pays for a wake-up while nobody sleeps.
    completedCount_.fetch_add(1);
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

void JobQueue::NoteWorkerIdle(const JobThreadPool* pool) {
    if (const uint32_t poolIndex = PoolIndexOf(pool); poolIndex != kNoPool) {
        idleCounts_.fetch_add(IdleUnit(poolIndex));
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

void JobQueue::NoteWorkerSleeping(bool sleeping) {
    sleepingWorkers_.fetch_add(sleeping ? 1 : -1);
}

JobQueue::Job* JobQueue::TakeFirstFor(uint32_t processor) {
    for (Job* job : pending_) {
        const uint64_t mask = job->GetProcessorMask();
        if (mask == 0 || (processor < 64 && (mask & (uint64_t{1} << processor)) != 0)) {
            pending_.Erase(job);
            return job;
        }
    }
    return nullptr;
}

JobQueue::Job* JobQueue::TakeNextForBusyWorker(const JobThreadPool* pool) {
    if (pendingCount_.load() == 0 || PoolIndexOf(pool) == kNoPool) {
        return nullptr;
    }
    Job* job = nullptr;
    {
        Locked lock(pendingLock_);
        if (dispatching_) {
            job = TakeFirstFor(pool->GetProcessor());
        }
    }
    if (job != nullptr) {
        // Only a hint to those who look before they lock, so lowered outside the lock.
        pendingCount_.fetch_sub(1);
    }
    return job;
}

bool JobQueue::PullForWorker(JobThreadPool* pool, uint32_t workerIndex, bool mayWait) {
    if (pendingCount_.load() == 0) {
        return false;
    }
    const uint32_t poolIndex = PoolIndexOf(pool);
    if (poolIndex == kNoPool) {
        return false;  // a pool the queue does not run (made on its own)
    }
    // A polling worker never queues up for the lock: it looks again a moment later, and
    // whoever holds the lock may hand it a job meanwhile.
    if (mayWait) {
        pendingLock_.Enter();
    } else if (!pendingLock_.TryEnter()) {
        return false;
    }
    bool taken = false;
    bool wake = false;
    // A worker handed a job before the lock was taken runs that one.
    if (dispatching_ && pool->IsWorkerIdle(workerIndex)) {
        if (Job* job = TakeFirstFor(pool->GetProcessor()); job != nullptr) {
            if (pool->RunOnWorker(workerIndex, job)) {
                idleCounts_.fetch_sub(IdleUnit(poolIndex));
                taken = true;
            } else {
                pending_.PushFront(job);  // seen idle under the lock: never expected
            }
        }
        // A submitter that saw workers polling left its jobs for them, but each poller takes
        // one: while more is left than the other pollers can take, a sleeping worker is
        // woken to look as well (and, finding work, does the same in turn).
        wake = taken && pending_.Count() >= pollingWorkers_.load() &&
               sleepingWorkers_.load() > 0;
        if (wake) {
            wakersInFlight_.fetch_add(1);  // the pools stay until this wake-up is done
        }
    }
    pendingLock_.Leave();
    if (wake) {
        WakeOne();  // outside the lock: a wake-up may cost a call into the kernel
        wakersInFlight_.fetch_sub(1);
    }
    if (taken) {
        pendingCount_.fetch_sub(1);
    }
    return taken;
}

uint64_t JobQueue::GetPendingCount() {
    Locked lock(pendingLock_);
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

void JobQueue::DispatchPending() {
    // With every worker busy there is nothing to hand out: the next worker to finish
    // dispatches, and it counts itself idle before it does.
    if (idleCounts_.load() == 0) {
        return;
    }
    Locked lock(pendingLock_);
    if (!dispatching_) {
        return;
    }
    DispatchPendingLocked();
}

void JobQueue::DispatchPendingLocked() {
    uint32_t processors[64];
    uint32_t idle[64];
    qel::ut::LinkedList<Job> setAside(QueueNodeOffset());
    const uint32_t poolCount = static_cast<uint32_t>(std::min<uint64_t>(pools_.Count(), 64));
    for (uint32_t i = 0; i < poolCount; ++i) {
        processors[i] = pools_[i]->GetProcessor();
    }
    // The counts only grow behind the dispatcher's back (a worker counts itself idle after it
    // cleared its busy flag), so one look per pass, lowered as jobs go out, holds; and they
    // sit in one word, so the look costs one read however many workers finished meanwhile.
    const uint64_t idleCounts = idleCounts_.load();
    for (uint32_t i = 0; i < poolCount; ++i) {
        idle[i] = static_cast<uint32_t>(idleCounts >> (kIdleCountBits * i)) & kIdleCountMask;
    }
    while (Job* job = pending_.Front()) {
        bool restricted = false;
        const int32_t chosen = SelectPool(processors, idle, poolCount, job->GetProcessorMask(),
                                          &cursor_, &restricted);
        if (chosen >= 0) {
            pending_.Erase(job);
            if (!pools_[static_cast<uint32_t>(chosen)]->Run(job)) {
                pending_.PushFront(job);  // the pool was seen idle; never expected
                break;
            }
            --idle[chosen];
            idleCounts_.fetch_sub(IdleUnit(static_cast<uint32_t>(chosen)));
            pendingCount_.fetch_sub(1);
            continue;
        }
        if (!restricted) {
            break;  // no later job overtakes the head
        }
        pending_.Erase(job);
        setAside.PushBack(job);
    }
    while (Job* job = setAside.Front()) {
        setAside.Erase(job);
        pending_.PushBack(job);
    }
}

void JobQueue::CollectFinished() {
    qel::ut::LinkedList<Job> moved(QueueNodeOffset());
    {
        Locked lock(finishedLock_);
        while (Job* job = finished_.Front()) {
            finished_.Erase(job);
            moved.PushBack(job);
        }
    }
    Locked lock(completedLock_);
    while (Job* job = moved.Front()) {
        moved.Erase(job);
        completed_.PushBack(job);
    }
    if (!completed_.IsEmpty()) {
        completionPending_.store(1);
    }
}

int32_t JobQueue::DispatcherLoop(uint64_t argument) {
    auto* queue = reinterpret_cast<JobQueue*>(argument);
    CreateThreadTempAllocator(kDispatcherTempSize);
    while (!queue->dispatcher_.HasFinished()) {
        platform::os::WaitForSemaphore(queue->semaphore_, platform::os::kInfinite);
        if (queue->quit_.load() != 0) {
            break;
        }
        queue->DispatchPending();
        queue->CollectFinished();
    }
    DestroyThreadTempAllocator();
    return 0;
}

bool JobQueue::CompleteFinished(Job* awaited) {
    // Taken off the list under the lock and completed outside it, so that workers finishing
    // meanwhile never wait for the listeners.
    qel::ut::LinkedList<Job> taken(QueueNodeOffset());
    {
        Locked lock(completedLock_);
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
        const uint64_t seen = completedCount_.load();
        if (CompleteFinished(job) || job->IsDone()) {
            return;
        }
        // Workers complete jobs all the time while work flows: look again at once while the
        // count moves, and sleep only when it stands still.
        bool moved = false;
        for (int spin = 0; spin < kWaitSpins && !moved; ++spin) {
            moved = completedCount_.load(std::memory_order_relaxed) != seen;
            if (!moved) {
                sched_yield();
            }
        }
        if (moved) {
            continue;
        }
        sleepingWaiters_.fetch_add(1);
        if (completedCount_.load() == seen) {
            // Woken as soon as a worker completes a job, at the latest after the pause.
            platform::os::WaitForEvent(completedEvent_, kWaitSleepMs);
        }
        sleepingWaiters_.fetch_sub(1);
    }
}

}  // namespace rk::fnd
