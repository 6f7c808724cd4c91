#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/job/job_thread_pool.h"
#include "engine/core/object/referenced_object.h"

namespace rk::fnd {

class LoadBufferHeap;
class LoadCommand;
class LoadWorker;
class NvmeLoadWorker;

// Sends each load command, by its kind, to the thread that runs it: WorkerIO, WorkerResource,
// the NVMe worker, or a "LoadCommand" job on the job pool. A stopping dispatcher drops new
// commands without completing them, and stopping waits for every job already handed out.
class LoadCommandDispatcher final : public ReferencedObject, public JobThreadPool::JobListener {
public:
    static constexpr int32_t kJobPriorityBase = -1000;
    static constexpr const char* kJobName = "LoadCommand";

    explicit LoadCommandDispatcher(qel::fnd::IAllocator* allocator);
    ~LoadCommandDispatcher() override;

    // The workers are not owned; the loader keeps them alive while the dispatcher runs.
    void Setup(LoadWorker* ioWorker, LoadWorker* resourceWorker, NvmeLoadWorker* nvmeWorker,
               LoadBufferHeap* bufferHeap, int32_t jobPriorityBase);

    void Dispatch(LoadCommand* command);
    // Sets stopping and returns once no job is outstanding; nothing when already stopping.
    void Stop();

    [[nodiscard]] bool IsStopping() const { return stopping_.load(std::memory_order_acquire) != 0; }
    [[nodiscard]] uint32_t GetOutstandingJobCount() const { return outstandingJobs_.load(std::memory_order_acquire); }
    [[nodiscard]] LoadBufferHeap* GetBufferHeap() const { return bufferHeap_; }

    // The job side: Execute runs a job's command on a pool thread.
    void Execute(JobThreadPool::Job& job) override;
    void OnFinished(JobThreadPool::Job& job) override { (void)job; }

private:
    // `counted`: the job already has its place in the outstanding count (a retry).
    void SubmitJob(LoadCommand* command, bool counted);
    // Executes a kind-3 command where it is (a pool thread, or the submitting thread when no
    // job queue runs); true when it asked to run again.
    bool RunJobCommand(LoadCommand* command);
    void FinishJob();

    LoadWorker* ioWorker_ = nullptr;
    LoadWorker* resourceWorker_ = nullptr;
    NvmeLoadWorker* nvmeWorker_ = nullptr;
    LoadBufferHeap* bufferHeap_ = nullptr;
    int32_t jobPriorityBase_ = kJobPriorityBase;
    std::atomic<uint8_t> stopping_{0};
    std::atomic<uint32_t> outstandingJobs_{0};
};

}  // namespace rk::fnd
