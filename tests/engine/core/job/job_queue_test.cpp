#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/config/config_store.h"
#include "engine/core/job/job_queue.h"
#include "engine/core/job/job_thread_pool.h"
#include "engine/core/memory/allocator.h"
#include "engine/core/registration/singleton_node.h"
#include "platform/os/thread.h"
#include "tests/support/counting_allocator.h"

namespace {

using rk::fnd::JobQueue;
using rk::fnd::JobQueueSettings;
using rk::fnd::JobThreadPool;
using Job = JobThreadPool::Job;

// Heap allocator usable from every thread, counting live blocks so that leaks show.
using LiveCountingAllocator = test_support::CountingAllocator;

JobQueueSettings Settings(uint32_t processors, uint64_t mask, uint32_t main, bool enabled = true) {
    JobQueueSettings settings;
    settings.enabled = enabled;
    settings.processorCount = processors;
    settings.activeProcessorMask = mask;
    settings.mainProcessor = main;
    return settings;
}

// A queue of the test's own, installed as the engine's job queue while it lives.
class JobQueueTest : public ::testing::Test {
protected:
    void TearDown() override {
        DestroyQueue();
        EXPECT_EQ(allocator_.LiveBlocks(), 0u) << "every job, pool and record was given back";
    }
    JobQueue* MakeQueue(const JobQueueSettings& settings) {
        InstallUnstartedQueue();
        queue_->Start(settings);
        return queue_;
    }
    JobQueue* InstallUnstartedQueue() {
        queue_ = new (&allocator_) JobQueue(&allocator_);
        queue_->AddRef();
        JobQueue::GetSingletonNode().instance = queue_;
        return queue_;
    }
    void DestroyQueue() {
        if (queue_ != nullptr) {
            JobQueue::GetSingletonNode().instance = nullptr;
            queue_->Release();
            queue_ = nullptr;
        }
    }
    Job* MakeJob(const char* name, int32_t priority = 0) {
        Job* job = new (&allocator_) Job(&allocator_);
        job->AddRef();
        job->SetName(name);
        job->SetPriority(priority);
        return job;
    }

    LiveCountingAllocator allocator_;
    JobQueue* queue_ = nullptr;
};

// Records on which thread each operation ran, in order.
class RecordingListener final : public JobThreadPool::JobListener {
public:
    void Execute(Job& job) override {
        std::lock_guard<std::mutex> lock(mutex);
        executed += job.GetName();
        executed += ' ';
        executeThread = platform::os::GetCurrentThreadId();
    }
    void OnFinished(Job& job) override {
        std::lock_guard<std::mutex> lock(mutex);
        finished += job.GetName();
        finished += ' ';
        finishThread = platform::os::GetCurrentThreadId();
    }
    void OnNotify(Job&) override { notified.fetch_add(1); }

