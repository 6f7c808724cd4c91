#include "src/system/sub_thread_main_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/os/time.h"
#include "src/system/loading_driver.h"

namespace {

// Counts the loop's idle sleeps: each one is a decision not to run a frame.
struct IdleSleeps {
    static bool Count(void* user, uint32_t milliseconds) {
        if (milliseconds == SubThreadMainLoop::kIdleSleepMs) ++static_cast<IdleSleeps*>(user)->count;
        return false;
    }
    std::atomic<uint32_t> count{0};
};

class SubThreadMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        hooks_.sleep = &IdleSleeps::Count;
        hooks_.user = &idle_;
        platform::os::SetClockHooks(&hooks_);
        ASSERT_NE(SubThreadMainLoop::Create(), nullptr);
    }
    void TearDown() override {
        LoadingDriver::Destroy();
        SubThreadMainLoop::Destroy();
        platform::os::SetClockHooks(nullptr);
    }
    SubThreadMainLoop::ExecuteSubThreadMainLoop* Loop() { return SubThreadMainLoop::GetInstance(); }

    // Waits (bounded) until the loop has declined to run a frame `decisions` more times.
    bool WaitForIdleDecisions(uint32_t decisions) {
        const uint32_t target = idle_.count.load() + decisions;
        return WaitUntil([&] { return idle_.count.load() >= target; });
    }
    template <class Predicate>
    static bool WaitUntil(Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    platform::os::ClockHooks hooks_;
    IdleSleeps idle_;
};

TEST(SubThreadMainLoopWithoutLoopTest, RequestAnswersZero) {
    EXPECT_EQ(SubThreadMainLoop::Request(0), 0u);
    SubThreadMainLoop::Release(0);
}

TEST_F(SubThreadMainLoopTest, MainThreadSectionsAreCountedAsBlocking) {
    const uint32_t handle = SubThreadMainLoop::Request(1);
    EXPECT_EQ(handle & ~0xFu, SubThreadMainLoop::kSectionTag);
    EXPECT_EQ(Loop()->GetMainBlockedCount(), 1);
    EXPECT_EQ(Loop()->GetKindCount(1), 1);
    SubThreadMainLoop::Release(handle);
    EXPECT_EQ(Loop()->GetMainBlockedCount(), 0);
    EXPECT_EQ(Loop()->GetActiveCount(), 0);
}

TEST_F(SubThreadMainLoopTest, WorkerSectionsDoNotCountAsMainThreadBlocked) {
    uint32_t handle = 0;
    std::thread([&] { handle = SubThreadMainLoop::Request(0); }).join();
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(Loop()->GetActiveCount(), 1);
    EXPECT_EQ(Loop()->GetMainBlockedCount(), 0);
    SubThreadMainLoop::Release(handle);
    EXPECT_EQ(Loop()->GetActiveCount(), 0);
}

TEST_F(SubThreadMainLoopTest, RejectsUnknownKindsFullSlotsAndForeignHandles) {
    EXPECT_EQ(SubThreadMainLoop::Request(2), 0u);
    EXPECT_EQ(Loop()->GetActiveCount(), 0);
    std::vector<uint32_t> handles;
    for (uint32_t i = 0; i < SubThreadMainLoop::kSlotCount; ++i) {
        handles.push_back(SubThreadMainLoop::Request(0));
        EXPECT_NE(handles.back(), 0u);
    }
    EXPECT_EQ(SubThreadMainLoop::Request(0), 0u);
    SubThreadMainLoop::Release(0x12345670u | (handles[0] & 0xFu));  // wrong tag
    EXPECT_EQ(Loop()->GetActiveCount(), 16);
    for (uint32_t handle : handles) SubThreadMainLoop::Release(handle);
    EXPECT_EQ(Loop()->GetActiveCount(), 0);
    EXPECT_EQ(Loop()->GetKindCount(0), 0);
}

TEST_F(SubThreadMainLoopTest, FramesRunOnlyWhileALoadingScreenShows) {
    uint32_t handle = SubThreadMainLoop::Request(0);
    // The loop has looked at the state several times and declined each time.
    ASSERT_TRUE(WaitForIdleDecisions(3));
    EXPECT_EQ(Loop()->GetFramesRun(), 0u);
    SubThreadMainLoop::Release(handle);

    auto* screen = new LoadingDriver::Screen();
    screen->pendingCount = 1;
    LoadingDriver::SetScreen(screen);
    handle = SubThreadMainLoop::Request(0);
    EXPECT_TRUE(WaitUntil([&] { return Loop()->GetFramesRun() > 0; }));
    SubThreadMainLoop::Release(handle);
    const uint64_t frames = Loop()->GetFramesRun();

    // With the screen still up, a section of another thread wakes the loop, but the main
    // thread no longer blocks: the loop declines every time.
    uint32_t workerHandle = 0;
    std::thread([&] { workerHandle = SubThreadMainLoop::Request(0); }).join();
    ASSERT_NE(workerHandle, 0u);
    ASSERT_TRUE(WaitForIdleDecisions(3));
    EXPECT_EQ(Loop()->GetFramesRun(), frames);
    SubThreadMainLoop::Release(workerHandle);
}

TEST_F(SubThreadMainLoopTest, DestroyingTheLoopStopsItsThreadWhileItWorks) {
    auto* screen = new LoadingDriver::Screen();
    screen->pendingCount = 1;
    LoadingDriver::SetScreen(screen);
    const uint32_t handle = SubThreadMainLoop::Request(0);
    ASSERT_TRUE(WaitUntil([&] { return Loop()->GetFramesRun() > 0; }));
    // The section is still open and the loop is busy: destruction must stop it first.
    SubThreadMainLoop::Destroy();
    EXPECT_EQ(SubThreadMainLoop::GetInstance(), nullptr);
    SubThreadMainLoop::Release(handle);  // no loop any more: ignored
    ASSERT_NE(SubThreadMainLoop::Create(), nullptr);
}

TEST(LegacySystemCountersTest, LeaveNoSleepAnswersWhetherTheCounterWasZero) {
    EXPECT_TRUE(SubThreadMainLoop::LeaveNoSleep(false));  // 0 -> 1
    EXPECT_FALSE(SubThreadMainLoop::LeaveNoSleep(true));  // 1 -> 0
    {
        SubThreadMainLoop::ScopedState state(false, true, false);  // 0 -> 1
        EXPECT_FALSE(SubThreadMainLoop::LeaveNoSleep(false));      // 1 -> 2
        EXPECT_FALSE(SubThreadMainLoop::LeaveNoSleep(true));       // 2 -> 1
    }
    EXPECT_TRUE(SubThreadMainLoop::LeaveNoSleep(false));  // the guard lowered it to 0
    SubThreadMainLoop::LeaveNoSleep(true);
}

TEST(LegacySystemCountersTest, LoadingCallbackIsStoredAndSwapped) {
    auto answerTrue = +[]() { return true; };
    const SubThreadMainLoop::LoadingCallback before = SubThreadMainLoop::SetLoadingCallback(answerTrue);
    EXPECT_EQ(SubThreadMainLoop::SetLoadingCallback(before), answerTrue);
}

}  // namespace
