#include "engine/core/job/job_thread_pool.h"

#include <sched.h>

#include <cstdio>
#include <new>

#include "engine/core/job/job_queue.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/thread/thread.h"
#include "platform/os/thread.h"
#include "platform/os/wait.h"
#include "platform/os/processor.h"

namespace rk::fnd {

namespace {

// An idle worker polls for its next job before it sleeps: with a stream of small jobs the
// next one usually comes within microseconds, far sooner than a sleep and wake-up take.
// It pauses between looks while the other workers of its pool (pinned to the same
// processor) are idle too; while one of them holds a job it gives the processor away
// instead, because that job only runs when it yields.
constexpr int kPoolPollLooks = 100;

}  // namespace

JobThreadPool::Job::Job(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), name_(nullptr, allocator), listeners_(allocator) {}

JobThreadPool::Job::~Job() = default;

void JobThreadPool::Job::SetName(const char* text) { name_.Assign(text); }

bool JobThreadPool::Job::AddListener(JobListener* listener) {
    return listeners_.PushBack(listener);
}

void JobThreadPool::Job::PrepareSubmit(uint64_t processorMask) {
    // Plain stores: the push that follows publishes them to the worker and any reader.
    notify_.store(0, std::memory_order_relaxed);
    processorMask_ = processorMask;
    running_.store(1, std::memory_order_relaxed);
    finished_.store(0, std::memory_order_relaxed);
}

void JobThreadPool::Job::Submit(uint64_t processorMask) {
    JobQueue* queue = JobQueue::GetInstance();
    if (queue == nullptr) {
        return;  // nothing could ever finish it: leave it done
    }
    PrepareSubmit(processorMask);
    queue->Push(this);
}

void JobThreadPool::Job::Wait() {
    if (JobQueue* queue = JobQueue::GetInstance(); queue != nullptr) {
        queue->WaitForJob(this);
    }
}

void JobThreadPool::Job::Execute() {
    for (JobListener* listener : listeners_) {
        listener->Execute(*this);
    }
}

void JobThreadPool::Job::NotifyListeners() {
    if (notify_.load() == 0) {
        return;
    }
    for (JobListener* listener : listeners_) {
        listener->OnNotify(*this);
    }
}

bool JobThreadPool::Job::Finish() {
    for (JobListener* listener : listeners_) {
        listener->OnFinished(*this);
    }
    const uint8_t wasFinished = finished_.exchange(1);
    running_.exchange(0);
    return wasFinished != 0;
}

JobThreadPool::JobThreadPool(JobQueue* owner, uint32_t workerCount, uint32_t processor)
    : owner_(owner), workerCount_(workerCount), processor_(processor) {}

JobThreadPool* JobThreadPool::Create(JobQueue* owner, uint32_t workerCount, uint32_t processor,
                                     qel::fnd::IAllocator* allocator) {
    JobThreadPool* pool = CreateUnstarted(owner, workerCount, processor, allocator);
    if (pool != nullptr) {
        pool->BeginWorkers();
        pool->AwaitWorkerStarts();
    }
    return pool;
}

void JobThreadPool::AwaitWorkerStarts() {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        workers_[i].thread.AwaitStart();
    }
}

JobThreadPool* JobThreadPool::CreateUnstarted(JobQueue* owner, uint32_t workerCount, uint32_t processor,
                                              qel::fnd::IAllocator* allocator) {
    if (allocator == nullptr) {
        return nullptr;
    }
    auto* pool = new (allocator) JobThreadPool(owner, workerCount, processor);
    if (pool == nullptr) {
        return nullptr;
    }
    void* records = workerCount != 0 ? allocator->Alloc(sizeof(Worker) * workerCount, 8) : nullptr;
    if (workerCount != 0 && records == nullptr) {
        pool->workerCount_ = 0;
        delete pool;
        return nullptr;
    }
    pool->workers_ = static_cast<Worker*>(records);
    for (uint32_t i = 0; i < workerCount; ++i) {
        Worker* worker = new (&pool->workers_[i]) Worker();
        worker->pool = pool;
        worker->processor = processor;
        worker->semaphore = platform::os::CreateSemaphore(0, 1);
    }
    return pool;
}