    std::mutex mutex;
    std::string executed;
    std::string finished;
    uint32_t executeThread = 0;
    uint32_t finishThread = 0;
    std::atomic<int> notified{0};
};

// Holds every worker that runs it until opened (or until a generous deadline, so that a
// broken queue fails the test instead of hanging it).
class GateListener final : public JobThreadPool::JobListener {
public:
    void Execute(Job&) override {
        std::unique_lock<std::mutex> lock(mutex_);
        entered_.fetch_add(1);
        changed_.notify_all();
        changed_.wait_for(lock, std::chrono::seconds(30), [&] { return opened_ > 0; });
        --opened_;
    }
    void OnFinished(Job&) override {}
    void Open(int count) {
        std::lock_guard<std::mutex> lock(mutex_);
        opened_ += count;
        changed_.notify_all();
    }
    bool WaitEntered(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30),
                                 [&] { return entered_.load() >= count; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::atomic<int> entered_{0};
    int opened_ = 0;
};

struct PoolCase {
    uint32_t processors;
    uint32_t pools;
    uint32_t workers;
};
void PrintTo(const PoolCase& c, std::ostream* out) { *out << c.processors << " processors"; }
class PoolCountTest : public ::testing::TestWithParam<PoolCase> {};
TEST_P(PoolCountTest, FollowsTheProcessorCount) {
    const PoolCase& c = GetParam();
    EXPECT_EQ(JobQueue::PoolCountFor(c.processors), c.pools);
    EXPECT_EQ(JobQueue::WorkersPerPoolFor(c.pools), c.workers);
}
INSTANTIATE_TEST_SUITE_P(Table, PoolCountTest,
                         ::testing::Values(PoolCase{1, 1, 6}, PoolCase{2, 1, 6}, PoolCase{3, 2, 6},
                                           PoolCase{4, 3, 4}, PoolCase{5, 4, 3}, PoolCase{6, 5, 3},
                                           PoolCase{7, 6, 2}, PoolCase{12, 11, 2},
                                           PoolCase{13, 12, 1}, PoolCase{16, 15, 1},
                                           PoolCase{64, 15, 1}));

struct StartCase {
    uint32_t processors;
    uint64_t mask;
    uint32_t mainProcessor;
    std::vector<uint32_t> poolProcessors;
    uint32_t workers;
};
void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.processors << " processors, main on " << c.mainProcessor;
}
class JobQueueStartTest : public JobQueueTest, public ::testing::WithParamInterface<StartCase> {};
TEST_P(JobQueueStartTest, MakesOnePinnedPoolPerProcessorBesideTheMainThreads) {
    const StartCase& c = GetParam();
    MakeQueue(Settings(c.processors, c.mask, c.mainProcessor));
    ASSERT_EQ(queue_->GetPoolCount(), c.poolProcessors.size());
    for (uint32_t i = 0; i < queue_->GetPoolCount(); ++i) {
        EXPECT_EQ(queue_->GetPool(i)->GetProcessor(), c.poolProcessors[i]);
        EXPECT_EQ(queue_->GetPool(i)->GetWorkerCount(), c.workers);
        EXPECT_EQ(queue_->GetPool(i)->GetIdleWorkerCount(), c.workers);
    }
}
INSTANTIATE_TEST_SUITE_P(
    Machines, JobQueueStartTest,
    ::testing::Values(StartCase{4, 0xF, 0, {1, 2, 3}, 4}, StartCase{4, 0xF, 2, {0, 1, 3}, 4},
                      StartCase{2, 0x3, 1, {0}, 6},
                      StartCase{16, 0xFFFF, 5, {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 1},
                      StartCase{24, 0xFFFFFF, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, 1},
                      // One processor, and it runs the main thread: the pool shares it.
                      StartCase{1, 0x1, 0, {0}, 6}));

TEST_F(JobQueueTest, RunsAJobOnAWorkerAndCompletesItOnTheMainThread) {
    MakeQueue(Settings(2, 0x3, 0));
    RecordingListener listener;
    Job* job = MakeJob("one");
    job->AddListener(&listener);
    EXPECT_TRUE(job->IsDone()) << "a new job counts as done";
    job->Submit(0);
    EXPECT_FALSE(job->IsDone());
    job->Wait();
    EXPECT_TRUE(job->IsDone());
    EXPECT_FALSE(job->IsRunning());
    EXPECT_EQ(listener.executed, "one ");
    EXPECT_EQ(listener.finished, "one ");
    EXPECT_NE(listener.executeThread, platform::os::GetCurrentThreadId());
    EXPECT_EQ(listener.finishThread, platform::os::GetCurrentThreadId());
    EXPECT_EQ(listener.notified.load(), 0) << "only jobs that ask are notified";
    job->Release();
}

class NotifyingJob final : public Job {
public:
    using Job::Job;
    void SubmitWithNotice() {
        Submit(0);
        SetNotify(true);
    }
};

TEST_F(JobQueueTest, NotifiesListenersOfJobsThatAsk) {
    MakeQueue(Settings(2, 0x3, 0));
    RecordingListener listener;
    auto* job = new (&allocator_) NotifyingJob(&allocator_);
    job->AddRef();
    job->AddListener(&listener);
    job->SubmitWithNotice();
    job->Wait();
    EXPECT_EQ(listener.notified.load(), 1);
    job->Release();
}

TEST_F(JobQueueTest, AJobNeverSubmittedOrWithoutListenersIsFine) {
    MakeQueue(Settings(2, 0x3, 0));
    Job* idle = MakeJob("idle");
    idle->Wait();  // returns at once
    EXPECT_TRUE(idle->IsDone());
    Job* empty = MakeJob("empty");
    empty->Submit(0);
    empty->Wait();
    EXPECT_TRUE(empty->IsDone());
    idle->Release();
    empty->Release();
}

TEST_F(JobQueueTest, EqualPrioritiesRunInSubmissionOrderAndLowerValuesFirst) {
    MakeQueue(Settings(2, 0x3, 0));  // one pool of six workers
    GateListener gate;
    std::vector<Job*> gates;
    for (int i = 0; i < 6; ++i) {
        gates.push_back(MakeJob("gate", -100));
        gates.back()->AddListener(&gate);
        gates.back()->Submit(0);
    }
    ASSERT_TRUE(gate.WaitEntered(6)) << "every worker is held";

    RecordingListener listener;
    std::vector<Job*> jobs;
    const std::pair<const char*, int32_t> order[] = {{"a5", 5}, {"b5", 5}, {"c1", 1},
                                                     {"d5", 5}, {"e0", 0}, {"f1", 1}};
    for (const auto& [name, priority] : order) {
        jobs.push_back(MakeJob(name, priority));
        jobs.back()->AddListener(&listener);
        jobs.back()->Submit(0);
    }
    EXPECT_EQ(queue_->GetPendingCount(), 6u);
    gate.Open(1);  // one worker comes free and runs the pending jobs one after another
    for (Job* job : jobs) job->Wait();
    EXPECT_EQ(listener.executed, "e0 c1 f1 a5 b5 d5 ");
    EXPECT_EQ(listener.finished, listener.executed);

    gate.Open(5);
    for (Job* job : gates) job->Wait();
    for (Job* job : gates) job->Release();
    for (Job* job : jobs) job->Release();
}

TEST_F(JobQueueTest, AJobOutlivesItsOwnersReferenceUntilCompleted) {
    MakeQueue(Settings(2, 0x3, 0));
    RecordingListener listener;
    Job* job = MakeJob("orphan");
    job->AddListener(&listener);
    job->Submit(0);
    job->Release();  // the queue and the worker keep it alive
    Job* marker = MakeJob("marker");
    marker->Submit(0);
    marker->Wait();
    for (int i = 0; i < 3000 && listener.finished.empty(); ++i) {
        queue_->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(listener.finished, "orphan ");
    marker->Release();
}

TEST_F(JobQueueTest, ManyJobsAllCompleteOnce) {
    MakeQueue(Settings(4, 0xF, 0));
    struct Counter final : JobThreadPool::JobListener {
        void Execute(Job&) override { executed.fetch_add(1); }
        void OnFinished(Job&) override { ++finished; }
        std::atomic<int> executed{0};
        int finished = 0;
    } counter;
    std::vector<Job*> jobs;
    for (int i = 0; i < 300; ++i) {
        jobs.push_back(MakeJob("many", i % 7));
        jobs.back()->AddListener(&counter);
        jobs.back()->Submit(0);
    }
    for (Job* job : jobs) job->Wait();
    EXPECT_EQ(counter.executed.load(), 300);
    EXPECT_EQ(counter.finished, 300);
    for (Job* job : jobs) job->Release();
}

// Workers that finish a job take the next pending one themselves; a job bound to one
// processor must still run only on that processor's pool, whoever finished last.
TEST_F(JobQueueTest, RestrictedJobsRunOnlyOnTheirProcessorsPool) {
    MakeQueue(Settings(4, 0xF, 0));  // pools on processors 1, 2 and 3
    struct PoolRecorder final : JobThreadPool::JobListener {
        void Execute(Job& job) override {
            char name[16] = {};
            pthread_getname_np(pthread_self(), name, sizeof(name));
            const bool restricted = job.GetProcessorMask() != 0;
            if (restricted && std::string(name).rfind("JobTPool2:", 0) != 0) misplaced.fetch_add(1);
            executed.fetch_add(1);
        }
        void OnFinished(Job&) override {}
        std::atomic<int> executed{0};
        std::atomic<int> misplaced{0};
    } recorder;
    std::vector<Job*> jobs;
    for (int i = 0; i < 400; ++i) {
        jobs.push_back(MakeJob("mixed", i));
        jobs.back()->AddListener(&recorder);
    }
    for (int i = 0; i < 400; ++i) jobs[i]->Submit(i % 3 == 0 ? uint64_t{1} << 2 : 0);
    for (Job* job : jobs) job->Wait();
    EXPECT_EQ(recorder.executed.load(), 400);
    EXPECT_EQ(recorder.misplaced.load(), 0);
    for (Job* job : jobs) job->Release();
}

// Counts, per job, how often it ran and how often it was completed.
class TallyListener final : public JobThreadPool::JobListener {
public:
    explicit TallyListener(int jobCount) : executed_(jobCount), finished_(jobCount, 0) {}
    void Execute(Job& job) override { executed_[Index(job)].fetch_add(1); }
    void OnFinished(Job& job) override { ++finished_[Index(job)]; }
    int ExecutedCount() const {
        int count = 0;
        for (const std::atomic<int>& executed : executed_) count += executed.load();
        return count;
    }
    // Indices of jobs that did not run exactly once or were not completed exactly once.
    std::string Faults() const {
        std::string faults;
        for (size_t i = 0; i < finished_.size(); ++i) {
            if (executed_[i].load() != 1 || finished_[i] != 1) faults += std::to_string(i) + ' ';
        }
        return faults;
    }

private:
    static size_t Index(Job& job) { return static_cast<size_t>(std::atoi(job.GetName())); }
    std::vector<std::atomic<int>> executed_;
    std::vector<int> finished_;
};

// Completes jobs the way the frame loop does, until all are done or a generous deadline
// passes: a job that no worker ever takes fails the test instead of hanging it.
bool UpdateUntilDone(JobQueue* queue, const std::vector<Job*>& jobs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        queue->Update();
        bool allDone = true;
        for (Job* job : jobs) allDone = allDone && job->IsDone();
        if (allDone) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// The queue's own threads, told by their names (the dispatcher's and the pools' workers'): the
// process's other threads come and go with other tests and the test framework.
size_t ThreadCount() {
    size_t count = 0;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && (name.starts_with("JobQueue") || name.starts_with("JobTPool"))) ++count;
    }
    return count;
}

// A joined thread can stay listed for a moment while the kernel finishes its exit, the longer
// on a loaded machine: a count that is to fall (the earlier tests' threads, or this test's at
// its end) is waited for.
size_t ThreadCountOnceDownTo(size_t expected) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    size_t count = ThreadCount();
    while (count > expected && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        count = ThreadCount();
    }
    return count;
}

// Four processors, the main thread on the first: three pools of four workers, and the
// dispatcher.
constexpr size_t kThreadsOfFourProcessors = 3 * 4 + 1;

// A program that never submits a job makes no thread; the first job, from whichever thread,
// makes them all, once.
TEST_F(JobQueueTest, MakesItsThreadsWithTheFirstJob) {
    const size_t threadsBefore = ThreadCountOnceDownTo(0);
    MakeQueue(Settings(4, 0xF, 0));
    EXPECT_EQ(ThreadCount(), threadsBefore) << "no thread before the first job";
    ASSERT_EQ(queue_->GetPoolCount(), 3u);
    EXPECT_EQ(queue_->GetPool(0)->GetIdleWorkerCount(), 4u) << "the pools' records are made at the start";
    RecordingListener listener;
    std::vector<Job*> jobs;
    std::vector<std::thread> submitters;
    for (const char* name : {"first", "second"}) {
        jobs.push_back(MakeJob(name));
        jobs.back()->AddListener(&listener);
        submitters.emplace_back([job = jobs.back()] { job->Submit(0); });
    }
    for (std::thread& submitter : submitters) submitter.join();
    ASSERT_TRUE(UpdateUntilDone(queue_, jobs)) << "a first job was left without a worker";
    EXPECT_EQ(ThreadCount(), threadsBefore + kThreadsOfFourProcessors);
    jobs.push_back(MakeJob("later"));
    jobs.back()->AddListener(&listener);
    jobs.back()->Submit(0);
    ASSERT_TRUE(UpdateUntilDone(queue_, jobs));
    EXPECT_EQ(ThreadCount(), threadsBefore + kThreadsOfFourProcessors) << "the threads are made once";
    EXPECT_NE(listener.executeThread, platform::os::GetCurrentThreadId());
    DestroyQueue();
    EXPECT_EQ(ThreadCountOnceDownTo(threadsBefore), threadsBefore) << "every thread made is joined";
    for (Job* job : jobs) job->Release();
}

TEST_F(JobQueueTest, JobsSubmittedBeforeTheStartRunOnceItStarts) {
    const size_t threadsBefore = ThreadCountOnceDownTo(0);
    InstallUnstartedQueue();
    RecordingListener listener;
    std::vector<Job*> jobs{MakeJob("early")};
    jobs.back()->AddListener(&listener);
    jobs.back()->Submit(0);
    EXPECT_EQ(ThreadCount(), threadsBefore) << "nothing runs before the start";
    queue_->Start(Settings(4, 0xF, 0));
    EXPECT_EQ(ThreadCount(), threadsBefore + kThreadsOfFourProcessors) << "the start makes the threads for it";
    ASSERT_TRUE(UpdateUntilDone(queue_, jobs)) << "the early job never ran";
    EXPECT_EQ(listener.executed, "early ");
    DestroyQueue();
    for (Job* job : jobs) job->Release();
}

// Bursts of work with pauses between them, so that workers go from running to polling to
// sleeping and back: every burst must be taken up, whichever state the workers are in when
// it arrives, and every job must run and complete exactly once.
TEST_F(JobQueueTest, BurstsAfterIdlePausesAllRunOnce) {
    MakeQueue(Settings(4, 0xF, 0));  // three pools of four workers
    constexpr int kRounds = 40;
    constexpr int kLargestBurst = 25;
    TallyListener tally(kRounds * kLargestBurst);
    std::vector<Job*> all;
    int next = 0;
    for (int round = 0; round < kRounds; ++round) {
        // From fewer jobs than workers to twice as many, of mixed priorities, every third
        // bound to one processor's pool.
        std::vector<Job*> burst;
        const int count = 1 + (round * 7) % kLargestBurst;
        for (int i = 0; i < count; ++i, ++next) {
            burst.push_back(MakeJob(std::to_string(next).c_str(), next % 5));
            burst.back()->AddListener(&tally);
            burst.back()->Submit(i % 3 == 2 ? uint64_t{1} << (1 + round % 3) : 0);
        }
        ASSERT_TRUE(UpdateUntilDone(queue_, burst)) << "round " << round << " never finished";
        all.insert(all.end(), burst.begin(), burst.end());
        // Long enough, at times, for idle workers to stop polling and sleep.
        if (round % 4 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (; next < kRounds * kLargestBurst; ++next) {
        // Indices no burst used run through a plain batch, so the tally covers every slot.
        all.push_back(MakeJob(std::to_string(next).c_str()));
        all.back()->AddListener(&tally);
        all.back()->Submit(0);
    }
    ASSERT_TRUE(UpdateUntilDone(queue_, all));
    EXPECT_EQ(tally.Faults(), "");
    for (Job* job : all) job->Release();
}

// Large fan-outs of tiny jobs, submitted while the dispatcher hands out the previous ones
// and completed only the way the frame loop does: the pending count that tells submitters
// and workers whether to wake the dispatcher must stay right while jobs are handed out as
// fast as they come, or the dispatcher sleeps beside pending jobs and idle workers.
TEST_F(JobQueueTest, FanOutsCompletedOnlyByUpdateAllRunOnce) {
    MakeQueue(Settings(8, 0xFF, 0));  // seven pools of two workers
    constexpr int kRounds = 30;
    constexpr int kFanOut = 1000;
    TallyListener tally(kRounds * kFanOut);
    std::vector<Job*> all;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<Job*> fanOut;
        for (int i = 0; i < kFanOut; ++i) {
            fanOut.push_back(MakeJob(std::to_string(round * kFanOut + i).c_str(), i));
            fanOut.back()->AddListener(&tally);
        }
        for (Job* job : fanOut) job->Submit(0);
        ASSERT_TRUE(UpdateUntilDone(queue_, fanOut)) << "round " << round << " never finished";
        all.insert(all.end(), fanOut.begin(), fanOut.end());
    }
    EXPECT_EQ(tally.Faults(), "");
    for (Job* job : all) job->Release();
}

// Submits bursts of jobs that hold their workers, one burst of twelve (one per worker) after
// each pause, and lets each burst go once all its jobs entered a worker or the gate's bounded
// wait ran out. Answers the first burst whose jobs did not all reach a worker, or -1.
class HeldBurstTest : public JobQueueTest {
protected:
    static constexpr int kWorkers = 12;

    int FirstBurstMissingAWorker(const std::vector<int>& pausesMs) {
        MakeQueue(Settings(4, 0xF, 0));  // three pools of four workers
        GateListener gate;
        std::vector<Job*> jobs;
        int missed = -1;
        for (size_t burst = 0; burst < pausesMs.size(); ++burst) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pausesMs[burst]));
            for (int i = 0; i < kWorkers; ++i) {
                jobs.push_back(MakeJob("held"));
                jobs.back()->AddListener(&gate);
                jobs.back()->Submit(0);
            }
            const bool allEntered = gate.WaitEntered(static_cast<int>(burst + 1) * kWorkers);
            gate.Open(kWorkers);  // opened in any case, so that no worker stays held
            if (!allEntered) {
                missed = static_cast<int>(burst);
                break;
            }
            for (Job* job : jobs) job->Wait();
        }
        DestroyQueue();  // joins the workers while the gate still exists
        for (Job* job : jobs) job->Release();
        return missed;
    }
};

