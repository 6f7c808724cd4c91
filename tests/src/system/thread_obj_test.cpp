#include "src/system/thread_obj.h"

#include <gtest/gtest.h>

#include <atomic>

#include "platform/os/event.h"

namespace {

// Counts its runs; a run may be held until the test releases it.
class CountingThread : public Thread::ThreadObj {
public:
    CountingThread() {
        release_ = platform::os::CreateEvent(true, true);
        entered_ = platform::os::CreateEvent(true, false);
    }
    ~CountingThread() override {
        Destroy();
        platform::os::CloseEvent(release_);
        platform::os::CloseEvent(entered_);
    }
    void Hold() { platform::os::ResetEvent(release_); }
    void Release() { platform::os::SetEvent(release_); }
    void WaitEntered() { platform::os::WaitForEvent(entered_, platform::os::kInfinite); }

    std::atomic<int> runs{0};
    std::atomic<uint32_t> runThreadId{0};
    bool exitAfterRun = false;

protected:
    void Run() override {
        runThreadId = platform::os::GetCurrentThreadId();
        platform::os::SetEvent(entered_);
        platform::os::WaitForEvent(release_, platform::os::kInfinite);
        ++runs;
        if (exitAfterRun) RequestExit();
    }

private:
    platform::os::EventHandle release_;
    platform::os::EventHandle entered_;
};

TEST(ThreadObjTest, RunsOneJobPerWake) {
    CountingThread thread;
    EXPECT_FALSE(thread.IsCreated());
    thread.RunSync();  // not created: nothing happens
    ASSERT_TRUE(thread.Create());
    EXPECT_TRUE(thread.IsCreated());
    EXPECT_EQ(thread.GetStackSize(), 16384u);
    for (int i = 0; i < 3; ++i) {
        thread.RunSync();
        thread.WaitIdle();
    }
    EXPECT_EQ(thread.runs.load(), 3);
    EXPECT_FALSE(thread.IsBusy());
}

// Made and run at once, twice over (the second making joins the first thread): each time the
// run has begun on return, the id is the running thread's, and the thread takes further runs.
TEST(ThreadObjTest, CreatedAndRunAtOnceHasBegunItsRunAndKnowsItsThread) {
    CountingThread thread;
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        thread.Hold();
        ASSERT_TRUE(thread.CreateAndRunSync());
        EXPECT_TRUE(thread.IsBusy()) << "the first run has begun";
        thread.Release();
        thread.WaitIdle();
        EXPECT_NE(thread.GetThreadId(), 0u);
        EXPECT_EQ(thread.GetThreadId(), thread.runThreadId.load());
        thread.RunSync();
        thread.WaitIdle();
        EXPECT_EQ(thread.runs.load(), 2 * round);
    }
}

TEST(ThreadObjTest, RunSyncOnABusyThreadStartsNoSecondRun) {
    CountingThread thread;
    ASSERT_TRUE(thread.Create());
    thread.Hold();
    thread.RunSync();
    thread.WaitEntered();
    EXPECT_TRUE(thread.IsBusy());
    thread.RunSync();  // returns at once
    thread.Release();
    thread.WaitIdle();
    EXPECT_EQ(thread.runs.load(), 1);
}

TEST(ThreadObjTest, CreateAgainJoinsTheOldThread) {
    CountingThread thread;
    ASSERT_TRUE(thread.Create());
    thread.RunSync();
    thread.WaitIdle();
    ASSERT_TRUE(thread.Create());
    thread.RunSync();
    thread.WaitIdle();
    EXPECT_EQ(thread.runs.load(), 2);
}

TEST(ThreadObjTest, JobThatAsksToExitEndsTheThread) {
    CountingThread thread;
    thread.exitAfterRun = true;
    ASSERT_TRUE(thread.Create());
    thread.RunSync();
    thread.WaitIdle();
    // The thread leaves its loop by itself; destruction still joins it.
    EXPECT_EQ(thread.runs.load(), 1);
}

TEST(ThreadObjTest, DestroyWithoutAnyRun) {
    CountingThread thread;
    ASSERT_TRUE(thread.Create());
    thread.Destroy();
    EXPECT_FALSE(thread.IsCreated());
    EXPECT_EQ(thread.runs.load(), 0);
}

}  // namespace
