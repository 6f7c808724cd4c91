#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/os/critical_section.h"
#include "platform/os/event.h"
#include "platform/os/semaphore.h"
#include "platform/os/tls.h"

namespace platform::os {
namespace {

TEST(CriticalSection, OwnerMayReenterOthersOnlyTry) {
    CriticalSection lock;
    lock.Enter();
    EXPECT_TRUE(lock.TryEnter());  // re-entry by the owner
    bool otherGotIt = true;
    std::thread([&] { otherGotIt = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);
    lock.Leave();
    std::thread([&] { otherGotIt = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGotIt);  // still held once
    lock.Leave();
    std::thread([&] {
        otherGotIt = lock.TryEnter();
        if (otherGotIt) lock.Leave();
    }).join();
    EXPECT_TRUE(otherGotIt);
}

// Threads that find the lock taken spin and then sleep; every one of them must get in, one
// at a time, and nested entries by the holder must not let anyone else in.
TEST(CriticalSection, ContendedThreadsEnterOneAtATime) {
    constexpr int kThreads = 4;
    constexpr int kRounds = 20000;
    CriticalSection lock;
    uint64_t counter = 0;  // guarded by the lock alone
    int inside = 0;
    bool overlapped = false;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                ScopedCriticalSection outer(lock);
                ScopedCriticalSection nested(lock);
                if (++inside != 1) overlapped = true;
                ++counter;
                if (i % 512 == 0) std::this_thread::yield();  // let waiters go to sleep
                --inside;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(counter, uint64_t{kThreads} * kRounds);
}

TEST(Event, ManualResetReleasesEveryWaiterAndStaysSet) {
    EventHandle event = CreateEvent(true, false);
    ASSERT_NE(event, nullptr);
    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 3; ++i) {
        waiters.emplace_back([&] {
            if (WaitForEvent(event, kInfinite) == WaitResult::kSignaled) ++released;
        });
    }
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kTimeout);
    SetEvent(event);
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(released.load(), 3);
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kSignaled);
    ResetEvent(event);
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kTimeout);
    CloseEvent(event);
}

TEST(Event, AutomaticResetReleasesOneWaiterPerSet) {
    EventHandle event = CreateEvent(false, true);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kSignaled);  // initially set
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kTimeout);   // consumed by that wait

    std::atomic<int> released{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 2; ++i) {
        waiters.emplace_back([&] {
            WaitForEvent(event, kInfinite);
            ++released;
        });
    }
    SetEvent(event);
    while (released.load() < 1) std::this_thread::yield();
    // The second waiter stays blocked: give it a bounded chance to (wrongly) get through.
    for (int i = 0; i < 5; ++i) std::this_thread::yield();
    EXPECT_EQ(WaitForEvent(event, 0), WaitResult::kTimeout);
    SetEvent(event);
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(released.load(), 2);
    CloseEvent(event);
}

TEST(Event, WaitTimesOutOnAnEventNobodySets) {
    EventHandle event = CreateEvent(false, false);
    EXPECT_EQ(WaitForEvent(event, 10), WaitResult::kTimeout);
    EXPECT_EQ(WaitForEvent(nullptr, 0), WaitResult::kFailed);
    EXPECT_FALSE(SetEvent(nullptr));
    CloseEvent(event);
}

struct SemaphoreCase {
    int32_t initial;
    int32_t maximum;
    bool made;
};
class SemaphoreCreation : public ::testing::TestWithParam<SemaphoreCase> {};

TEST_P(SemaphoreCreation, RefusesCountsOutsideTheMaximum) {
    const auto& c = GetParam();
    SemaphoreHandle semaphore = CreateSemaphore(c.initial, c.maximum);
    EXPECT_EQ(semaphore != nullptr, c.made);
    CloseSemaphore(semaphore);
}
INSTANTIATE_TEST_SUITE_P(Table, SemaphoreCreation,
                         ::testing::Values(SemaphoreCase{0, 1, true}, SemaphoreCase{256, 256, true},
                                           SemaphoreCase{2, 1, false}, SemaphoreCase{-1, 1, false},
                                           SemaphoreCase{0, 0, false}));