// Submitted while the workers poll, fall asleep or wake: every worker must be put to work,
// not only those that happened to be looking when the jobs came (a job left pending beside a
// sleeping worker would wait for ever).
TEST_F(HeldBurstTest, JobsThatHoldTheirWorkersReachEveryIdleWorker) {
    EXPECT_EQ(FirstBurstMissingAWorker({0, 1, 5, 0, 20, 2}), -1) << "a job waited beside an idle worker";
}

// Each burst after the workers have fallen asleep must wake worker after worker until each
// holds a job. A wake-up spent on a worker that was about to take a job anyway, or withheld
// because a worker that had just taken its job still counted as polling, would leave a job
// beside sleeping workers.
TEST_F(HeldBurstTest, HeldBurstsAfterSleepWakeEveryWorker) {
    constexpr int kBursts = 60;
    std::vector<int> pausesMs;
    for (int burst = 0; burst < kBursts; ++burst) pausesMs.push_back(1 + burst % 3);
    EXPECT_EQ(FirstBurstMissingAWorker(pausesMs), -1) << "a job waited beside sleeping workers";
}

// Jobs left pending while every worker is held must reach the workers as they come free,
// although the submitting thread neither submits more nor waits: the queue alone hands
// them out, free ones and ones bound to a processor alike.
TEST_F(JobQueueTest, PendingJobsReachWorkersThatComeFreeWhileNobodyWaits) {
    MakeQueue(Settings(4, 0xF, 0));  // three pools of four workers
    constexpr int kWorkers = 12;
    constexpr int kPending = 60;
    GateListener gate;
    std::vector<Job*> held;
    for (int i = 0; i < kWorkers; ++i) {
        held.push_back(MakeJob("held"));
        held.back()->AddListener(&gate);
        held.back()->Submit(0);
    }
    ASSERT_TRUE(gate.WaitEntered(kWorkers));
    TallyListener tally(kPending);
    std::vector<Job*> pending;
    for (int i = 0; i < kPending; ++i) {
        pending.push_back(MakeJob(std::to_string(i).c_str(), i % 4));
        pending.back()->AddListener(&tally);
        pending.back()->Submit(i % 5 == 0 ? uint64_t{1} << (1 + i % 3) : 0);
    }
    EXPECT_EQ(queue_->GetPendingCount(), static_cast<uint64_t>(kPending));
    gate.Open(kWorkers);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (tally.ExecutedCount() < kPending && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(tally.ExecutedCount(), kPending) << "pending jobs stayed beside idle workers";
    ASSERT_TRUE(UpdateUntilDone(queue_, pending));
    ASSERT_TRUE(UpdateUntilDone(queue_, held));
    EXPECT_EQ(tally.Faults(), "");
    for (Job* job : held) job->Release();
    for (Job* job : pending) job->Release();
}

// Jobs submitted while one worker holds a long job and the others poll, fall asleep or sleep
// must not wait for the held worker: it is awake and busy, and the jobs in the hand-out ring
// would otherwise be left to it while idle workers sleep beside them.
TEST_F(JobQueueTest, JobsBesideAHeldWorkerReachTheSleepingOnes) {
    MakeQueue(Settings(2, 0x3, 0));  // one pool of six workers
    constexpr int kShortJobs = 3;
    const int pausesMs[] = {0, 1, 2, 5, 20};
    GateListener gate;
    std::vector<Job*> held;
    int round = 0;
    for (const int pauseMs : pausesMs) {
        held.push_back(MakeJob("held"));
        held.back()->AddListener(&gate);
        held.back()->Submit(0);
        ASSERT_TRUE(gate.WaitEntered(round + 1));
        std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
        TallyListener tally(kShortJobs);
        std::vector<Job*> jobs;
        for (int i = 0; i < kShortJobs; ++i) {
            jobs.push_back(MakeJob(std::to_string(i).c_str()));
            jobs.back()->AddListener(&tally);
            jobs.back()->Submit(0);
        }
        const bool done = UpdateUntilDone(queue_, jobs);
        EXPECT_TRUE(done) << "jobs waited for the held worker after a pause of " << pauseMs << " ms";
        gate.Open(done ? 1 : 1000);  // in any case, so that no worker stays held
        EXPECT_TRUE(done || UpdateUntilDone(queue_, jobs));  // the tally outlives its jobs
        EXPECT_EQ(tally.Faults(), "");
        for (Job* job : jobs) job->Release();
        ++round;
        if (!done) break;
    }
    ASSERT_TRUE(UpdateUntilDone(queue_, held));
    for (Job* job : held) job->Release();
}

// Several threads submit at once while workers take and finish jobs: the pending list and
// the worker records are shared by all of them.
TEST_F(JobQueueTest, JobsSubmittedFromSeveralThreadsAllRunOnce) {
    MakeQueue(Settings(4, 0xF, 0));
    constexpr int kThreads = 4;
    constexpr int kPerThread = 300;
    TallyListener tally(kThreads * kPerThread);
    std::vector<Job*> jobs;
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        jobs.push_back(MakeJob(std::to_string(i).c_str(), i % 3));
        jobs.back()->AddListener(&tally);
    }
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&jobs, t] {
            for (int i = t * kPerThread; i < (t + 1) * kPerThread; ++i) {
                jobs[static_cast<size_t>(i)]->Submit(i % 4 == 0 ? uint64_t{1} << 3 : 0);
            }
        });
    }
    for (std::thread& submitter : submitters) submitter.join();
    ASSERT_TRUE(UpdateUntilDone(queue_, jobs));
    EXPECT_EQ(tally.Faults(), "");
    EXPECT_EQ(queue_->GetPendingCount(), 0u);
    for (Job* job : jobs) job->Release();
}

