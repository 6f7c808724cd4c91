#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/job/rir_simple_job_internal.h"
#include "engine/core/job/simple_job.h"
#include "engine/core/system/wolm_event.h"
#include "platform/os/time.h"
#include "tests/engine/core/system/assertion_recorder.h"

namespace {

using namespace rk::wolm;

// Jobs record their names, in the order they ran, into one log.
struct RunLog {
    std::mutex mutex;
    std::string text;
    void Add(const char* name) {
        std::lock_guard<std::mutex> lock(mutex);
        text += name;
        text += ' ';
    }
    std::string Text() {
        std::lock_guard<std::mutex> lock(mutex);
        return text;
    }
};

struct LogPayload {
    RunLog* log;
};

void LogJob(MTSimpleJob* job) {
    LogPayload payload;
    std::memcpy(&payload, job->Payload, sizeof(payload));
    payload.log->Add(job->Name);
}

MTSimpleJob* MakeLogJob(RunLog* log, const char* name) {
    MTSimpleJob* job = rkMTSimpleJobAllocate();
    job->Function = &LogJob;
    job->Name = name;
    const LogPayload payload{log};
    std::memcpy(job->Payload, &payload, sizeof(payload));
    return job;
}

std::atomic<uint32_t> g_counted{0};
void CountJob(MTSimpleJob*) { g_counted.fetch_add(1, std::memory_order_relaxed); }

// A counting job bound to `joint`, not yet entered.
MTSimpleJob* BoundCountJob(MTSimpleJobJoint* joint) {
    MTSimpleJob* job = rkMTSimpleJobAllocate();
    job->Function = &CountJob;
    rkMTSimpleJobBind(job, joint);
    return job;
}

template <class Predicate>
bool WaitUntil(Predicate predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool IsSet(MTSimpleJobJoint* signal) {
    return WolmCheckEvent(rkMTSimpleJobJointGetEventHandle(signal)->eventHandle);
}

// Without workers nothing runs until the test runs it, so every order is the test's own.
class SimpleJobNoWorkers : public ::testing::Test {
protected:
    void SetUp() override {
        InitializeJobSystem(0, nullptr, false);
        ASSERT_TRUE(IsJobSystemInitialized());
        system_ = GetJobSystem();
    }
    void TearDown() override {
        ReleaseJobSystem();
        EXPECT_FALSE(IsJobSystemInitialized());
    }
    uint32_t RunOne() { return system_->RunOne(); }
    RIRSimpleJobInternal* system_ = nullptr;
};

TEST_F(SimpleJobNoWorkers, JointFiresAfterItsThirdJobAndQueuesItsChainThen) {
    RunLog log;
    MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("signal");
    EXPECT_TRUE(IsSet(signal)) << "a finish signal without work is set";
    rkMTSimpleJobJointLock(signal);
    EXPECT_FALSE(IsSet(signal));
    for (const char* name : {"a", "b", "c"}) {
        MTSimpleJob* job = MakeLogJob(&log, name);
        rkMTSimpleJobBind(job, signal);
        rkMTSimpleJobEntryInternal(job, 0);
    }
    rkMTSimpleJobLinkNext(MakeLogJob(&log, "after"), signal, 0);
    rkMTSimpleJobJointUnlock(signal);

    EXPECT_EQ(RunOne(), 1u);
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_FALSE(IsSet(signal));
    EXPECT_EQ(log.Text().find("after"), std::string::npos);
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_TRUE(IsSet(signal)) << "set once the third job has run";
    EXPECT_EQ(RunOne(), 1u) << "the chained job was queued when the joint fired";
    EXPECT_EQ(RunOne(), 0u);
    EXPECT_EQ(log.Text().substr(log.Text().size() - 6), "after ");
    rkMTSimpleJobBlockUntilSignal(signal);
    rkMTSimpleJobJointRelease(signal);
}

// However many jobs a locked joint counts, and whoever holds its locks, it fires once: after
// its last job has run and its last lock has gone, whichever of the two comes last.
TEST_F(SimpleJobNoWorkers, LockedJointWithManyJobsFiresAfterItsLastJobAndLastUnlock) {
    struct Case {
        uint32_t jobs;
        uint32_t locks;
        bool unlockBeforeRunning;
    };
    const Case cases[] = {{1, 1, true},   {63, 1, false}, {64, 1, true}, {65, 1, false},
                          {129, 1, true}, {200, 2, true}, {200, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.jobs << " jobs, " << c.locks << " locks, unlocked "
                                        << (c.unlockBeforeRunning ? "first" : "last"));
        const uint32_t freeBefore = RIRJobMemorySystemUtil::GetFreeSlotCount();
        MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("many");
        MTSimpleJob* chained = rkMTSimpleJobAllocate();
        chained->Function = &CountJob;
        rkMTSimpleJobLinkNext(chained, signal, 0);
        for (uint32_t i = 0; i < c.locks; ++i) rkMTSimpleJobJointLock(signal);
        for (uint32_t i = 0; i < c.jobs; ++i) {
            MTSimpleJob* job = BoundCountJob(signal);
            rkMTSimpleJobEntryInternal(job, 0);
        }
        g_counted = 0;
        for (uint32_t i = 1; i < c.locks; ++i) rkMTSimpleJobJointUnlock(signal);
        if (c.unlockBeforeRunning) rkMTSimpleJobJointUnlock(signal);
        for (uint32_t i = 0; i + 1 < c.jobs; ++i) ASSERT_EQ(RunOne(), 1u);
        EXPECT_FALSE(IsSet(signal)) << "one job is left";
        EXPECT_EQ(RunOne(), 1u);
        EXPECT_EQ(IsSet(signal), c.unlockBeforeRunning);
        if (!c.unlockBeforeRunning) {
            EXPECT_EQ(RunOne(), 0u) << "still locked: nothing chained is queued";
            rkMTSimpleJobJointUnlock(signal);
            EXPECT_TRUE(IsSet(signal));
        }
        EXPECT_EQ(signal->Counter, 0u);
        EXPECT_EQ(RunOne(), 1u) << "the chained job was queued once";
        EXPECT_EQ(RunOne(), 0u);
        EXPECT_EQ(g_counted.load(), c.jobs + 1);
        rkMTSimpleJobJointRelease(signal);
        EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), freeBefore);
    }
}

