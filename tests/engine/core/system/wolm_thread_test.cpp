#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/system/system_tick_table.h"
#include "engine/core/system/wolm_thread_entry_main.h"
#include "platform/os/thread.h"
#include "tests/engine/core/system/assertion_recorder.h"

namespace {

using rk::wolm::CWolmThreadEntryMain;

std::atomic<int> g_entryRuns{0};

uint64_t CountingEntry(void* argument) {
    g_entryRuns.fetch_add(1);
    return reinterpret_cast<uint64_t>(argument);
}

TEST(WolmThread, RunsItsEntryOnceStartedAndReportsTheLowWordAsExitCode) {
    g_entryRuns = 0;
    uint32_t id = 0;
    CWolmThreadEntryMain* thread =
        rk::wolm::WolmCreateThread(0x10000, &CountingEntry,
                                   reinterpret_cast<void*>(uintptr_t{0x1'0000'0042}), true, &id,
                                   3, "TestThread");
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(thread->GetState(), CWolmThreadEntryMain::kStateSuspended);
    EXPECT_EQ(thread->GetExitCode(), CWolmThreadEntryMain::kExitCodeNotJoined);
    EXPECT_STREQ(platform::os::GetThreadName(thread->GetHandle()), "TestThread");

    EXPECT_TRUE(rk::wolm::WolmStartThread(thread));
    EXPECT_FALSE(rk::wolm::WolmStartThread(thread)) << "only a held thread can be started";
    EXPECT_TRUE(rk::wolm::WolmJoinThread(thread));
    EXPECT_EQ(g_entryRuns.load(), 1);
    EXPECT_EQ(thread->GetExitCode(), 0x42u);
    EXPECT_EQ(thread->GetState(), CWolmThreadEntryMain::kStateJoined);
    EXPECT_FALSE(rk::wolm::WolmJoinThread(thread)) << "a joined thread cannot be joined again";
    EXPECT_TRUE(thread->Release());
}

std::atomic<uint32_t> g_seenIds[3];

uint64_t RecordingEntry(void* argument) {
    g_seenIds[reinterpret_cast<uintptr_t>(argument)] = rk::wolm::GetCurrentThreadId();
    return 0;
}

// Threads begun, named, given a priority and started one after another, and only then waited
// for: each wait answers the id the thread itself runs under, and each thread ran once.
TEST(WolmThread, ThreadsBegunTogetherAnswerTheirOwnIdsOnceWaitedFor) {
    CWolmThreadEntryMain* threads[3] = {};
    for (uintptr_t i = 0; i < 3; ++i) {
        g_seenIds[i] = 0;
        threads[i] = rk::wolm::WolmBeginCreateThread(0x10000, &RecordingEntry, reinterpret_cast<void*>(i), true, 0,
                                                     "Begun");
        ASSERT_NE(threads[i], nullptr);
        EXPECT_TRUE(rk::wolm::WolmSetThreadPriority(threads[i], platform::os::kThreadPriorityLowest));
        EXPECT_TRUE(rk::wolm::WolmStartThread(threads[i]));
    }
    uint32_t ids[3] = {};
    for (int i = 0; i < 3; ++i) ids[i] = rk::wolm::WolmAwaitThreadStart(threads[i]);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(ids[i], 0u);
        EXPECT_EQ(threads[i]->GetThreadId(), ids[i]);
        EXPECT_TRUE(rk::wolm::WolmJoinThread(threads[i]));
        EXPECT_EQ(g_seenIds[i].load(), ids[i]);
        EXPECT_TRUE(threads[i]->Release());
    }
    EXPECT_EQ(rk::wolm::WolmAwaitThreadStart(nullptr), 0u);
}

