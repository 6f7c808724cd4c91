#pragma once
#include <atomic>
#include <cstdint>

#include "engine/core/container/array.h"
#include "engine/core/container/linked_list.h"
#include "engine/core/object/referenced_object.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/core/thread/thread.h"
#include "platform/os/semaphore.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::fnd {

class JobQueue;

// Worker threads pinned to one processor, each running one job at a time; the worker side of
// the job queue.
class JobThreadPool final : public ReferencedObject {
public:
    class Job;

    // Does a job's work: `Execute` on a worker thread, `OnFinished` (and `OnNotify` for jobs
    // that ask for it) on the main thread once the job has come back through the queue.
    // Listeners are not owned by the job.
    class JobListener {
    public:
        virtual ~JobListener() = default;
        virtual void Execute(Job& job) = 0;
        virtual void OnFinished(Job& job) = 0;
        virtual void OnNotify(Job& /*job*/) {}
    };

    // The reference-counted unit of work that the queue moves between its lists. Made with
    // an allocator, so it is counted and freed through it when the last reference goes.
    class Job : public ReferencedObject {
    public:
        explicit Job(qel::fnd::IAllocator* allocator);
        ~Job() override;

        void SetName(const char* text);
        [[nodiscard]] const char* GetName() const { return name_.GetCString(); }
        // Appends a listener; false when the list cannot grow.
        bool AddListener(JobListener* listener);
        [[nodiscard]] uint64_t GetListenerCount() const { return listeners_.Count(); }

        // Lower values run first.
        void SetPriority(int32_t priority) { priority_ = priority; }
        [[nodiscard]] int32_t GetPriority() const { return priority_; }
        [[nodiscard]] uint64_t GetProcessorMask() const { return processorMask_; }

        // Hands the job to the engine's job queue; 0 lets any pool run it, otherwise only
        // pools of the mask's processors may. Without a job queue nothing happens.
        void Submit(uint64_t processorMask);
        [[nodiscard]] bool IsDone() const { return finished_.load() != 0; }
        [[nodiscard]] bool IsRunning() const { return running_.load() != 0; }
        // Waits on the engine's job queue until the job has been finished.
        void Wait();

        void Execute();
        void NotifyListeners();
        // Tells the listeners, then marks the job finished and not running; answers whether
        // it was finished before.
        bool Finish();

        // The job queue's lists run through this node.
        qel::ut::ListNode queueNode;

    protected:
        // Completion also calls `OnNotify` when set (after submission).
        void SetNotify(bool notify) { notify_.store(notify ? 1 : 0); }

    private:
        friend class JobQueue;
        void PrepareSubmit(uint64_t processorMask);

        qel::ut::DynamicString name_;
        qel::ut::Array<JobListener*> listeners_;
        std::atomic<uint8_t> running_{0};
        std::atomic<uint8_t> finished_{1};
        std::atomic<uint8_t> notify_{0};
        uint64_t processorMask_ = 0;
        int32_t priority_ = 0;
    };

    static constexpr uint64_t kWorkerStackSize = 0x14000;
    static constexpr int32_t kWorkerPriority = -2;  // lowest

    // Null when the pool or its workers' records cannot be allocated.
    [[nodiscard]] static JobThreadPool* Create(JobQueue* owner, uint32_t workerCount,
                                               uint32_t processor,
                                               qel::fnd::IAllocator* allocator);
    // Create with the workers' records only: jobs may be handed to them, but none runs before
    // BeginWorkers and AwaitWorkerStarts, which an owner of several pools calls for all of
    // them in turn, so that their workers' starts are waited for side by side.
    [[nodiscard]] static JobThreadPool* CreateUnstarted(JobQueue* owner, uint32_t workerCount, uint32_t processor,
                                                        qel::fnd::IAllocator* allocator);
    void BeginWorkers();
    void AwaitWorkerStarts();
    // Stops every worker (each finishes the job it runs) and frees the records.
    ~JobThreadPool() override;
    // Tells every worker to end once its job is done, waiting for none of them: an owner that
    // ends several pools tells them all first, so that their workers, each pinned to its own
    // processor, end side by side instead of one after another.
    void RequestQuit();

    // Gives the job to the first idle worker; false when every worker is busy. Called by the
    // dispatcher only.
    bool Run(Job* job);
    // Gives the job to worker `index` when it is idle; false (nothing changed) otherwise.
    bool RunOnWorker(uint32_t index, Job* job);
    // Wakes one sleeping worker without a job, to look for pending work itself; false when
    // none sleeps.
    bool WakeSleepingWorker();
    [[nodiscard]] uint32_t GetIdleWorkerCount() const;
    // Whether a worker of the pool other than `index` holds a job.
    [[nodiscard]] bool AnyOtherWorkerBusy(uint32_t index) const;
    [[nodiscard]] bool IsWorkerIdle(uint32_t index) const {
        return index < workerCount_ && workers_[index].busy.load() == 0;
    }
    [[nodiscard]] uint32_t GetWorkerCount() const { return workerCount_; }
    [[nodiscard]] uint32_t GetProcessor() const { return processor_; }
    [[nodiscard]] JobQueue* GetOwner() const { return owner_; }

private:
    struct Worker {
        JobThreadPool* pool = nullptr;
        uint32_t processor = 0;
        qel::fnd::Thread thread;
        platform::os::SemaphoreHandle semaphore = nullptr;
        std::atomic<uint8_t> quit{0};
        std::atomic<uint8_t> busy{0};
        std::atomic<Job*> job{nullptr};  // holds one reference while set
        // Set while the worker sleeps on its semaphore (or is about to): only then does
        // handing it a job release the semaphore, so a worker that polls costs no wake-up.
        std::atomic<uint8_t> sleeping{0};
    };

    JobThreadPool(JobQueue* owner, uint32_t workerCount, uint32_t processor);
    static int32_t WorkerLoop(uint64_t argument);
    // The job handed to the worker or pulled by it, polling a while before it sleeps; null
    // once told to quit.
    static Job* AwaitJob(Worker* worker, uint32_t index);
    // Polls a while for a job handed to the worker or pending for its processor.
    static Job* PollForJob(Worker* worker, uint32_t index);
    // Lets go of the finished job and puts `next` (taken while busy, or null) in its place.
    static void FinishJob(Worker* worker, Job* job, Job* next);

    JobQueue* owner_;
    Worker* workers_ = nullptr;
    uint32_t workerCount_;
    uint32_t processor_;
};

}  // namespace rk::fnd