// A thread may bind jobs to a joint that another thread holds locked and enter them later
// under a lock of its own. Binds that race with the holder's last unlock must each leave one
// count, so that the joint still fires after the last of them has run.
TEST_F(SimpleJobNoWorkers, BindsRacingTheLastUnlockStillLetTheJointFire) {
    constexpr uint32_t kRounds = 8;
    constexpr uint32_t kBinds = 1500;
    for (uint32_t round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("raced");
        // A queued job keeps the count above 0 while the lock comes and goes.
        rkMTSimpleJobJointLock(signal);
        MTSimpleJob* holder = BoundCountJob(signal);
        rkMTSimpleJobEntryInternal(holder, 0);
        std::vector<MTSimpleJob*> bound(kBinds);
        std::atomic<bool> binding{true};
        std::thread binder([&] {
            for (MTSimpleJob*& job : bound) {
                job = BoundCountJob(signal);
            }
            binding = false;
        });
        while (binding.load()) {
            rkMTSimpleJobJointUnlock(signal);
            rkMTSimpleJobJointLock(signal);
        }
        binder.join();
        for (MTSimpleJob* job : bound) rkMTSimpleJobEntryInternal(job, 0);
        rkMTSimpleJobJointUnlock(signal);
        g_counted = 0;
        while (RunOne() == 1u) {
        }
        EXPECT_EQ(g_counted.load(), kBinds + 1);
        EXPECT_EQ(signal->Counter, 0u);
        EXPECT_TRUE(IsSet(signal));
        rkMTSimpleJobJointRelease(signal);
    }
}

TEST_F(SimpleJobNoWorkers, LowerQueuesRunFirst) {
    RunLog log;
    rkMTSimpleJobEntryInternal(MakeLogJob(&log, "p5"), 5);
    rkMTSimpleJobEntryInternal(MakeLogJob(&log, "p0"), 0);
    rkMTSimpleJobEntryInternal(MakeLogJob(&log, "p3"), 3);
    rkMTSimpleJobEntryInternal(MakeLogJob(&log, "p7"), 7);
    while (RunOne() == 1u) {
    }
    EXPECT_EQ(log.Text(), "p0 p3 p5 p7 ");
}

TEST_F(SimpleJobNoWorkers, LinkedJointStaysUnfiredUntilItsPredecessorFires) {
    RunLog log;
    MTSimpleJobJoint* a = rkMTSimpleJobCreateFinishSignal("A");
    MTSimpleJobJoint* b = rkMTSimpleJobCreateFinishSignal("B");
    rkMTSimpleJobJointLock(a);
    rkMTSimpleJobJointLock(b);
    rkMTSimpleJobLinkJoint(a, b);
    MTSimpleJob* own = MakeLogJob(&log, "b-own");
    rkMTSimpleJobBind(own, b);
    rkMTSimpleJobEntryInternal(own, 0);
    rkMTSimpleJobJointUnlock(b);
    while (RunOne() == 1u) {
    }
    EXPECT_EQ(log.Text(), "b-own ");
    EXPECT_FALSE(IsSet(b)) << "B waits for A even with its own work done";

    MTSimpleJob* first = MakeLogJob(&log, "a-own");
    rkMTSimpleJobBind(first, a);
    rkMTSimpleJobEntryInternal(first, 0);
    rkMTSimpleJobJointUnlock(a);
    rkMTSimpleJobBlockUntilSignal(b);  // runs A's job and the link job on this thread
    EXPECT_TRUE(IsSet(a));
    EXPECT_TRUE(IsSet(b));
    EXPECT_EQ(log.Text(), "b-own a-own ");
    rkMTSimpleJobJointRelease(a);
    rkMTSimpleJobJointRelease(b);
}

// Binding work to a finish signal that has none resets its event; binding more leaves it
// reset, and the signal is set again only when the last job has run.
TEST_F(SimpleJobNoWorkers, BindingToAnIdleFinishSignalResetsItUntilItsWorkHasRun) {
    MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("signal");
    ASSERT_TRUE(IsSet(signal));
    g_counted = 0;
    for (int i = 0; i < 2; ++i) {
        MTSimpleJob* job = BoundCountJob(signal);
        EXPECT_FALSE(IsSet(signal)) << "after bind " << i;
        rkMTSimpleJobEntryInternal(job, 0);
    }
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_FALSE(IsSet(signal));
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_TRUE(IsSet(signal));
    EXPECT_EQ(g_counted.load(), 2u);
    rkMTSimpleJobJointRelease(signal);
}