TEST(Semaphore, ReleasePastTheMaximumChangesNothing) {
    SemaphoreHandle semaphore = CreateSemaphore(0, 2);
    int32_t previous = -1;
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_EQ(previous, 0);
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 2, &previous));
    EXPECT_EQ(previous, 1);
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 1, &previous));
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 1, nullptr));
    EXPECT_FALSE(ReleaseSemaphore(semaphore, 0, nullptr));
    EXPECT_EQ(WaitForSemaphore(semaphore, 0), WaitResult::kSignaled);
    EXPECT_EQ(WaitForSemaphore(semaphore, 0), WaitResult::kSignaled);
    EXPECT_EQ(WaitForSemaphore(semaphore, 0), WaitResult::kTimeout);
    CloseSemaphore(semaphore);
}

TEST(Semaphore, WaitersTakeOneCountEach) {
    SemaphoreHandle semaphore = CreateSemaphore(0, 256);
    std::atomic<int> through{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < 4; ++i) {
        waiters.emplace_back([&] {
            WaitForSemaphore(semaphore, kInfinite);
            ++through;
        });
    }
    EXPECT_TRUE(ReleaseSemaphore(semaphore, 4, nullptr));
    for (auto& waiter : waiters) waiter.join();
    EXPECT_EQ(through.load(), 4);
    EXPECT_EQ(WaitForSemaphore(semaphore, 0), WaitResult::kTimeout);
    CloseSemaphore(semaphore);
}

// Two single-count semaphores handing a turn back and forth, as a dispatcher and a worker
// do: a lost release would hang the exchange, a doubled one would let both sides run at
// once.
TEST(Semaphore, SingleCountHandoffLosesAndDoublesNothing) {
    constexpr int kTurns = 20000;
    SemaphoreHandle toWorker = CreateSemaphore(0, 1);
    SemaphoreHandle toDispatcher = CreateSemaphore(0, 1);
    int turnsTaken = 0;  // written by one side at a time
    bool overlapped = false;
    std::atomic<int> running{0};
    std::thread worker([&] {
        for (int i = 0; i < kTurns; ++i) {
            ASSERT_EQ(WaitForSemaphore(toWorker, kInfinite), WaitResult::kSignaled);
            if (running.fetch_add(1) != 0) overlapped = true;
            ++turnsTaken;
            running.fetch_sub(1);
            EXPECT_TRUE(ReleaseSemaphore(toDispatcher, 1, nullptr));
        }
    });
    for (int i = 0; i < kTurns; ++i) {
        EXPECT_TRUE(ReleaseSemaphore(toWorker, 1, nullptr));
        ASSERT_EQ(WaitForSemaphore(toDispatcher, kInfinite), WaitResult::kSignaled);
        if (running.load() != 0) overlapped = true;
    }
    worker.join();
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(turnsTaken, kTurns);
    EXPECT_EQ(WaitForSemaphore(toWorker, 0), WaitResult::kTimeout);
    EXPECT_EQ(WaitForSemaphore(toDispatcher, 0), WaitResult::kTimeout);
    CloseSemaphore(toWorker);
    CloseSemaphore(toDispatcher);
}

TEST(ThreadLocalStorage, EachThreadSeesItsOwnValue) {
    const uint32_t slot = TlsAlloc();
    ASSERT_NE(slot, kTlsOutOfIndexes);
    int mine = 0;
    int theirs = 0;
    EXPECT_EQ(TlsGetValue(slot), nullptr);
    EXPECT_TRUE(TlsSetValue(slot, &mine));
    void* seenByOther = &mine;
    std::thread([&] {
        seenByOther = TlsGetValue(slot);
        TlsSetValue(slot, &theirs);
    }).join();
    EXPECT_EQ(seenByOther, nullptr);
    EXPECT_EQ(TlsGetValue(slot), &mine);
    EXPECT_TRUE(TlsFree(slot));
}

TEST(ThreadLocalStorage, InvalidAndFreedSlotsAreRefused) {
    EXPECT_FALSE(TlsFree(kTlsOutOfIndexes));
    EXPECT_FALSE(TlsSetValue(kTlsOutOfIndexes, this));
    EXPECT_EQ(TlsGetValue(kTlsOutOfIndexes), nullptr);
    const uint32_t slot = TlsAlloc();
    ASSERT_TRUE(TlsFree(slot));
    EXPECT_FALSE(TlsFree(slot));
    EXPECT_FALSE(TlsSetValue(slot, this));
    EXPECT_EQ(TlsGetValue(slot), nullptr);
}

}  // namespace
}  // namespace platform::os