void JobThreadPool::BeginWorkers() {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        Worker& worker = workers_[i];
        char name[32];
        std::snprintf(name, sizeof(name), "JobTPool%d:%d", static_cast<int>(processor_), static_cast<int>(i));
        worker.thread.BeginCreate(kWorkerStackSize, &WorkerLoop, reinterpret_cast<uint64_t>(&worker), kWorkerPriority,
                                  static_cast<int32_t>(processor_), name);
    }
}

void JobThreadPool::RequestQuit() {
    const uint64_t anyProcessor = qel::fnd::GetActiveProcessorMask();
    for (uint32_t i = 0; i < workerCount_; ++i) {
        Worker& worker = workers_[i];
        // Its last steps may run on any processor: pinned, it would wait for its own one,
        // however busy, while the program's end waits for it.
        platform::os::SetThreadAffinityMask(worker.thread.GetHandle(), anyProcessor);
        // A second request finds the semaphore released already and changes nothing.
        worker.quit.store(1);
        platform::os::ReleaseSemaphore(worker.semaphore, 1, nullptr);
    }
}

JobThreadPool::~JobThreadPool() {
    RequestQuit();
    for (uint32_t i = 0; i < workerCount_; ++i) {
        Worker& worker = workers_[i];
        worker.thread.WaitAndClose();
        platform::os::CloseSemaphore(worker.semaphore);
        if (Job* job = worker.job.exchange(nullptr); job != nullptr) {
            job->Release();
        }
        worker.~Worker();
    }
    if (workers_ != nullptr && GetAllocator() != nullptr) {
        GetAllocator()->Free(workers_);
    }
    workers_ = nullptr;
}

bool JobThreadPool::Run(Job* job) {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        if (RunOnWorker(i, job)) {
            return true;
        }
    }
    return false;
}

bool JobThreadPool::RunOnWorker(uint32_t index, Job* job) {
    if (index >= workerCount_) {
        return false;
    }
    Worker& worker = workers_[index];
    if (worker.busy.load() != 0 || worker.busy.exchange(1) != 0) {
        return false;
    }
    job->AddRef();
    if (Job* stale = worker.job.exchange(job); stale != nullptr) {
        stale->Release();
    }
    // Pairs with AwaitJob: the worker marks itself sleeping and then looks for a job, this
    // side stores the job and then looks at the mark, so at least one of the two sees the
    // other and the job is never left with its worker asleep.
    if (worker.sleeping.exchange(0) != 0) {
        platform::os::ReleaseSemaphore(worker.semaphore, 1, nullptr);
    }
    return true;
}

bool JobThreadPool::WakeSleepingWorker() {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        // Whoever clears the mark releases the semaphore, so each sleep is woken once.
        if (workers_[i].sleeping.load() != 0 && workers_[i].sleeping.exchange(0) != 0) {
            platform::os::ReleaseSemaphore(workers_[i].semaphore, 1, nullptr);
            return true;
        }
    }
    return false;
}

bool JobThreadPool::AnyOtherWorkerBusy(uint32_t index) const {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        if (i != index && workers_[i].busy.load(std::memory_order_relaxed) != 0) {
            return true;
        }
    }
    return false;
}

uint32_t JobThreadPool::GetIdleWorkerCount() const {
    uint32_t idle = 0;
    for (uint32_t i = 0; i < workerCount_; ++i) {
        if (workers_[i].busy.load() == 0) {
            ++idle;
        }
    }
    return idle;
}