// Entries of a thread's own open batch may be held back to be queued together; a thread that
// waits inside that batch must still find them, and so must the batch's end.
TEST_F(SimpleJobNoWorkers, EntriesOfAnOpenBatchAreRunByItsOwnWaitAndQueuedByItsEnd) {
    MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("batch");
    std::atomic<bool> waited{false};
    g_counted = 0;
    std::thread submitter([&] {
        rkMTSimpleBeginJobEntrySmall();
        rkMTSimpleJobJointLock(signal);
        for (int i = 0; i < 3; ++i) {
            MTSimpleJob* job = BoundCountJob(signal);
            rkMTSimpleJobEntryInternal(job, static_cast<uint32_t>(i));
        }
        rkMTSimpleJobJointUnlock(signal);
        rkMTSimpleJobBlockUntilSignal(signal);
        waited = true;
        for (int i = 0; i < 2; ++i) {
            MTSimpleJob* job = rkMTSimpleJobAllocate();
            job->Function = &CountJob;
            rkMTSimpleJobEntryInternal(job, 4);
        }
        rkMTSimpleEndJobEntrySmall();
    });
    if (!WaitUntil([&] { return waited.load(); })) {
        ADD_FAILURE() << "a wait inside an open batch never saw the batch's own entries";
        std::abort();
    }
    submitter.join();
    EXPECT_EQ(g_counted.load(), 3u);
    EXPECT_EQ(RunOne(), 1u) << "the batch's end queued what was entered after the wait";
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_EQ(RunOne(), 0u);
    EXPECT_EQ(g_counted.load(), 5u);
    rkMTSimpleJobJointRelease(signal);
}

TEST_F(SimpleJobNoWorkers, PlainJointIsFreedWhenItFires) {
    const uint32_t freeBefore = RIRJobMemorySystemUtil::GetFreeSlotCount();
    MTSimpleJobJoint* joint = rkMTSimpleJobCreateJoint("plain");
    rkMTSimpleJobJointLock(joint);
    MTSimpleJob* job = BoundCountJob(joint);
    rkMTSimpleJobEntryInternal(job, 2);
    rkMTSimpleJobJointUnlock(joint);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), freeBefore - 2);
    EXPECT_EQ(RunOne(), 1u);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), freeBefore);
}

// A slot comes back whole from its last use: whichever byte was left set, allocation clears it.
TEST_F(SimpleJobNoWorkers, AllocationClearsEveryByteOfAReusedSlot) {
    for (const size_t dirty : {size_t{0}, size_t{8}, size_t{63}, size_t{64}, size_t{127},
                               size_t{128}, size_t{200}, size_t{255}}) {
        SCOPED_TRACE(dirty);
        std::vector<MTSimpleJob*> slots;
        while (MTSimpleJob* slot = RIRJobMemorySystemUtil::TryAllocateSlot()) slots.push_back(slot);
        ASSERT_FALSE(slots.empty());
        MTSimpleJob* reused = slots.back();
        reinterpret_cast<uint8_t*>(reused)[dirty] = 0xA5;
        RIRJobMemorySystemUtil::Free(reused);
        MTSimpleJob* again = rkMTSimpleJobAllocate();
        ASSERT_EQ(again, reused) << "the only free slot";
        const auto* bytes = reinterpret_cast<const uint8_t*>(again);
        for (size_t i = 0; i < SizeJob; ++i) ASSERT_EQ(bytes[i], 0u) << "byte " << i;
        for (MTSimpleJob* slot : slots) RIRJobMemorySystemUtil::Free(slot);
    }
}

TEST_F(SimpleJobNoWorkers, SlotsComeFromTheTopAndRunOutAfter2047) {
    std::vector<MTSimpleJob*> slots;
    while (MTSimpleJob* slot = RIRJobMemorySystemUtil::TryAllocateSlot()) slots.push_back(slot);
    ASSERT_EQ(slots.size(), 2047u);
    for (size_t i = 1; i < slots.size(); ++i) {
        ASSERT_EQ(reinterpret_cast<uint8_t*>(slots[i - 1]) - reinterpret_cast<uint8_t*>(slots[i]),
                  256) << "the highest-numbered slot comes out first";
    }

    // Every retry of the waiting allocation sleeps; the hook counts them.
    static std::atomic<uint32_t> retries{0};
    retries = 0;
    platform::os::ClockHooks hooks;
    hooks.sleep = [](void*, uint32_t) {
        ++retries;
        return false;
    };
    platform::os::SetClockHooks(&hooks);
    std::atomic<MTSimpleJob*> got{nullptr};
    std::thread waiter([&] { got = rkMTSimpleJobAllocate(); });
    EXPECT_TRUE(WaitUntil([] { return retries.load() >= 3; })) << "allocation retries while every slot is taken";
    EXPECT_EQ(got.load(), nullptr);
    RIRJobMemorySystemUtil::Free(slots.back());
    waiter.join();
    platform::os::SetClockHooks(nullptr);
    EXPECT_EQ(got.load(), slots.back());
    slots.back() = got.load();
    for (MTSimpleJob* slot : slots) RIRJobMemorySystemUtil::Free(slot);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), 2047u);
}

