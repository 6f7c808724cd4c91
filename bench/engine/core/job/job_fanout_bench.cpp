// 10,000 tiny jobs fanned out and joined: through the runtime's simple job system and
// through the job queue, against a plain condition-variable pool of std::thread and
// oneTBB's task_group with the same number of threads doing the work (and, for the job
// queue, oneTBB with its workers alone doing the work).
#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/engine/core/job/job_queue_worker_count.h"
#include "engine/core/job/job_queue.h"
#include "engine/core/job/job_thread_pool.h"
#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/registration/singleton_node.h"

#if defined(HAVE_TBB)
#include <oneapi/tbb/task_arena.h>
#include <oneapi/tbb/task_group.h>
#endif

namespace {

using qel::bench::JobQueueWorkerCount;

constexpr int kJobCount = 10000;
// Threads that share a loaded machine swing from run to run: each figure is the median of
// several runs, each run long enough for hundreds of fan-outs.
constexpr int kFanOutRepetitions = 7;
constexpr double kFanOutMinSeconds = 0.3;

// The work of one job: a few operations on its own slot.
inline void TinyWork(uint64_t* slot, uint64_t index) { *slot = index * 2654435761u + 7; }

void CheckResults(benchmark::State& state, const std::vector<uint64_t>& results) {
    for (int i = 0; i < kJobCount; ++i) {
        if (results[i] != static_cast<uint64_t>(i) * 2654435761u + 7) {
            state.SkipWithError("a job did not run");
            return;
        }
    }
}

// ---- simple job system: three workers, the waiting thread helps -------------------------

struct SimplePayload {
    uint64_t* results;
    uint64_t index;
};

void SimpleTinyJob(rk::wolm::MTSimpleJob* job) {
    SimplePayload payload;
    __builtin_memcpy(&payload, job->Payload, sizeof(payload));
    TinyWork(payload.results + payload.index, payload.index);
}

// Fans out `count` jobs from `first` in batches of `batch` entries and joins them.
void SimpleFanOut(uint64_t* results, int first, int count, int batch) {
    rk::wolm::MTSimpleJobJoint* signal = rk::wolm::rkMTSimpleJobCreateFinishSignal("bench");
    rk::wolm::rkMTSimpleJobJointLock(signal);
    for (int i = first; i < first + count; i += batch) {
        if (batch > 1) rk::wolm::rkMTSimpleBeginJobEntrySmall();
        for (int j = i; j < i + batch && j < first + count; ++j) {
            rk::wolm::MTSimpleJob* job = rk::wolm::rkMTSimpleJobAllocate();
            job->Function = &SimpleTinyJob;
            const SimplePayload payload{results, static_cast<uint64_t>(j)};
            __builtin_memcpy(job->Payload, &payload, sizeof(payload));
            rk::wolm::rkMTSimpleJobBind(job, signal);
            rk::wolm::rkMTSimpleJobEntryInternal(job, 0);
        }
        if (batch > 1) rk::wolm::rkMTSimpleEndJobEntrySmall();
    }
    rk::wolm::rkMTSimpleJobJointUnlock(signal);
    rk::wolm::rkMTSimpleJobBlockUntilSignal(signal);
    rk::wolm::rkMTSimpleJobJointRelease(signal);
}

// Arguments: entries per batch (1: every entry wakes the workers), jobs per fan-out (10,000
// at once outruns the 2,047 job slots, and allocation then sleeps until slots come back).
void BM_FanOut_SimpleJob(benchmark::State& state) {
    rk::wolm::InitializeJobSystem(0, nullptr, true);
    std::vector<uint64_t> results(kJobCount);
    const int batch = static_cast<int>(state.range(0));
    const int round = static_cast<int>(state.range(1));
    SimpleFanOut(results.data(), 0, round, batch);  // the first jobs begin the workers, untimed
    for (auto _ : state) {
        for (int first = 0; first < kJobCount; first += round) {
            SimpleFanOut(results.data(), first, round, batch);
        }
    }
    CheckResults(state, results);
    state.SetItemsProcessed(state.iterations() * kJobCount);
    state.counters["threads"] = 4;  // three workers and the waiting thread
    rk::wolm::ReleaseJobSystem();
}
BENCHMARK(BM_FanOut_SimpleJob)
    ->Args({1, kJobCount})->Args({256, kJobCount})->Args({1, 2000})->Args({256, 2000})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kFanOutMinSeconds)
    ->Repetitions(kFanOutRepetitions)->ReportAggregatesOnly(true);

// ---- job queue: pinned pools per processor, the waiting thread only completes -----------

class MallocAllocator final : public qel::fnd::IAllocator {
public:
    void* Alloc(uint64_t size, int32_t alignment) override {
        size_t align = static_cast<size_t>(alignment < 0 ? -alignment : alignment);
        if (align < 16) align = 16;
        return std::aligned_alloc(align, (size + align - 1) / align * align);
    }
    void Free(void* block) override { std::free(block); }
};

class TinyListener final : public rk::fnd::JobThreadPool::JobListener {
public:
    void Execute(rk::fnd::JobThreadPool::Job& job) override {
        const auto index = static_cast<uint64_t>(job.GetPriority());
        TinyWork(results + index, index);
    }
    void OnFinished(rk::fnd::JobThreadPool::Job&) override {}
    uint64_t* results = nullptr;
};