// Bursts from several threads with pauses between them, so that the dispatcher falls asleep
// and submitters hand jobs out themselves, racing one another's hand-outs and the
// dispatcher waking up: a job submitted while another thread hands out must not be left
// beside an idle worker, and every job must run and complete exactly once.
TEST_F(JobQueueTest, BurstsFromSeveralThreadsWhileTheDispatcherSleepsAllRunOnce) {
    MakeQueue(Settings(4, 0xF, 0));
    constexpr int kThreads = 3;
    constexpr int kBursts = 30;
    constexpr int kPerBurst = 10;
    constexpr int kPerThread = kBursts * kPerBurst;
    TallyListener tally(kThreads * kPerThread);
    std::vector<Job*> jobs;
    for (int i = 0; i < kThreads * kPerThread; ++i) {
        jobs.push_back(MakeJob(std::to_string(i).c_str(), i % 4));
        jobs.back()->AddListener(&tally);
    }
    std::vector<std::thread> submitters;
    for (int t = 0; t < kThreads; ++t) {
        submitters.emplace_back([&jobs, t] {
            for (int burst = 0; burst < kBursts; ++burst) {
                const int first = t * kPerThread + burst * kPerBurst;
                for (int i = first; i < first + kPerBurst; ++i) {
                    jobs[static_cast<size_t>(i)]->Submit(i % 7 == 0 ? uint64_t{1} << 2 : 0);
                }
                std::this_thread::sleep_for(std::chrono::microseconds(300 + 700 * ((burst + t) % 3)));
            }
        });
    }
    for (std::thread& submitter : submitters) submitter.join();
    ASSERT_TRUE(UpdateUntilDone(queue_, jobs)) << "a job was left beside idle workers";
    EXPECT_EQ(tally.Faults(), "");
    EXPECT_EQ(queue_->GetPendingCount(), 0u);
    for (Job* job : jobs) job->Release();
}

