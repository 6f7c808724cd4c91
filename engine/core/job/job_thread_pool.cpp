#include "engine/core/job/job_thread_pool.h"

#include <cstdio>
#include <new>

#include "engine/core/job/job_queue.h"
#include "engine/core/memory/allocator.h"
#include "platform/os/wait.h"

namespace rk::fnd {

JobThreadPool::Job::Job(qel::fnd::IAllocator* allocator)
    : ReferencedObject(allocator), name_(nullptr, allocator), listeners_(allocator) {}

JobThreadPool::Job::~Job() = default;

void JobThreadPool::Job::SetName(const char* text) { name_.Assign(text); }

bool JobThreadPool::Job::AddListener(JobListener* listener) {
    return listeners_.PushBack(listener);
}

void JobThreadPool::Job::PrepareSubmit(uint64_t processorMask) {
    running_.store(0);
    finished_.store(0);
    notify_.store(0);
    processorMask_ = processorMask;
    running_.store(1);
    finished_.store(0);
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
        char name[32];
        std::snprintf(name, sizeof(name), "JobTPool%d:%d", static_cast<int>(processor),
                      static_cast<int>(i));
        worker->thread.Create(kWorkerStackSize, &WorkerLoop, reinterpret_cast<uint64_t>(worker),
                              kWorkerPriority, static_cast<int32_t>(processor), name);
    }
    return pool;
}

JobThreadPool::~JobThreadPool() {
    for (uint32_t i = 0; i < workerCount_; ++i) {
        Worker& worker = workers_[i];
        worker.quit.store(1);
        platform::os::ReleaseSemaphore(worker.semaphore, 1, nullptr);
        worker.thread.WaitAndClose();
        platform::os::CloseSemaphore(worker.semaphore);
        if (worker.job != nullptr) {
            worker.job->Release();
            worker.job = nullptr;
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
    if (worker.job != nullptr) {
        worker.job->Release();
    }
    worker.job = job;
    platform::os::ReleaseSemaphore(worker.semaphore, 1, nullptr);
    return true;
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

int32_t JobThreadPool::WorkerLoop(uint64_t argument) {
    auto* worker = reinterpret_cast<Worker*>(argument);
    while (!worker->thread.HasFinished()) {
        platform::os::WaitForSemaphore(worker->semaphore, platform::os::kInfinite);
        if (worker->quit.load() != 0) {
            break;
        }
        Job* job = worker->job;
        if (job == nullptr) {
            continue;
        }
        job->Execute();
        job->AddRef();
        worker->job = nullptr;
        job->Release();
        worker->busy.store(0);
        JobQueue* owner = worker->pool->owner_;
        owner->PushFinished(job);
        job->Release();
        // The worker that just finished is awake and idle: it takes the next pending job
        // itself before any sleeping worker is woken for it.
        owner->DispatchFromWorker(worker->pool,
                                  static_cast<uint32_t>(worker - worker->pool->workers_));
    }
    return 0;
}

}  // namespace rk::fnd