void BM_FanOut_JobQueue(benchmark::State& state) {
    using rk::fnd::JobQueue;
    using Job = rk::fnd::JobThreadPool::Job;
    MallocAllocator allocator;
    auto* queue = new (&allocator) JobQueue(&allocator);
    queue->AddRef();
    JobQueue::GetSingletonNode().instance = queue;
    queue->Start(rk::fnd::JobQueueSettings::FromEnvironment());

    std::vector<uint64_t> results(kJobCount);
    TinyListener listener;
    listener.results = results.data();
    std::vector<Job*> jobs;
    for (int i = 0; i < kJobCount; ++i) {
        Job* job = new (&allocator) Job(&allocator);
        job->AddRef();
        job->SetPriority(i);  // also its index: equal work, submission order kept
        job->AddListener(&listener);
        jobs.push_back(job);
    }
    // The queue makes its threads with its first job; its peers make theirs before the timing too.
    jobs.front()->Submit(0);
    jobs.front()->Wait();
    for (auto _ : state) {
        for (Job* job : jobs) job->Submit(0);
        for (Job* job : jobs) job->Wait();
    }
    CheckResults(state, results);
    state.SetItemsProcessed(state.iterations() * kJobCount);
    state.counters["threads"] = JobQueueWorkerCount();
    for (Job* job : jobs) job->Release();
    JobQueue::GetSingletonNode().instance = nullptr;
    queue->Release();
}
BENCHMARK(BM_FanOut_JobQueue)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->MinTime(kFanOutMinSeconds)->Repetitions(kFanOutRepetitions)->ReportAggregatesOnly(true);

// ---- a plain pool of std::thread over one mutex, one condition variable and a deque -----

class ConditionPool {
public:
    explicit ConditionPool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Loop(); });
    }
    ~ConditionPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }
    void Submit(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
            ++outstanding_;
        }
        wake_.notify_one();
    }
    void WaitAll() {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return outstanding_ == 0; });
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return quit_ || !tasks_.empty(); });
            if (tasks_.empty()) return;
            std::function<void()> task = std::move(tasks_.front());
            tasks_.pop_front();
            lock.unlock();
            task();
            lock.lock();
            if (--outstanding_ == 0) done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    std::deque<std::function<void()>> tasks_;
    int outstanding_ = 0;
    bool quit_ = false;
    std::vector<std::thread> threads_;
};

void BM_FanOut_StdThreadPool(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    ConditionPool pool(workers);
    std::vector<uint64_t> results(kJobCount);
    uint64_t* data = results.data();
    for (auto _ : state) {
        for (int i = 0; i < kJobCount; ++i) {
            pool.Submit([data, i] { TinyWork(data + i, static_cast<uint64_t>(i)); });
        }
        pool.WaitAll();
    }
    CheckResults(state, results);
    state.SetItemsProcessed(state.iterations() * kJobCount);
    state.counters["threads"] = workers;
}
// 4: as many threads as the simple job system (its waiting thread helps); the second
// argument: the job queue's worker count on this machine.
BENCHMARK(BM_FanOut_StdThreadPool)->Arg(4)->Arg(static_cast<int64_t>(JobQueueWorkerCount()))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kFanOutMinSeconds)
    ->Repetitions(kFanOutRepetitions)->ReportAggregatesOnly(true);

#if defined(HAVE_TBB)
void BM_FanOut_TbbTaskGroup(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    oneapi::tbb::task_arena arena(threads);
    std::vector<uint64_t> results(kJobCount);
    uint64_t* data = results.data();
    for (auto _ : state) {
        arena.execute([&] {
            oneapi::tbb::task_group group;
            for (int i = 0; i < kJobCount; ++i) {
                group.run([data, i] { TinyWork(data + i, static_cast<uint64_t>(i)); });
            }
            group.wait();
        });
    }
    CheckResults(state, results);
    state.SetItemsProcessed(state.iterations() * kJobCount);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FanOut_TbbTaskGroup)->Arg(4)->Arg(static_cast<int64_t>(JobQueueWorkerCount()))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kFanOutMinSeconds)
    ->Repetitions(kFanOutRepetitions)->ReportAggregatesOnly(true);

// The task group's waiting thread runs most of the tasks itself, from its own deque, so they
// never cross to another processor. The job queue runs every job on its pinned workers and
// leaves the main thread's processor free: the peer of the same shape enqueues every task to
// an arena that the submitting thread never joins, and only waits for the count of tasks run.
void BM_FanOut_TbbWorkersOnly(benchmark::State& state) {
    const int threads = static_cast<int>(state.range(0));
    oneapi::tbb::task_arena arena(threads);
    std::vector<uint64_t> results(kJobCount);
    uint64_t* data = results.data();
    std::atomic<int> done{0};
    for (auto _ : state) {
        done.store(0, std::memory_order_relaxed);
        for (int i = 0; i < kJobCount; ++i) {
            arena.enqueue([data, i, &done] {
                TinyWork(data + i, static_cast<uint64_t>(i));
                done.fetch_add(1, std::memory_order_release);
            });
        }
        while (done.load(std::memory_order_acquire) != kJobCount) {
            std::this_thread::yield();
        }
    }
    CheckResults(state, results);
    state.SetItemsProcessed(state.iterations() * kJobCount);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FanOut_TbbWorkersOnly)->Arg(static_cast<int64_t>(JobQueueWorkerCount()))
    ->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(kFanOutMinSeconds)
    ->Repetitions(kFanOutRepetitions)->ReportAggregatesOnly(true);
#endif

}  // namespace