TEST_F(JobQueueTest, DisabledQueueDispatchesNothingAndNeverWaits) {
    MakeQueue(Settings(4, 0xF, 0, false));
    EXPECT_FALSE(queue_->IsEnabled());
    EXPECT_EQ(queue_->GetPoolCount(), 0u);
    RecordingListener listener;
    Job* job = MakeJob("never");
    job->AddListener(&listener);
    job->Submit(0);
    job->Wait();  // must return although nothing will ever run the job
    queue_->Update();
    EXPECT_FALSE(job->IsDone());
    EXPECT_EQ(queue_->GetPendingCount(), 1u);
    EXPECT_EQ(listener.executed, "");
    DestroyQueue();  // lets go of the job it still holds
    job->Release();
}

TEST_F(JobQueueTest, ShutdownLetsGoOfJobsStillWaiting) {
    MakeQueue(Settings(2, 0x3, 0));
    GateListener gate;
    std::vector<Job*> jobs;
    for (int i = 0; i < 8; ++i) {
        jobs.push_back(MakeJob("held"));
        jobs.back()->AddListener(&gate);
        jobs.back()->Submit(0);
    }
    ASSERT_TRUE(gate.WaitEntered(6));
    for (Job* job : jobs) job->Release();
    gate.Open(8);
    DestroyQueue();  // workers finish what they hold; pending and finished jobs are let go
}