// A slot given back waits until every other slot has been out once, as it would behind a free
// list that started out holding them all; the count of free slots includes those never out.
TEST_F(SimpleJobNoWorkers, AReturnedSlotComesOutAgainOnlyAfterEveryOtherSlot) {
    MTSimpleJob* returned = RIRJobMemorySystemUtil::TryAllocateSlot();
    ASSERT_NE(returned, nullptr);
    RIRJobMemorySystemUtil::Free(returned);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), 2047u);
    std::vector<MTSimpleJob*> slots;
    while (MTSimpleJob* slot = RIRJobMemorySystemUtil::TryAllocateSlot()) {
        slots.push_back(slot);
        if (slot == returned) break;
    }
    ASSERT_EQ(slots.size(), 2047u);
    EXPECT_EQ(slots.back(), returned);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), 0u);
    for (MTSimpleJob* slot : slots) RIRJobMemorySystemUtil::Free(slot);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), 2047u);
}

TEST_F(SimpleJobNoWorkers, AForeignPointerIsReportedAndKeptOffTheFreeList) {
    test::AssertionRecorder recorder;
    alignas(256) static uint8_t outside[256];
    MTSimpleJob* slot = rkMTSimpleJobAllocate();
    const uint32_t before = RIRJobMemorySystemUtil::GetFreeSlotCount();
    RIRJobMemorySystemUtil::Free(outside);
    RIRJobMemorySystemUtil::Free(reinterpret_cast<uint8_t*>(slot) + 16);
    EXPECT_EQ(recorder.Count(), 2u);
    EXPECT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), before);
    RIRJobMemorySystemUtil::Free(slot);
    EXPECT_EQ(recorder.Count(), 2u);
}

TEST_F(SimpleJobNoWorkers, EndingABatchNeverBegunIsReportedAndBatchesStillWork) {
    test::AssertionRecorder recorder;
    rkMTSimpleEndJobEntrySmall();
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].condition, "cnt != 0");
    EXPECT_FALSE(system_->IsBatchOpen()) << "the depth did not wrap below zero";
    rkMTSimpleBeginJobEntrySmall();
    rkMTSimpleBeginJobEntrySmall();
    rkMTSimpleEndJobEntrySmall();
    EXPECT_TRUE(system_->IsBatchOpen());
    rkMTSimpleEndJobEntrySmall();
    EXPECT_FALSE(system_->IsBatchOpen());
    EXPECT_EQ(recorder.Count(), 0u);
}

TEST_F(SimpleJobNoWorkers, AnEmptyEventPoolGrowsInsteadOfWaitingForever) {
    test::AssertionRecorder recorder;
    std::vector<MTSimpleJobJoint*> signals;
    for (int i = 0; i < 32; ++i) signals.push_back(rkMTSimpleJobCreateFinishSignal("held"));
    EXPECT_EQ(recorder.Count(), 0u);
    MTSimpleJobJoint* extra = rkMTSimpleJobCreateFinishSignal("extra");
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u) << "the exhaustion is still reported";
    EXPECT_EQ(reports[0].function, "rk::wolm::rkMTSimpleJobCreateFinishSignal");
    ASSERT_NE(rkMTSimpleJobJointGetEventHandle(extra), nullptr);

    rkMTSimpleJobJointLock(extra);
    MTSimpleJob* job = BoundCountJob(extra);
    rkMTSimpleJobEntryInternal(job, 0);
    rkMTSimpleJobJointUnlock(extra);
    rkMTSimpleJobBlockUntilSignal(extra);
    EXPECT_TRUE(IsSet(extra));
    rkMTSimpleJobJointRelease(extra);
    for (MTSimpleJobJoint* signal : signals) rkMTSimpleJobJointRelease(signal);
    for (int i = 0; i < 33; ++i) signals.push_back(rkMTSimpleJobCreateFinishSignal("again"));
    EXPECT_EQ(recorder.Count(), 0u) << "the extra event joined the pool";
    for (size_t i = 32; i < signals.size(); ++i) rkMTSimpleJobJointRelease(signals[i]);
}

TEST_F(SimpleJobNoWorkers, WaitingOnAJointWithoutEventIsReportedAndReturns) {
    test::AssertionRecorder recorder;
    MTSimpleJobJoint* joint = rkMTSimpleJobCreateJoint("plain");
    rkMTSimpleJobJointLock(joint);
    rkMTSimpleJobBlockUntilSignal(joint);
    EXPECT_EQ(recorder.Take().size(), 1u);
    rkMTSimpleJobJointUnlock(joint);  // fires and frees it
}

