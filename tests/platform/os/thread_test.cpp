#include "platform/os/thread.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <bit>
#include <fstream>
#include <string>

#include "platform/os/event.h"
#include "platform/os/processor.h"
#include "platform/os/time.h"

namespace platform::os {
namespace {

// A thread body whose progress the test controls: it records that it ran and what it saw,
// then waits for `release` before returning `exitCode`.
struct Probe {
    std::atomic<bool> ran{false};
    std::atomic<uint32_t> seenId{0};
    std::atomic<uint64_t> seenMask{0};
    std::atomic<int> seenNice{0};
    std::string seenName;
    EventHandle release = CreateEvent(true, true);
    uint32_t exitCode = 7;

    ~Probe() { CloseEvent(release); }

    static uint32_t Run(void* argument) {
        auto* probe = static_cast<Probe*>(argument);
        probe->seenId = GetCurrentThreadId();
        probe->seenMask = GetCurrentThreadAffinityMask();
        errno = 0;
        probe->seenNice = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
        char name[16] = {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        probe->seenName = name;
        probe->ran = true;
        WaitForEvent(probe->release, kInfinite);
        return probe->exitCode;
    }
};

// Whether the system still lists the thread of this process; waits (bounded) until it is gone.
bool WaitUntilThreadHasEnded(uint32_t id) {
    const std::string entry = "/proc/self/task/" + std::to_string(id);
    for (int i = 0; i < 30000; ++i) {
        if (access(entry.c_str(), F_OK) != 0) return true;
        Sleep(1);
    }
    return false;
}

TEST(OsThread, RunsItsProcedureAndKeepsTheExitCode) {
    Probe probe;
    uint32_t id = 0;
    ThreadHandle thread = CreateThread(0x10000, &Probe::Run, &probe, false, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(GetThreadId(thread), id);
    ASSERT_EQ(WaitForThread(thread, kInfinite), WaitResult::kSignaled);
    uint32_t exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, 7u);
    EXPECT_EQ(probe.seenId.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    CloseThread(thread);
}

TEST(OsThread, ReportsStillActiveUntilItReturns) {
    Probe probe;
    ResetEvent(probe.release);
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, false, nullptr);
    ASSERT_NE(thread, nullptr);
    uint32_t exitCode = 0;
    ASSERT_TRUE(GetExitCodeThread(thread, &exitCode));
    EXPECT_EQ(exitCode, kStillActive);
    EXPECT_EQ(WaitForThread(thread, 0), WaitResult::kTimeout);
    SetEvent(probe.release);
    EXPECT_EQ(WaitForThread(thread, kInfinite), WaitResult::kSignaled);
    CloseThread(thread);
}

TEST(OsThread, SuspendedThreadWaitsAtItsGateUntilResumed) {
    Probe probe;
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, true, nullptr);
    ASSERT_NE(thread, nullptr);
    // CreateThread returns once the thread has started, so it is waiting at its gate now.
    EXPECT_EQ(WaitForThread(thread, 0), WaitResult::kTimeout);
    EXPECT_FALSE(probe.ran.load());
    EXPECT_TRUE(ResumeThread(thread));
    EXPECT_FALSE(ResumeThread(thread));
    EXPECT_EQ(WaitForThread(thread, kInfinite), WaitResult::kSignaled);
    EXPECT_TRUE(probe.ran.load());
    CloseThread(thread);
}

TEST(OsThread, ClosingAThreadHeldAtItsGateEndsItWithoutRunning) {
    Probe probe;
    uint32_t id = 0;
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, true, &id);
    ASSERT_NE(thread, nullptr);
    CloseThread(thread);
    // The closed thread cleans up after itself. Once it has ended, it has either run the
    // procedure or not: there is nothing left to wait for.
    EXPECT_TRUE(WaitUntilThreadHasEnded(id));
    EXPECT_FALSE(probe.ran.load());
}

TEST(OsThread, ClosingARunningThreadLetsItFinishOnItsOwn) {
    // Static: the detached thread may still read it after the test has ended.
    static Probe* probe = new Probe;
    ResetEvent(probe->release);
    uint32_t id = 0;
    ThreadHandle thread = CreateThread(0, &Probe::Run, probe, false, &id);
    ASSERT_NE(thread, nullptr);
    while (!probe->ran.load()) {
        Sleep(0);
    }
    CloseThread(thread);
    SetEvent(probe->release);
    // Nothing to join any more: the thread ends by itself (the sanitizers also report a leak
    // or a use after free if it does not clean up correctly).
    EXPECT_TRUE(WaitUntilThreadHasEnded(id));
}

TEST(OsThread, NameIsKeptWholeAndGivenToTheSystemShortened) {
    Probe probe;
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, true, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_STREQ(GetThreadName(thread), "");
    EXPECT_TRUE(SetThreadName(thread, "JobTPool12:345-long"));
    EXPECT_STREQ(GetThreadName(thread), "JobTPool12:345-long");
    ResumeThread(thread);
    WaitForThread(thread, kInfinite);
    EXPECT_EQ(probe.seenName, "JobTPool12:345-");
    CloseThread(thread);
}

// The name the system lists for a thread of this process.
std::string SystemName(uint32_t id) {
    std::ifstream comm("/proc/self/task/" + std::to_string(id) + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// Whether the thread is held at its gate or already runs when it is named (and named again),
// the system lists the name given last.
TEST(OsThread, TheSystemListsTheNameGivenLast) {
    for (const bool suspended : {true, false}) {
        SCOPED_TRACE(suspended ? "held" : "running");
        Probe probe;
        ResetEvent(probe.release);
        uint32_t id = 0;
        ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, suspended, &id);
        ASSERT_NE(thread, nullptr);
        EXPECT_TRUE(SetThreadName(thread, "first"));
        ResumeThread(thread);
        EXPECT_TRUE(SetThreadName(thread, "second-and-longer"));
        while (!probe.ran) Sleep(1);
        EXPECT_EQ(SystemName(id), "second-and-long");
        SetEvent(probe.release);
        WaitForThread(thread, kInfinite);
        CloseThread(thread);
    }
}

TEST(OsThread, AffinityPinsToTheGivenProcessor) {
    const uint64_t active = GetActiveProcessorMask();
    const uint64_t highest = uint64_t{1} << (63 - std::countl_zero(active));
    Probe probe;
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, true, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadAffinityMask(thread, highest));
    EXPECT_FALSE(SetThreadAffinityMask(thread, 0));
    if (active != ~uint64_t{0}) {
        EXPECT_FALSE(SetThreadAffinityMask(thread, ~active));
    }
    ResumeThread(thread);
    WaitForThread(thread, kInfinite);
    EXPECT_EQ(probe.seenMask.load(), highest);
    CloseThread(thread);
}

TEST(OsThread, LowerPriorityIsAppliedWhenTheThreadStarts) {
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, 0);
    if (processNice >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    Probe probe;
    ThreadHandle thread = CreateThread(0, &Probe::Run, &probe, true, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(GetThreadPriority(thread), kThreadPriorityNormal);
    EXPECT_TRUE(SetThreadPriority(thread, kThreadPriorityLowest));
    EXPECT_EQ(GetThreadPriority(thread), kThreadPriorityLowest);
    ResumeThread(thread);
    WaitForThread(thread, kInfinite);
    EXPECT_GT(probe.seenNice.load(), processNice);
    CloseThread(thread);
}

// Threads begun one after another and only then waited for: the wait answers the id the thread
// itself sees, a thread held at its gate takes the name, processor and priority its maker gave
// before its first run, and a priority given to a thread not yet run never lands on its maker.
TEST(OsThread, ThreadsBegunTogetherTakeWhatTheirMakerGaveBeforeTheirFirstRun) {
    errno = 0;
    const int processNice = getpriority(PRIO_PROCESS, 0);
    if (processNice >= 19) {
        GTEST_SKIP() << "the process already runs at the lowest priority";
    }
    const int makerNice = getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId()));
    const uint64_t active = GetActiveProcessorMask();
    const uint64_t lowest = active & (~active + 1);
    constexpr int kThreads = 12;
    for (const bool suspended : {true, false}) {
        SCOPED_TRACE(suspended ? "held" : "running");
        Probe probes[kThreads];
        ThreadHandle threads[kThreads] = {};
        for (int i = 0; i < kThreads; ++i) {
            // Held in their runs until checked, so that none has ended before its maker's calls.
            ResetEvent(probes[i].release);
            threads[i] = BeginCreateThread(0, &Probe::Run, &probes[i], suspended);
            ASSERT_NE(threads[i], nullptr);
            EXPECT_TRUE(SetThreadName(threads[i], ("begun-" + std::to_string(i)).c_str()));
            EXPECT_TRUE(SetThreadAffinityMask(threads[i], lowest));
            EXPECT_TRUE(SetThreadPriority(threads[i], kThreadPriorityLowest));
        }
        for (int i = 0; i < kThreads; ++i) {
            SCOPED_TRACE(i);
            const uint32_t id = WaitForThreadStart(threads[i]);
            EXPECT_NE(id, 0u);
            EXPECT_EQ(GetThreadId(threads[i]), id);
            ResumeThread(threads[i]);
            SetEvent(probes[i].release);
            WaitForThread(threads[i], kInfinite);
            EXPECT_EQ(probes[i].seenId.load(), id);
            // A thread not held may have run before its maker's calls.
            if (suspended) {
                EXPECT_EQ(probes[i].seenName, "begun-" + std::to_string(i));
                EXPECT_EQ(probes[i].seenMask.load(), lowest);
                EXPECT_GT(probes[i].seenNice.load(), processNice);
            }
            CloseThread(threads[i]);
        }
        EXPECT_EQ(getpriority(PRIO_PROCESS, static_cast<id_t>(GetCurrentThreadId())), makerNice);
    }
}