JobThreadPool::Job* JobThreadPool::PollForJob(Worker* worker, uint32_t index) {
    JobQueue* owner = worker->pool->owner_;
    owner->BeginPolling();
    Job* found = nullptr;
    for (int look = 0; look < kPoolPollLooks; ++look) {
        if (worker->quit.load(std::memory_order_relaxed) != 0) {
            break;
        }
        if (Job* job = worker->job.load(std::memory_order_acquire); job != nullptr) {
            found = job;
            break;
        }
        if (owner->PullForWorker(worker->pool, index, true)) {
            found = worker->job.load();
            break;
        }
        if (worker->pool->AnyOtherWorkerBusy(index)) {
            sched_yield();
        } else {
            platform::os::YieldProcessor();
        }
    }
    // Pairs with the queue filling its ring: a thread that saw this worker polling woke
    // nobody, so after the worker stopped counting as polling, it looks once more (the
    // caller, when it found nothing) or passes the wake-up on (when it found a job).
    owner->EndPolling();
    if (found != nullptr) {
        owner->PassOnWakeUp();
    }
    return found;
}

JobThreadPool::Job* JobThreadPool::AwaitJob(Worker* worker, uint32_t index) {
    JobQueue* owner = worker->pool->owner_;
    for (;;) {
        if (Job* job = PollForJob(worker, index); job != nullptr || worker->quit.load() != 0) {
            return job;
        }
        if (owner->PullForWorker(worker->pool, index, false)) {
            return worker->job.load();
        }
        // Pairs with RunOnWorker and with the queue filling its ring: marked sleeping before
        // the last look at the record and at the ring.
        worker->sleeping.store(1);
        owner->NoteWorkerSleeping(true);
        Job* job = worker->job.load();
        if (job == nullptr && owner->HasJobsToHandOut()) {
            // Jobs came while the worker was giving up: it polls again instead. Its mark goes
            // first, so that no waker takes it for a sleeper and spends its wake-up on it;
            // a wake-up already spent on it is passed on when it takes a job.
            worker->sleeping.store(0);
            owner->NoteWorkerSleeping(false);
            continue;
        }
        if (job == nullptr && worker->quit.load() == 0) {
            // A release made for an earlier sleep that found its job at the last look may
            // still be counted: the loop then simply polls again.
            platform::os::WaitForSemaphore(worker->semaphore, platform::os::kInfinite);
            job = worker->job.load();
        }
        worker->sleeping.store(0);
        owner->NoteWorkerSleeping(false);
        if (worker->quit.load() != 0) {
            return nullptr;
        }
        if (job != nullptr) {
            return job;
        }
    }
}

void JobThreadPool::FinishJob(Worker* worker, Job* job, Job* next) {
    if (next != nullptr) {
        next->AddRef();  // the worker's reference; the queue's came along from the list
    }
    // The worker's reference to the finished job is kept until it has been pushed, rather
    // than a reference of its own taken and the worker's dropped at once.
    Job* held = worker->job.exchange(next);
    if (next == nullptr) {
        worker->busy.store(0);
    }
    JobQueue* owner = worker->pool->owner_;
    owner->PushFinished(job);
    if (held != nullptr) {
        held->Release();
    }
    if (next == nullptr) {
        owner->NoteWorkerIdle(worker->pool);  // after the flag: never counted idle while busy
    }
}

int32_t JobThreadPool::WorkerLoop(uint64_t argument) {
    auto* worker = reinterpret_cast<Worker*>(argument);
    const auto index = static_cast<uint32_t>(worker - worker->pool->workers_);
    JobQueue* owner = worker->pool->owner_;
    while (!worker->thread.HasFinished()) {
        Job* job = AwaitJob(worker, index);
        while (job != nullptr) {
            job->Execute();
            // The next job is taken before this one is let go, so that the worker stays
            // busy and the idle counts are left alone while work keeps coming.
            Job* next = worker->quit.load() == 0 ? owner->TakeNextForBusyWorker(worker->pool)
                                                 : nullptr;
            FinishJob(worker, job, next);
            job = next;
        }
        if (worker->quit.load() != 0) {
            break;
        }
    }
    return 0;
}

}  // namespace rk::fnd
