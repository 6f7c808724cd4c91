#include "engine/render/vadrel/frame/deferred_context_pool.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/render/resource/thread_context_slot.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using rk::vadrel::DeferredContextEntry;
using rk::vadrel::DeferredContextPool;
using rk::vadrel::GetCurrentThreadContext;
using rk::vadrel::SetCurrentThreadContext;

class DeferredContextPoolTest : public device_test::RecordingDeviceFixture {
protected:
    void TearDown() override {
        SetCurrentThreadContext(nullptr);
        RecordingDeviceFixture::TearDown();
    }
};

TEST_F(DeferredContextPoolTest, RecordsIntoEntriesAndRunsTheirListsInOrder) {
    rk::vadrel::RefPtr<DeferredContextPool> pool(new DeferredContextPool(device_, 3));
    ASSERT_EQ(pool->GetEntryCount(), 3u);
    SetCurrentThreadContext(context_);

    ASSERT_TRUE(pool->BeginNext());
    DeferredContextEntry* first = pool->GetCurrent();
    EXPECT_TRUE(pool->IsActive());
    EXPECT_EQ(GetCurrentThreadContext(), first->GetContext());
    EXPECT_TRUE(first->IsRecording());
    pool->EndCurrent(context_);
    EXPECT_EQ(GetCurrentThreadContext(), context_);
    EXPECT_FALSE(pool->IsActive());
    EXPECT_TRUE(first->HasCommandList());

    // A worker takes its own entry and submits it after the first.
    DeferredContextEntry* second = pool->TakeNext();
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->BeginRecording());
    ASSERT_TRUE(second->FinishRecording());
    pool->Submit(second);
    EXPECT_EQ(pool->GetSubmittedCount(), 2u);

    native_->ClearCalls();
    pool->ExecuteAll(context_, nullptr);
    EXPECT_EQ(native_->CountCalls("ExecuteCommandList"), 2u);
    EXPECT_EQ(pool->GetSubmittedCount(), 0u);
    EXPECT_FALSE(first->HasCommandList());
    EXPECT_EQ(first->GetCommandList(), nullptr);
    // The next frame hands the entries out from the first again.
    EXPECT_EQ(pool->TakeNext(), first);
}

TEST_F(DeferredContextPoolTest, ExhaustedPoolRefusesInsteadOfRecordingElsewhere) {
    rk::vadrel::RefPtr<DeferredContextPool> pool(new DeferredContextPool(device_, 2));
    SetCurrentThreadContext(context_);
    ASSERT_NE(pool->TakeNext(), nullptr);
    ASSERT_NE(pool->TakeNext(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pool->TakeNext(), nullptr);

    EXPECT_FALSE(pool->BeginNext());
    EXPECT_FALSE(pool->BeginNextKeepActive());
    EXPECT_EQ(GetCurrentThreadContext(), context_);
    EXPECT_EQ(pool->GetCurrent(), nullptr);
    EXPECT_FALSE(pool->IsActive());
    EXPECT_EQ(pool->GetSubmittedCount(), 0u);

    // Nothing submitted: executing changes nothing, the pool stays exhausted.
    pool->ExecuteAll(context_, nullptr);
    EXPECT_EQ(pool->TakeNext(), nullptr);
}

TEST_F(DeferredContextPoolTest, EntrySubmittedWithoutListIsSkipped) {
    rk::vadrel::RefPtr<DeferredContextPool> pool(new DeferredContextPool(device_, 2));
    pool->Submit(pool->TakeNext());
    native_->ClearCalls();
    pool->ExecuteAll(context_, nullptr);
    EXPECT_EQ(native_->CountCalls("ExecuteCommandList"), 0u);
    EXPECT_EQ(pool->GetSubmittedCount(), 0u);
}

TEST(ThreadContextSlot, EachThreadSeesOnlyItsOwnContext) {
    auto* mine = reinterpret_cast<rk::vadrel::ImplGpu::RenderingContextGpu*>(uintptr_t{0x1000});
    SetCurrentThreadContext(mine);
    rk::vadrel::ImplGpu::RenderingContextGpu* seenBefore = mine;
    rk::vadrel::ImplGpu::RenderingContextGpu* seenAfter = mine;
    std::thread other([&] {
        seenBefore = GetCurrentThreadContext();
        SetCurrentThreadContext(reinterpret_cast<rk::vadrel::ImplGpu::RenderingContextGpu*>(uintptr_t{0x2000}));
        seenAfter = GetCurrentThreadContext();
    });
    other.join();
    EXPECT_EQ(seenBefore, nullptr);
    EXPECT_NE(seenAfter, mine);
    EXPECT_EQ(GetCurrentThreadContext(), mine);
    SetCurrentThreadContext(nullptr);
}

}  // namespace