TEST(SimpleJobSystem, CountsItsUsersAndReportsItsWorkerMask) {
    EXPECT_FALSE(IsJobSystemInitialized());
    InitializeJobSystem(0, nullptr, true);
    InitializeJobSystem(0, nullptr, true);
    EXPECT_EQ(GetJobSystemWorkerProcessorMask(), 0x1Cu);
    EXPECT_NE(GetJobSystemCreatorThreadId(), 0u);
    ReleaseJobSystem();
    EXPECT_TRUE(IsJobSystemInitialized()) << "one user is left";
    ReleaseJobSystem();
    EXPECT_FALSE(IsJobSystemInitialized());
    test::AssertionRecorder recorder;
    EXPECT_EQ(rkMTSimpleJobAllocate(), nullptr) << "no job memory without the system";
    EXPECT_EQ(recorder.Count(), 1u);
}

void EnterCountJob() {
    MTSimpleJob* job = rkMTSimpleJobAllocate();
    job->Function = &CountJob;
    rkMTSimpleJobEntryInternal(job, 0);
}

// The workers' thread ids, the workers told by their names: the process's other threads come
// and go with other tests.
std::vector<pid_t> WorkerThreadIds() {
    std::vector<pid_t> ids;
    for (const std::filesystem::directory_entry& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("MTBase")) {
            ids.push_back(static_cast<pid_t>(std::stoi(task.path().filename().string())));
        }
    }
    return ids;
}

size_t WorkerThreadCount() { return WorkerThreadIds().size(); }

// Every way a job reaches the run queues, as the first job of a program.
struct FirstJobCase {
    const char* name;
    void (*queue)();
};

void PrintTo(const FirstJobCase& c, std::ostream* out) { *out << c.name; }

void EnterCountJobInABatch() {
    rkMTSimpleBeginJobEntrySmall();
    EnterCountJob();
    rkMTSimpleEndJobEntrySmall();
}

// Nothing is entered: the job is queued by the joint it waits on, firing at its last unlock.
void ChainCountJobBehindAFiringJoint() {
    MTSimpleJobJoint* gate = rkMTSimpleJobCreateJoint("gate");
    rkMTSimpleJobJointLock(gate);
    MTSimpleJob* job = rkMTSimpleJobAllocate();
    job->Function = &CountJob;
    rkMTSimpleJobLinkNext(job, gate, 0);
    rkMTSimpleJobJointUnlock(gate);  // fires and frees it
}

class SimpleJobFirstJob : public ::testing::TestWithParam<FirstJobCase> {};

// A program that never queues a job makes no worker; the first job, however it is queued, makes
// the three (nobody waits here, so only they can run it), and later jobs make no more.
TEST_P(SimpleJobFirstJob, BeginsTheWorkersOnce) {
    InitializeJobSystem(0, nullptr, true);
    EXPECT_EQ(WorkerThreadCount(), 0u) << "workers made at the start";
    EXPECT_EQ(GetJobSystemWorkerProcessorMask(), 0x1Cu) << "their processors count from the start";
    g_counted = 0;
    GetParam().queue();
    EXPECT_TRUE(WaitUntil([] { return g_counted.load() == 1; })) << "the first job was left without a worker";
    EXPECT_EQ(WorkerThreadCount(), 3u);
    EnterCountJob();
    EXPECT_TRUE(WaitUntil([] { return g_counted.load() == 2; }));
    EXPECT_EQ(WorkerThreadCount(), 3u) << "the workers are made once";
    ReleaseJobSystem();
    EXPECT_TRUE(WaitUntil([] { return WorkerThreadCount() == 0; })) << "a worker outlived the system";
}

INSTANTIATE_TEST_SUITE_P(Ways, SimpleJobFirstJob,
                         ::testing::Values(FirstJobCase{"Entered", &EnterCountJob},
                                           FirstJobCase{"EnteredInABatch", &EnterCountJobInABatch},
                                           FirstJobCase{"ChainedBehindAFiringJoint", &ChainCountJobBehindAFiringJoint}),
                         [](const ::testing::TestParamInfo<FirstJobCase>& info) { return std::string(info.param.name); });

// The processors a thread of this process may run on, by its id.
size_t AllowedProcessorCount(pid_t thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(thread, sizeof(set), &set) != 0) return 0;
    return static_cast<size_t>(CPU_COUNT(&set));
}

// The first job may come from a thread pinned to one processor (a pool's worker); the workers
// it begins are not pinned with it.
TEST(SimpleJobSystem, WorkersBegunFromAPinnedThreadRunOnEveryProcessor) {
    const size_t processors = AllowedProcessorCount(0);
    if (processors < 2) GTEST_SKIP() << "one processor: nothing to pin against";
    InitializeJobSystem(0, nullptr, true);
    g_counted = 0;
    std::thread pinned([] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        ASSERT_EQ(pthread_setaffinity_np(pthread_self(), sizeof(one), &one), 0);
        EnterCountJob();
    });
    pinned.join();
    ASSERT_TRUE(WaitUntil([] { return g_counted.load() == 1; }));
    const std::vector<pid_t> workers = WorkerThreadIds();
    EXPECT_EQ(workers.size(), 3u);
    for (const pid_t worker : workers) {
        EXPECT_EQ(AllowedProcessorCount(worker), processors) << "a worker kept the pin of the thread that began it";
    }
    ReleaseJobSystem();
}

class CountingContext final : public JobThreadContext {
public:
    void ThreadBegin() override { begun.fetch_add(1); }
    void ThreadEnd() override { ended.fetch_add(1); }
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
};