// Records the order in which jobs complete; only the completing thread calls it.
class CompletionOrderListener : public JobThreadPool::JobListener {
public:
    void Execute(Job&) override {}
    void OnFinished(Job& job) override { order.push_back(std::atoi(job.GetName())); }
    std::vector<int> order;
};

// Draws from one counter around each finished job's hand-over to the queue: a job whose
// append began after it saw another's later draw must complete after that one.
struct AppendDraws {
    uint64_t before = 0;        // drawn before the job was appended
    uint64_t after = kNoDraw;   // drawn once the append was over, where one is known
    static constexpr uint64_t kNoDraw = ~uint64_t{0};
};

// Jobs completed other than exactly once, or before a job whose append was seen to end
// before theirs began.
std::string CompletionFaults(const std::vector<int>& order, const std::vector<AppendDraws>& draws) {
    std::string faults;
    std::vector<int> completions(draws.size(), 0);
    std::multiset<uint64_t> pending;
    for (const AppendDraws& job : draws) {
        if (job.after != AppendDraws::kNoDraw) pending.insert(job.after);
    }
    for (const int index : order) {
        const AppendDraws& job = draws[static_cast<size_t>(index)];
        if (!pending.empty() && *pending.begin() < job.before) {
            faults += "early:" + std::to_string(index) + ' ';
        }
        ++completions[static_cast<size_t>(index)];
        if (job.after != AppendDraws::kNoDraw) {
            const auto it = pending.find(job.after);
            if (it != pending.end()) pending.erase(it);
        }
    }
    for (size_t i = 0; i < draws.size(); ++i) {
        if (completions[i] != 1) faults += "count:" + std::to_string(i) + ' ';
    }
    return faults;
}