TEST(WolmThread, JoinedWithoutStartEndsWithoutRunningItsEntry) {
    g_entryRuns = 0;
    CWolmThreadEntryMain* thread =
        rk::wolm::WolmCreateThread(0x10000, &CountingEntry, nullptr, true, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_STREQ(platform::os::GetThreadName(thread->GetHandle()), "WolmThread");
    EXPECT_TRUE(rk::wolm::WolmJoinThread(thread));
    EXPECT_EQ(thread->GetExitCode(), 0xFFFFFFFFu);
    EXPECT_EQ(g_entryRuns.load(), 0);
    EXPECT_TRUE(thread->Release());
}

TEST(WolmThread, ReleaseJoinsARunningThread) {
    g_entryRuns = 0;
    CWolmThreadEntryMain* thread =
        rk::wolm::WolmCreateThread(0x10000, &CountingEntry, nullptr, false, nullptr, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_EQ(thread->GetState(), CWolmThreadEntryMain::kStateRunning);
    EXPECT_TRUE(rk::wolm::WolmReleaseIfNotNull(thread));
    EXPECT_EQ(g_entryRuns.load(), 1) << "release waits for the entry";
    EXPECT_FALSE(rk::wolm::WolmReleaseIfNotNull(nullptr));
    EXPECT_FALSE(rk::wolm::WolmJoinIfNotNull(nullptr, 0));
}

// Tick entries. Waits are bounded by a generous deadline so that a slow machine only makes
// them take longer; they never depend on the tick interval itself.
std::atomic<int> g_ticksA{0};
std::atomic<int> g_ticksB{0};
void TickA(void* argument) { g_ticksA.fetch_add(*static_cast<int*>(argument)); }
void TickB(void*) { g_ticksB.fetch_add(1); }

template <class Predicate>
bool WaitUntil(Predicate predicate) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!predicate()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(WolmTickThread, CallsRegisteredEntriesWithTheirArgumentsUntilRemoved) {
    const uint32_t before = rk::wolm::GetSystemEventEntryCount();
    g_ticksA = 0;
    g_ticksB = 0;
    int step = 10;
    const uint32_t slotA = rk::wolm::RegisterSystemEventEntry(&TickA, &step);
    const uint32_t slotB = rk::wolm::RegisterSystemEventEntry(&TickB, nullptr);
    EXPECT_NE(slotA, rk::wolm::kSystemTickNoSlot);
    EXPECT_EQ(slotB, slotA + 1) << "the lowest free slot is taken";
    EXPECT_TRUE(WaitUntil([] { return g_ticksB.load() >= 2; }));
    EXPECT_EQ(g_ticksA.load() % 10, 0);
    EXPECT_GE(g_ticksA.load(), 10);

    EXPECT_EQ(rk::wolm::RemoveSystemEventEntry(&TickA), 1u);
    const int frozen = g_ticksA.load();
    const int seenB = g_ticksB.load();
    EXPECT_TRUE(WaitUntil([&] { return g_ticksB.load() >= seenB + 2; }));
    EXPECT_EQ(g_ticksA.load(), frozen) << "a removed entry is never called again";
    EXPECT_EQ(rk::wolm::RemoveSystemEventEntry(&TickB), 1u);
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before);
}

TEST(WolmTickThread, SameEntryTwiceFillsTwoSlotsAndOneRemovalClearsBoth) {
    const uint32_t before = rk::wolm::GetSystemEventEntryCount();
    rk::wolm::RegisterSystemEventEntry(&TickB, nullptr);
    rk::wolm::RegisterSystemEventEntry(&TickB, nullptr);
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before + 2);
    EXPECT_EQ(rk::wolm::RemoveSystemEventEntry(&TickB), 2u);
    EXPECT_EQ(rk::wolm::RemoveSystemEventEntry(&TickB), 0u) << "not registered any more";
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before);
}

void Filler(void*) {}

TEST(WolmTickThread, AFullTableRefusesTheNextRegistrationAndKeepsItsCount) {
    test::AssertionRecorder recorder;
    const uint32_t before = rk::wolm::GetSystemEventEntryCount();
    const uint32_t free = rk::wolm::kSystemTickSlotCount - before;
    for (uint32_t i = 0; i < free; ++i) {
        ASSERT_NE(rk::wolm::RegisterSystemEventEntry(&Filler, nullptr), rk::wolm::kSystemTickNoSlot);
    }
    EXPECT_EQ(rk::wolm::RegisterSystemEventEntry(&TickB, nullptr), rk::wolm::kSystemTickNoSlot);
    const auto reports = recorder.Take();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].function, "rk::wolm::RegisterSystemEventEntry");
    EXPECT_EQ(reports[0].condition, "0");
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), rk::wolm::kSystemTickSlotCount);
    EXPECT_EQ(rk::wolm::RemoveSystemEventEntry(&Filler), free);
    EXPECT_EQ(rk::wolm::GetSystemEventEntryCount(), before);
}

}  // namespace