TEST(OsThread, NullHandlesAreRefused) {
    uint32_t exitCode = 0;
    EXPECT_FALSE(ResumeThread(nullptr));
    EXPECT_FALSE(SetThreadPriority(nullptr, 1));
    EXPECT_FALSE(SetThreadAffinityMask(nullptr, 1));
    EXPECT_FALSE(SetThreadName(nullptr, "x"));
    EXPECT_FALSE(GetExitCodeThread(nullptr, &exitCode));
    EXPECT_EQ(WaitForThread(nullptr, 0), WaitResult::kFailed);
    EXPECT_EQ(WaitForThreadStart(nullptr), 0u);
    CloseThread(nullptr);
}

TEST(Processor, CountMatchesTheActiveMaskAndTheCurrentProcessorIsInIt) {
    const uint64_t mask = GetActiveProcessorMask();
    ASSERT_NE(mask, 0u);
    EXPECT_EQ(GetProcessorCount(), static_cast<uint32_t>(std::popcount(mask)));
    const uint32_t current = GetCurrentProcessorNumber();
    if (current < 64) {
        EXPECT_NE(mask & (uint64_t{1} << current), 0u);
    }
    EXPECT_EQ(GetCurrentThreadAffinityMask() & mask, GetCurrentThreadAffinityMask());
}

}  // namespace
}  // namespace platform::os