// Threads standing in for workers append finished jobs straight to the queue, as fast as
// they can, while only the frame's update completes them: jobs handed over while an update
// collects must be left to a later one, never lost. Every job completes exactly once, in the
// order it was appended.
TEST_F(JobQueueTest, FinishedJobsAppendedByManyThreadsCompleteOnceInOrderByUpdateAlone) {
    MakeQueue(Settings(2, 0x3, 0));
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    constexpr size_t kJobCount = kThreads * kPerThread;
    CompletionOrderListener listener;
    std::vector<Job*> jobs;
    for (size_t i = 0; i < kJobCount; ++i) {
        jobs.push_back(MakeJob(std::to_string(i).c_str()));
        jobs.back()->AddListener(&listener);
    }
    std::vector<AppendDraws> draws(kJobCount);
    std::atomic<uint64_t> counter{0};
    std::vector<std::thread> appenders;
    for (int t = 0; t < kThreads; ++t) {
        appenders.emplace_back([&, t] {
            for (size_t i = t * size_t{kPerThread}; i < (t + 1) * size_t{kPerThread}; ++i) {
                draws[i].before = counter.load();
                jobs[i]->AddRef();  // the queue's, as a worker hands it over
                queue_->PushFinished(jobs[i]);
                draws[i].after = counter.fetch_add(1);
                // Now and then a pause, so that the queue also runs empty between appends.
                if (i % 97 == 0) std::this_thread::yield();
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (listener.order.size() < kJobCount && std::chrono::steady_clock::now() < deadline) {
        queue_->Update();
    }
    for (std::thread& appender : appenders) appender.join();
    EXPECT_EQ(listener.order.size(), kJobCount) << "finished jobs were left uncompleted";
    queue_->Update();
    EXPECT_EQ(CompletionFaults(listener.order, draws), "");
    for (Job* job : jobs) job->Release();
}

// Draws, at the start of each job, from a counter shared by all workers; the next job a
// worker starts marks the end of its previous job's append.
class StartDrawListener final : public CompletionOrderListener {
public:
    explicit StartDrawListener(size_t jobCount) : starts_(jobCount) {}
    void Execute(Job& job) override {
        const uint64_t draw = counter_.fetch_add(1);
        const uint32_t thread = platform::os::GetCurrentThreadId();
        std::lock_guard<std::mutex> lock(mutex_);
        starts_[static_cast<size_t>(std::atoi(job.GetName()))] = {thread, draw};
    }
    // Each job's draws: before its append its own start, after it the start of the next job
    // on its worker.
    std::vector<AppendDraws> Draws() const {
        std::vector<size_t> byStart(starts_.size());
        for (size_t i = 0; i < starts_.size(); ++i) byStart[starts_[i].draw] = i;
        std::vector<AppendDraws> draws(starts_.size());
        std::map<uint32_t, size_t> lastOnThread;
        for (const size_t index : byStart) {
            const Start& start = starts_[index];
            draws[index].before = start.draw;
            if (const auto it = lastOnThread.find(start.thread); it != lastOnThread.end()) {
                draws[it->second].after = start.draw;
            }
            lastOnThread[start.thread] = index;
        }
        return draws;
    }

private:
    struct Start {
        uint32_t thread = 0;
        uint64_t draw = 0;
    };
    std::atomic<uint64_t> counter_{0};
    std::mutex mutex_;
    std::vector<Start> starts_;
};

// Every worker finishing tiny jobs at once while the main thread waits for each in turn, as
// a frame fanning out work does: the waiter sleeps and wakes as jobs arrive, and every job
// completes exactly once, after every job whose worker had gone on to another job before
// it started.
TEST_F(JobQueueTest, FanOutsWaitedForCompleteOnceInTheOrderWorkersFinished) {
    MakeQueue(Settings(8, 0xFF, 0));  // seven pools of two workers
    constexpr int kRounds = 10;
    constexpr size_t kFanOut = 2000;
    for (int round = 0; round < kRounds; ++round) {
        StartDrawListener listener(kFanOut);
        std::vector<Job*> jobs;
        for (size_t i = 0; i < kFanOut; ++i) {
            jobs.push_back(MakeJob(std::to_string(i).c_str()));
            jobs.back()->AddListener(&listener);
        }
        for (Job* job : jobs) job->Submit(0);
        for (Job* job : jobs) job->Wait();
        EXPECT_EQ(CompletionFaults(listener.order, listener.Draws()), "") << "round " << round;
        for (Job* job : jobs) job->Release();
    }
}

// Finished jobs that nobody completed are let go with the queue, wherever the last
// collection left off.
TEST_F(JobQueueTest, FinishedJobsNeverCompletedAreLetGoAtShutdown) {
    MakeQueue(Settings(2, 0x3, 0));
    CompletionOrderListener listener;
    std::vector<Job*> jobs;
    for (int i = 0; i < 6; ++i) {
        jobs.push_back(MakeJob(std::to_string(i).c_str()));
        jobs.back()->AddListener(&listener);
        jobs.back()->AddRef();  // the queue's
        queue_->PushFinished(jobs.back());
        if (i == 2) queue_->Update();  // completes the first three
    }
    EXPECT_EQ(listener.order, (std::vector<int>{0, 1, 2}));
    for (Job* job : jobs) job->Release();
    DestroyQueue();  // leaves no job behind: the allocator counts none live
}

TEST_F(JobQueueTest, SubmittingWithoutAQueueLeavesTheJobDone) {
    Job* job = MakeJob("lonely");
    job->Submit(0);
    EXPECT_TRUE(job->IsDone());
    job->Wait();
    job->Release();
}

TEST_F(JobQueueTest, APoolOfOneWorkerTakesOneJobAtATime) {
    MakeQueue(Settings(2, 0x3, 0, false));  // a queue to take finished jobs; no dispatcher
    JobThreadPool* pool = JobThreadPool::Create(queue_, 1, 0, &allocator_);
    ASSERT_NE(pool, nullptr);
    pool->AddRef();
    GateListener gate;
    Job* first = MakeJob("first");
    first->AddListener(&gate);
    Job* second = MakeJob("second");
    // The references the queue takes when a job is pushed: a finished job lands on its list.
    first->AddRef();
    second->AddRef();
    EXPECT_TRUE(pool->Run(first));
    EXPECT_FALSE(pool->Run(second)) << "its only worker is busy";
    EXPECT_EQ(pool->GetIdleWorkerCount(), 0u);
    ASSERT_TRUE(gate.WaitEntered(1));
    gate.Open(1);
    for (int i = 0; i < 3000 && pool->GetIdleWorkerCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(pool->GetIdleWorkerCount(), 1u);
    EXPECT_TRUE(pool->Run(second));
    for (int i = 0; i < 3000 && pool->GetIdleWorkerCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pool->Release();  // waits for its worker
    first->Release();
    second->Release();
}

TEST(JobQueueSettingsTest, TakeJobqueueEnableFromTheConfigurationAndTheMachine) {
    LiveCountingAllocator allocator;
    {
        rk::fnd::ConfigStore store(&allocator);
        qel::fnd::SingletonNode& node = rk::fnd::ConfigStore::GetSingletonNode();
        void* previous = node.instance;
        node.instance = &store;
        EXPECT_TRUE(JobQueueSettings::FromEnvironment().enabled) << "on unless configured";
        rk::fnd::ConfigSection* section = store.FindOrAddSection("tarvenol");
        ASSERT_TRUE(store.SetValue(section, "jobqueue_enable", "false"));
        const JobQueueSettings settings = JobQueueSettings::FromEnvironment();
        EXPECT_FALSE(settings.enabled);
        EXPECT_EQ(settings.processorCount, qel::fnd::GetProcessorCount());
        EXPECT_EQ(settings.activeProcessorMask, qel::fnd::GetActiveProcessorMask());
        ASSERT_TRUE(store.SetValue(section, "jobqueue_enable", "TRUE"));
        EXPECT_TRUE(JobQueueSettings::FromEnvironment().enabled);
        node.instance = previous;
    }
    EXPECT_EQ(allocator.LiveBlocks(), 0u);
}

// Pool choice, on pools described by their processors and idle workers.
TEST(JobQueueSelectPool, EquallyIdlePoolsTakeTurns) {
    const uint32_t processors[] = {1, 2};
    const uint32_t idle[] = {2, 2};
    uint32_t cursor = JobQueue::kNoCursor;
    bool restricted = true;
    std::string chosen;
    for (int i = 0; i < 4; ++i) {
        chosen += std::to_string(JobQueue::SelectPool(processors, idle, 2, 0, &cursor, &restricted));
    }
    EXPECT_EQ(chosen, "0101");
    EXPECT_FALSE(restricted);
}

TEST(JobQueueSelectPool, PrefersTheMostIdlePool) {
    const uint32_t processors[] = {1, 2, 3};
    const uint32_t idle[] = {1, 3, 2};
    uint32_t cursor = JobQueue::kNoCursor;
    bool restricted = false;
    EXPECT_EQ(JobQueue::SelectPool(processors, idle, 3, 0, &cursor, &restricted), 1);
    EXPECT_EQ(cursor, JobQueue::kNoCursor) << "no other pool is as idle";
}

TEST(JobQueueSelectPool, AMaskRestrictsTheJobToOneProcessorsPools) {
    const uint32_t processors[] = {1, 2, 3};
    uint32_t cursor = 1;
    bool restricted = false;
    const uint32_t idle[] = {3, 1, 3};
    EXPECT_EQ(JobQueue::SelectPool(processors, idle, 3, uint64_t{1} << 2, &cursor, &restricted), 1);
    EXPECT_TRUE(restricted);
    EXPECT_EQ(cursor, 1u) << "a restricted choice leaves the turn alone";
    const uint32_t busy[] = {3, 0, 3};
    EXPECT_EQ(JobQueue::SelectPool(processors, busy, 3, uint64_t{1} << 2, &cursor, &restricted), -1);
    EXPECT_TRUE(restricted) << "the job waits for its own pool";
    EXPECT_EQ(JobQueue::SelectPool(processors, busy, 3, uint64_t{1} << 9, &cursor, &restricted), 2)
        << "a mask without any pool's processor does not restrict: the turn is pool 2's";
    EXPECT_FALSE(restricted);
    EXPECT_EQ(cursor, 0u) << "pool 0 is as idle and comes next";
    const uint32_t none[] = {0, 0, 0};
    EXPECT_EQ(JobQueue::SelectPool(processors, none, 3, 0, &cursor, &restricted), -1);
    EXPECT_FALSE(restricted);
}

}  // namespace
