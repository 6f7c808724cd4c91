#include "engine/resource/load/load_command_dispatcher.h"

#include "engine/core/job/job_queue.h"
#include "engine/core/memory/global_allocator.h"
#include "engine/core/thread/time_stamp.h"
#include "engine/resource/load/load_command.h"
#include "engine/resource/load/load_command_job.h"
#include "engine/resource/load/load_worker.h"
#include "engine/resource/load/nvme_load_worker.h"

namespace rk::fnd {

LoadCommandDispatcher::LoadCommandDispatcher(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

LoadCommandDispatcher::~LoadCommandDispatcher() { Stop(); }

void LoadCommandDispatcher::Setup(LoadWorker* ioWorker, LoadWorker* resourceWorker, NvmeLoadWorker* nvmeWorker,
                                  LoadBufferHeap* bufferHeap, int32_t jobPriorityBase) {
    ioWorker_ = ioWorker;
    resourceWorker_ = resourceWorker;
    nvmeWorker_ = nvmeWorker;
    bufferHeap_ = bufferHeap;
    jobPriorityBase_ = jobPriorityBase;
}

void LoadCommandDispatcher::Dispatch(LoadCommand* command) {
    if (command == nullptr) {
        return;
    }
    command->AddRef();
    if (!IsStopping()) {
        switch (command->GetKind()) {
            case LoadCommandKind::kIo:
                if (ioWorker_ != nullptr) (void)ioWorker_->Push(command);
                break;
            case LoadCommandKind::kResource:
                if (resourceWorker_ != nullptr) (void)resourceWorker_->Push(command);
                break;
            case LoadCommandKind::kNvme:
                // Without its own worker an "nvme:" read is an ordinary read.
                if (nvmeWorker_ != nullptr && nvmeWorker_->IsStarted()) {
                    (void)nvmeWorker_->Push(command);
                } else if (ioWorker_ != nullptr) {
                    (void)ioWorker_->Push(command);
                }
                break;
            case LoadCommandKind::kJob:
                SubmitJob(command, false);
                break;
        }
    }
    command->Release();
}

void LoadCommandDispatcher::Stop() {
    uint8_t expected = 0;
    if (!stopping_.compare_exchange_strong(expected, 1, std::memory_order_acq_rel)) {
        return;
    }
    while (outstandingJobs_.load(std::memory_order_acquire) != 0) {
        qel::fnd::Sleep(1);
    }
}

void LoadCommandDispatcher::SubmitJob(LoadCommand* command, bool counted) {
    if (!counted) {
        outstandingJobs_.fetch_add(1, std::memory_order_acq_rel);
    }
    JobQueue* queue = JobQueue::GetInstance();
    qel::fnd::IAllocator* allocator = GetAllocator() != nullptr ? GetAllocator() : GetGlobalAllocator();
    LoadCommandJob* job = nullptr;
    if (queue != nullptr && queue->IsEnabled() && queue->IsStarted() && allocator != nullptr) {
        job = new (allocator) LoadCommandJob(allocator, this, command);
    }
    if (job == nullptr) {
        // No job queue runs to take it (or no memory for the job): the work is done here, so
        // that the command still completes and stopping does not wait for it forever.
        while (RunJobCommand(command) && !IsStopping()) {
            qel::fnd::Sleep(1);
        }
        command->RunCompletion(this);
        FinishJob();
        return;
    }
    job->AddRef();
    job->SetName(kJobName);
    (void)job->AddListener(LoadCommandJob::GetListener());
    job->SetPriority(static_cast<int32_t>(command->GetPriority()) + jobPriorityBase_);
    job->Submit(0);
    job->Release();
}

bool LoadCommandDispatcher::RunJobCommand(LoadCommand* command) {
    if (command->IsCancelled()) {
        return false;
    }
    LoadCommandContext context{this, 0};
    command->Execute(context);
    return context.retry != 0;
}

void LoadCommandDispatcher::Execute(JobThreadPool::Job& job) {
    auto& loadJob = static_cast<LoadCommandJob&>(job);
    LoadCommand* command = loadJob.GetCommand();
    if (command == nullptr) {
        return;
    }
    const bool retry = RunJobCommand(command);
    if (retry && !IsStopping()) {
        // The new job takes over this job's place in the outstanding count.
        command->AddRef();
        loadJob.ReleaseCommand();
        SubmitJob(command, true);
        command->Release();
        return;
    }
    command->RunCompletion(this);
    loadJob.ReleaseCommand();
    FinishJob();
}

void LoadCommandDispatcher::FinishJob() { outstandingJobs_.fetch_sub(1, std::memory_order_acq_rel); }

}  // namespace rk::fnd