TEST(SimpleJobSystem, WorkersRunAFanOutAndCallTheirContext) {
    CountingContext context;
    InitializeJobSystem(0, &context, true);
    g_counted = 0;
    MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("fan-out");
    rkMTSimpleJobJointLock(signal);
    rkMTSimpleBeginJobEntrySmall();
    for (int i = 0; i < 5000; ++i) {
        MTSimpleJob* job = BoundCountJob(signal);
        rkMTSimpleJobEntryInternal(job, static_cast<uint32_t>(i % 8));
    }
    rkMTSimpleEndJobEntrySmall();
    rkMTSimpleJobJointUnlock(signal);
    rkMTSimpleJobBlockUntilSignal(signal);
    EXPECT_EQ(g_counted.load(), 5000u);
    rkMTSimpleJobJointRelease(signal);
    EXPECT_TRUE(WaitUntil([&] { return context.begun.load() == 3; }));
    ReleaseJobSystem();
    EXPECT_EQ(context.ended.load(), 3);
}

TEST(SimpleJobSystem, WorkersPickUpEntriesWhileNobodyWaits) {
    InitializeJobSystem(0, nullptr, true);
    g_counted = 0;
    {
        test::AssertionRecorder recorder;
        rkMTSimpleEndJobEntrySmall();  // a stray end must not silence later wake-ups
    }
    for (int i = 0; i < 10; ++i) {
        MTSimpleJob* job = rkMTSimpleJobAllocate();
        job->Function = &CountJob;
        rkMTSimpleJobEntryInternal(job, 1);
    }
    EXPECT_TRUE(WaitUntil([] { return g_counted.load() == 10; }));
    ReleaseJobSystem();
}

// The step runner opens and ends a batch in every phase of every frame, most of them with
// nothing entered: those leave sleeping workers asleep. Work entered while a batch is open, even
// by a thread without a batch of its own, wakes them when the last batch ends.
TEST(SimpleJobSystem, OnlyBatchesThatQueuedWorkWakeSleepingWorkers) {
    InitializeJobSystem(0, nullptr, true);
    RIRSimpleJobInternal* system = GetJobSystem();
    g_counted = 0;
    EnterCountJob();  // the workers begin with the first job
    ASSERT_TRUE(WaitUntil([] { return g_counted.load() == 1; }));
    g_counted = 0;
    ASSERT_TRUE(WaitUntil([&] { return system->GetSleeperCount() == 3; }));
    const uint32_t wakes = system->GetWakeCount();
    for (int i = 0; i < 100; ++i) {
        rkMTSimpleBeginJobEntrySmall();
        rkMTSimpleBeginJobEntrySmall();
        rkMTSimpleEndJobEntrySmall();
        rkMTSimpleEndJobEntrySmall();
    }
    EXPECT_EQ(system->GetWakeCount(), wakes) << "empty batches woke the workers";

    rkMTSimpleBeginJobEntrySmall();
    std::thread other([] {
        MTSimpleJob* job = rkMTSimpleJobAllocate();
        job->Function = &CountJob;
        rkMTSimpleJobEntryInternal(job, 0);
    });
    other.join();
    EXPECT_EQ(system->GetWakeCount(), wakes) << "the wake is the batch end's";
    ASSERT_TRUE(WaitUntil([&] { return system->GetSleeperCount() == 3 || g_counted.load() == 1; }));
    const bool stillAsleep = g_counted.load() == 0;
    rkMTSimpleEndJobEntrySmall();
    if (stillAsleep) {
        EXPECT_EQ(system->GetWakeCount(), wakes + 1) << "the owed wake was lost";
    }
    EXPECT_TRUE(WaitUntil([] { return g_counted.load() == 1; }));
    ReleaseJobSystem();
}

// Workers give the slots of the jobs they ran back together; a worker that runs dry must
// give back what it holds, or a thread waiting for a slot would wait for ever.
TEST(SimpleJobSystem, SlotsOfJobsRunByWorkersComeBackWhenTheyRunDry) {
    InitializeJobSystem(0, nullptr, true);
    g_counted = 0;
    std::vector<MTSimpleJob*> jobs;
    for (uint32_t i = 0; i < 2047; ++i) {
        jobs.push_back(rkMTSimpleJobAllocate());
        jobs.back()->Function = &CountJob;
    }
    ASSERT_EQ(RIRJobMemorySystemUtil::GetFreeSlotCount(), 0u);
    // Fewer jobs than a worker holds back before it gives its slots back.
    constexpr uint32_t kFew = RIRJobMemorySystemUtil::kHeldSlotsMax / 2;
    for (uint32_t i = 0; i < kFew; ++i) rkMTSimpleJobEntryInternal(jobs[i], 0);
    EXPECT_TRUE(WaitUntil([&] { return RIRJobMemorySystemUtil::GetFreeSlotCount() == kFew; }))
        << "slots of finished jobs stayed with idle workers";
    for (size_t i = kFew; i < jobs.size(); ++i) rkMTSimpleJobEntryInternal(jobs[i], 0);
    EXPECT_TRUE(WaitUntil([] { return RIRJobMemorySystemUtil::GetFreeSlotCount() == 2047u; }));
    EXPECT_EQ(g_counted.load(), 2047u);
    ReleaseJobSystem();
}

