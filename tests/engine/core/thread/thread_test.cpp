#include "engine/core/thread/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <string>

#include "engine/core/thread/time_stamp.h"
#include "engine/core/thread/tls_slot.h"
#include "platform/os/thread.h"

namespace qel::fnd {
namespace {

struct Observed {
    std::atomic<uint32_t> processor{0xFFFFFFFFu};
    std::atomic<uint64_t> mask{0};
    std::atomic<int> loops{0};
    Thread* self = nullptr;
};

int32_t ReturnArgument(uint64_t argument) { return static_cast<int32_t>(argument); }

int32_t RecordWhereItRuns(uint64_t argument) {
    auto* observed = reinterpret_cast<Observed*>(argument);
    observed->processor = GetCurrentProcessorNumber();
    observed->mask = platform::os::GetCurrentThreadAffinityMask();
    return 0;
}

// Loops until its owner asks it to stop, the way long-running engine threads do.
int32_t LoopUntilStopped(uint64_t argument) {
    auto* observed = reinterpret_cast<Observed*>(argument);
    while (!observed->self->HasFinished()) {
        ++observed->loops;
        Sleep(1);
    }
    return 3;
}

TEST(Thread, JoinAnswersTheEntrysResultAndAllowsAnotherCreate) {
    Thread thread;
    thread.Create(0, &ReturnArgument, 42, 0, -1, "Worker");
    ASSERT_TRUE(thread.HasThread());
    EXPECT_EQ(thread.Join(), 42);
    EXPECT_FALSE(thread.HasThread());
    EXPECT_TRUE(thread.HasFinished());

    thread.Create(0, &ReturnArgument, 5, 0, -1, nullptr);
    EXPECT_EQ(thread.Join(), 5);
}

TEST(Thread, JoinWithoutThreadAnswersZero) {
    Thread thread;
    EXPECT_EQ(thread.Join(), 0);
    thread.WaitAndClose();
}

TEST(Thread, NullEntryEndsWithExitCodeZero) {
    Thread thread;
    thread.Create(0, nullptr, 0, 0, -1, nullptr);
    EXPECT_EQ(thread.Join(), 0);
}

TEST(Thread, HasFinishedTellsALoopingEntryToStop) {
    Observed observed;
    Thread thread;
    observed.self = &thread;
    thread.Create(0, &LoopUntilStopped, reinterpret_cast<uint64_t>(&observed), 0, -1, "Loop");
    EXPECT_FALSE(thread.HasFinished());
    while (observed.loops.load() == 0) {
        Sleep(0);
    }
    EXPECT_EQ(thread.Join(), 3);
}

TEST(Thread, SecondCreateWhileRunningChangesNothing) {
    Observed observed;
    Thread thread;
    observed.self = &thread;
    thread.Create(0, &LoopUntilStopped, reinterpret_cast<uint64_t>(&observed), 0, -1, "First");
    platform::os::ThreadHandle first = thread.GetHandle();
    thread.Create(0, &ReturnArgument, 9, 0, -1, "Second");
    EXPECT_EQ(thread.GetHandle(), first);
    EXPECT_STREQ(platform::os::GetThreadName(first), "First");
    EXPECT_EQ(thread.Join(), 3);
}

TEST(Thread, UnnamedThreadsGetTheDefaultName) {
    Observed observed;
    Thread thread;
    observed.self = &thread;
    thread.Create(0, &LoopUntilStopped, reinterpret_cast<uint64_t>(&observed), 0, -1, nullptr);
    EXPECT_STREQ(platform::os::GetThreadName(thread.GetHandle()), "qelThread");
    thread.Join();
}

struct StackCase {
    uint64_t requested;
    uint64_t given;
};
class ThreadStack : public ::testing::TestWithParam<StackCase> {};

TEST_P(ThreadStack, IsAtLeast64KiBInWholeParagraphs) {
    EXPECT_EQ(Thread::StackSizeFor(GetParam().requested), GetParam().given);
}
INSTANTIATE_TEST_SUITE_P(Table, ThreadStack,
                         ::testing::Values(StackCase{0, 0x10000}, StackCase{4096, 0x10000},
                                           StackCase{0x10000, 0x10000},
                                           StackCase{0x10001, 0x10010},
                                           StackCase{0x14000, 0x14000}));

TEST(Thread, PinnedThreadRunsOnItsProcessor) {
    const uint64_t active = GetActiveProcessorMask();
    const auto processor = static_cast<int32_t>(63 - std::countl_zero(active));
    Observed observed;
    Thread thread;
    thread.Create(0x14000, &RecordWhereItRuns, reinterpret_cast<uint64_t>(&observed), -2,
                  processor, "Pinned");
    thread.Join();
    EXPECT_EQ(observed.mask.load(), uint64_t{1} << processor);
    EXPECT_EQ(observed.processor.load(), static_cast<uint32_t>(processor));
}

TEST(Thread, ProcessorOutsideTheActiveMaskFallsBackToAll) {
    const uint64_t active = GetActiveProcessorMask();
    EXPECT_EQ(Thread::AffinityMaskFor(-1), active);
    EXPECT_EQ(Thread::AffinityMaskFor(64), active);
    if (active != ~uint64_t{0}) {
        const auto inactive = static_cast<int32_t>(std::countr_one(active));
        EXPECT_EQ(Thread::AffinityMaskFor(inactive), active);
    }
    const auto first = static_cast<int32_t>(std::countr_zero(active));
    EXPECT_EQ(Thread::AffinityMaskFor(first), uint64_t{1} << first);

    Observed observed;
    Thread thread;
    thread.Create(0, &RecordWhereItRuns, reinterpret_cast<uint64_t>(&observed), 0, 64, nullptr);
    thread.Join();
    EXPECT_EQ(observed.mask.load(), platform::os::GetCurrentThreadAffinityMask());
}

TEST(MainThread, RecordKeepsIdAndProcessorUntilCleared) {
    ClearMainThread();
    EXPECT_EQ(GetMainThreadId(), 0u);
    EXPECT_EQ(GetMainThreadProcessor(), 0xFFFFFFFFu);
    RecordMainThread();
    EXPECT_EQ(GetMainThreadId(), GetCurrentThreadId());
    EXPECT_LT(GetMainThreadProcessor(), 64u);
    ClearMainThread();
    EXPECT_EQ(GetMainThreadId(), 0u);
}

TEST(Processors, CountAndMaskAgree) {
    EXPECT_EQ(GetProcessorCount(), static_cast<uint32_t>(std::popcount(GetActiveProcessorMask())));
    EXPECT_GE(GetProcessorCount(), 1u);
}

TEST(TlsSlot, ValuesArePerThreadAndTheInvalidIndexIsRefused) {
    EXPECT_FALSE(FreeTlsSlot(kInvalidTlsSlot));
    EXPECT_FALSE(SetTlsValue(kInvalidTlsSlot, this));
    EXPECT_EQ(GetTlsValue(kInvalidTlsSlot), nullptr);

    const uint32_t slot = AllocTlsSlot();
    ASSERT_NE(slot, kInvalidTlsSlot);
    int value = 0;
    ASSERT_TRUE(SetTlsValue(slot, &value));
    static std::atomic<void*> seen;
    static uint32_t sharedSlot;
    sharedSlot = slot;
    seen = &value;
    Thread thread;
    thread.Create(0, [](uint64_t) -> int32_t {
        seen = GetTlsValue(sharedSlot);
        return 0;
    }, 0, 0, -1, nullptr);
    thread.Join();
    EXPECT_EQ(seen.load(), nullptr);
    EXPECT_EQ(GetTlsValue(slot), &value);
    EXPECT_TRUE(FreeTlsSlot(slot));
}

}  // namespace
}  // namespace qel::fnd
