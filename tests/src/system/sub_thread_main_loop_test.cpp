#include "src/system/sub_thread_main_loop.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "src/system/app_time.h"
#include "src/system/loading_driver.h"

namespace {

class SubThreadMainLoopTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(SubThreadMainLoop::Create(), nullptr); }
    void TearDown() override {
        LoadingDriver::Destroy();
        SubThreadMainLoop::Destroy();
    }
    SubThreadMainLoop::ExecuteSubThreadMainLoop* Loop() { return SubThreadMainLoop::GetInstance(); }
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
    // Give the loop many chances to run a frame; none may come without a loading screen.
    for (int i = 0; i < 5; ++i) Time::SleepMs(5);
    SubThreadMainLoop::Release(handle);
    EXPECT_EQ(Loop()->GetFramesRun(), 0u);

    auto* screen = new LoadingDriver::Screen();
    screen->pendingCount = 1;
    LoadingDriver::SetScreen(screen);
    handle = SubThreadMainLoop::Request(0);
    for (int i = 0; i < 5000 && Loop()->GetFramesRun() == 0; ++i) Time::SleepMs(1);
    SubThreadMainLoop::Release(handle);
    EXPECT_GT(Loop()->GetFramesRun(), 0u);
    // After the main thread's last section ends no frame is running any more.
    const uint64_t frames = Loop()->GetFramesRun();
    Time::SleepMs(20);
    EXPECT_EQ(Loop()->GetFramesRun(), frames);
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