// With nobody waiting (so no other thread runs a job), the workers alone must bring a joint's
// count to 0 and fire it, and then run the job chained behind it, which fires its own signal.
TEST(SimpleJobSystem, WorkersAloneFireAJointAndRunWhatIsChainedBehindIt) {
    InitializeJobSystem(0, nullptr, true);
    g_counted = 0;
    MTSimpleJobJoint* first = rkMTSimpleJobCreateFinishSignal("first");
    MTSimpleJobJoint* second = rkMTSimpleJobCreateFinishSignal("second");
    rkMTSimpleJobJointLock(first);
    MTSimpleJob* chained = BoundCountJob(second);
    rkMTSimpleJobLinkNext(chained, first, 3);
    rkMTSimpleBeginJobEntrySmall();
    for (int i = 0; i < 600; ++i) {
        MTSimpleJob* job = BoundCountJob(first);
        rkMTSimpleJobEntryInternal(job, 0);
    }
    rkMTSimpleEndJobEntrySmall();
    rkMTSimpleJobJointUnlock(first);
    EXPECT_TRUE(WaitUntil([&] { return IsSet(first) && IsSet(second); }))
        << "a joint never fired with only workers running its jobs";
    EXPECT_EQ(g_counted.load(), 601u);
    EXPECT_EQ(first->Counter, 0u);
    EXPECT_EQ(second->Counter, 0u);
    rkMTSimpleJobJointRelease(first);
    rkMTSimpleJobJointRelease(second);
    ReleaseJobSystem();
}

struct AwaitPayload {
    MTSimpleJobJoint* awaited;
    std::atomic<uint32_t>* timedOut;
};

// Waits (at most a few seconds) for another joint's signal without running jobs itself.
void AwaitSignalJob(MTSimpleJob* job) {
    AwaitPayload payload;
    std::memcpy(&payload, job->Payload, sizeof(payload));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!IsSet(payload.awaited)) {
        if (std::chrono::steady_clock::now() > deadline) {
            payload.timedOut->fetch_add(1);
            return;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

// Jobs of the first queue count toward a joint; the jobs of the next queue, which workers
// take right after them, wait for that joint. Every worker ends up in such a waiting job, so
// the joint must have its counts from the jobs already finished, whichever worker ran them.
TEST(SimpleJobSystem, JobsWaitingOnAJointOfEarlierJobsSeeItFire) {
    InitializeJobSystem(0, nullptr, true);
    g_counted = 0;
    std::atomic<uint32_t> timedOut{0};
    MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("awaited");
    rkMTSimpleJobJointLock(signal);
    rkMTSimpleBeginJobEntrySmall();
    for (int i = 0; i < 300; ++i) {
        MTSimpleJob* job = BoundCountJob(signal);
        rkMTSimpleJobEntryInternal(job, 0);
    }
    constexpr int kWaiters = 6;
    for (int i = 0; i < kWaiters; ++i) {
        MTSimpleJob* job = rkMTSimpleJobAllocate();
        job->Function = &AwaitSignalJob;
        const AwaitPayload payload{signal, &timedOut};
        std::memcpy(job->Payload, &payload, sizeof(payload));
        rkMTSimpleJobEntryInternal(job, 1);
    }
    rkMTSimpleJobJointUnlock(signal);
    rkMTSimpleEndJobEntrySmall();
    EXPECT_TRUE(WaitUntil([&] { return IsSet(signal) && signal->Counter == 0; }));
    // The waiting jobs end when they see the signal (or give up); their slots come back.
    EXPECT_TRUE(WaitUntil([] { return RIRJobMemorySystemUtil::GetFreeSlotCount() == 2046u; }));
    EXPECT_EQ(timedOut.load(), 0u);
    EXPECT_EQ(g_counted.load(), 300u);
    rkMTSimpleJobJointRelease(signal);
    ReleaseJobSystem();
}

// One batch reaches the workers as one chain, and the job at its front waits for all the
// others. Whichever worker takes the chain is stuck in that job: the others must take the
// rest from it, with nobody else running jobs.
TEST(SimpleJobSystem, JobsTakenTogetherWithAWaitingJobAreRunByTheOtherWorkers) {
    InitializeJobSystem(0, nullptr, true);
    for (int round = 0; round < 20; ++round) {
        g_counted = 0;
        std::atomic<uint32_t> timedOut{0};
        MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("awaited");
        rkMTSimpleJobJointLock(signal);
        rkMTSimpleBeginJobEntrySmall();
        for (int i = 0; i < 40; ++i) {
            MTSimpleJob* job = BoundCountJob(signal);
            rkMTSimpleJobEntryInternal(job, 0);
        }
        MTSimpleJob* waiter = rkMTSimpleJobAllocate();
        waiter->Function = &AwaitSignalJob;
        const AwaitPayload payload{signal, &timedOut};
        std::memcpy(waiter->Payload, &payload, sizeof(payload));
        rkMTSimpleJobEntryInternal(waiter, 0);
        rkMTSimpleJobJointUnlock(signal);
        rkMTSimpleEndJobEntrySmall();
        ASSERT_TRUE(WaitUntil([] { return RIRJobMemorySystemUtil::GetFreeSlotCount() == 2046u; }));
        EXPECT_EQ(timedOut.load(), 0u) << "round " << round;
        EXPECT_EQ(g_counted.load(), 40u);
        rkMTSimpleJobJointRelease(signal);
    }
    ReleaseJobSystem();
}

// Each job counts its own runs, so a job run twice or never shows by index.
struct TallyPayload {
    std::atomic<uint32_t>* runs;
};

void TallyJob(MTSimpleJob* job) {
    TallyPayload payload;
    std::memcpy(&payload, job->Payload, sizeof(payload));
    payload.runs->fetch_add(1);
}

// Bursts of entries with pauses between them, so that workers run dry, poll, declare
// themselves idle and are woken again; some bursts in batches, some entry by entry, some
// beyond the job slots, and nobody waiting on a joint: workers alone must run every job once.
TEST(SimpleJobSystem, BurstsAfterIdlePausesEachRunOnce) {
    InitializeJobSystem(0, nullptr, true);
    constexpr int kRounds = 24;
    const int sizes[] = {1, 3, 40, 2500};
    std::vector<std::atomic<uint32_t>> runs(kRounds * 2500);
    int next = 0;
    for (int round = 0; round < kRounds; ++round) {
        const int count = sizes[round % 4];
        const bool batched = round % 3 == 0;
        const int first = next;
        if (batched) rkMTSimpleBeginJobEntrySmall();
        for (int i = 0; i < count; ++i, ++next) {
            MTSimpleJob* job = rkMTSimpleJobAllocate();
            job->Function = &TallyJob;
            const TallyPayload payload{&runs[static_cast<size_t>(next)]};
            std::memcpy(job->Payload, &payload, sizeof(payload));
            rkMTSimpleJobEntryInternal(job, static_cast<uint32_t>(i % 8));
        }
        if (batched) rkMTSimpleEndJobEntrySmall();
        const bool ran = WaitUntil([&] {
            for (int i = first; i < next; ++i) {
                if (runs[static_cast<size_t>(i)].load() == 0) return false;
            }
            return true;
        });
        ASSERT_TRUE(ran) << "round " << round << " was never run";
        if (round % 5 == 4) std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    ReleaseJobSystem();  // runs nothing more: every queue is empty
    std::string twice;
    for (int i = 0; i < next; ++i) {
        if (runs[static_cast<size_t>(i)].load() != 1) twice += std::to_string(i) + ' ';
    }
    EXPECT_EQ(twice, "");
}

// Several threads fan out to their own finish signals at once, together far beyond the job
// slots, while the workers hand slots back in chains: every job runs once and every signal
// is seen, with nobody running jobs but the workers.
TEST(SimpleJobSystem, ConcurrentFanOutsEachRunOnceAndFireTheirSignals) {
    InitializeJobSystem(0, nullptr, true);
    constexpr int kSubmitters = 4;
    constexpr int kJobsEach = 3000;
    std::vector<std::atomic<uint32_t>> runs(kSubmitters * kJobsEach);
    std::atomic<MTSimpleJobJoint*> signals[kSubmitters] = {};
    std::atomic<int> submitted{0};
    std::vector<std::thread> submitters;
    for (int t = 0; t < kSubmitters; ++t) {
        submitters.emplace_back([&, t] {
            MTSimpleJobJoint* signal = rkMTSimpleJobCreateFinishSignal("fan-out");
            signals[t] = signal;
            rkMTSimpleJobJointLock(signal);
            for (int i = 0; i < kJobsEach; ++i) {
                const bool batched = t % 2 == 0;
                if (batched && i % 64 == 0) rkMTSimpleBeginJobEntrySmall();
                MTSimpleJob* job = rkMTSimpleJobAllocate();
                job->Function = &TallyJob;
                const TallyPayload payload{&runs[static_cast<size_t>(t * kJobsEach + i)]};
                std::memcpy(job->Payload, &payload, sizeof(payload));
                rkMTSimpleJobBind(job, signal);
                rkMTSimpleJobEntryInternal(job, static_cast<uint32_t>(i % 3));
                if (batched && (i % 64 == 63 || i + 1 == kJobsEach)) rkMTSimpleEndJobEntrySmall();
            }
            rkMTSimpleJobJointUnlock(signal);
            submitted.fetch_add(1);
        });
    }
    const bool done = WaitUntil([&] {
        if (submitted.load() != kSubmitters) return false;
        for (const auto& signal : signals) {
            if (!IsSet(signal.load())) return false;
        }
        return true;
    });
    if (!done) {
        // A submitter may still wait for a slot that never came back: it cannot be joined.
        ADD_FAILURE() << "a fan-out never finished: slots or a signal were lost";
        std::abort();
    }
    for (std::thread& submitter : submitters) submitter.join();
    std::string wrong;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].load() != 1) wrong += std::to_string(i) + ' ';
    }
    EXPECT_EQ(wrong, "");
    for (const auto& signal : signals) {
        EXPECT_EQ(signal.load()->Counter, 0u);
        rkMTSimpleJobJointRelease(signal.load());
    }
    EXPECT_TRUE(WaitUntil([] { return RIRJobMemorySystemUtil::GetFreeSlotCount() == 2047u; }));
    ReleaseJobSystem();
}

}  // namespace
