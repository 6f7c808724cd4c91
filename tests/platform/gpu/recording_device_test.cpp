#include "platform/gpu/recording/recording_device.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/gpu/command_list.h"
#include "platform/gpu/recording/recording_context.h"

namespace {

using namespace platform::gpu;

class RecordingDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = new RecordingDevice();
        device_->GetImmediateContext(&context_);
    }
    void TearDown() override {
        context_->Release();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }

    Buffer* MakeBuffer(uint32_t size, Usage usage = Usage::kDefault) {
        Buffer* buffer = nullptr;
        BufferDesc desc{size, usage, kBindVertexBuffer};
        EXPECT_TRUE(IsOk(device_->CreateBuffer(desc, nullptr, &buffer)));
        return buffer;
    }

    RecordingDevice* device_ = nullptr;
    DeviceContext* context_ = nullptr;
};

TEST_F(RecordingDeviceTest, LogsDeviceAndContextCallsInOrder) {
    Buffer* buffer = MakeBuffer(16);
    context_->SetVertexBuffers(0, 1, &buffer, nullptr, nullptr);
    context_->Draw(3, 0);
    context_->Draw(3, 0);
    const std::vector<std::string> expected = {"CreateBuffer", "SetVertexBuffers", "Draw", "Draw"};
    EXPECT_EQ(device_->GetCalls(), expected);
    EXPECT_EQ(device_->CountCalls("Draw"), 2u);
    buffer->Release();
}

TEST_F(RecordingDeviceTest, FailsTheNthCreationAndOnlyThatOne) {
    device_->FailCall(2);
    Buffer* first = nullptr;
    Buffer* second = nullptr;
    Buffer* third = nullptr;
    const BufferDesc desc{16, Usage::kDefault, kBindVertexBuffer};
    EXPECT_TRUE(IsOk(device_->CreateBuffer(desc, nullptr, &first)));
    EXPECT_FALSE(IsOk(device_->CreateBuffer(desc, nullptr, &second)));
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(IsOk(device_->CreateBuffer(desc, nullptr, &third)));
    first->Release();
    third->Release();
}

TEST_F(RecordingDeviceTest, KeepsContentsForUpdatesMapsAndCopies) {
    Buffer* source = MakeBuffer(8, Usage::kDynamic);
    Buffer* destination = MakeBuffer(8);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    MappedSubresource mapped;
    ASSERT_TRUE(IsOk(context_->Map(source, 0, MapMode::kWriteDiscard, 0, &mapped)));
    std::memcpy(mapped.data, bytes, sizeof(bytes));
    context_->Unmap(source, 0);
    const Box box{2, 0, 0, 6, 1, 1};
    context_->CopySubresourceRegion(destination, 0, 1, 0, 0, source, 0, &box);
    const std::vector<uint8_t> expected = {0, 3, 4, 5, 6, 0, 0, 0};
    EXPECT_EQ(destination->bytes, expected);
    source->Release();
    destination->Release();
}

TEST_F(RecordingDeviceTest, ReplayedListLogsTheRecordedCalls) {
    DeviceContext* deferred = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    Buffer* buffer = MakeBuffer(16);
    deferred->SetIndexBuffer(buffer, kFormatR16Uint, 0);
    deferred->DrawIndexed(6, 0, 0);
    CommandList* list = nullptr;
    ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
    buffer->Release();  // the list keeps what it needs
    device_->ClearCalls();
    context_->ExecuteCommandList(list, false);
    const std::vector<std::string> expected = {"ExecuteCommandList", "SetIndexBuffer", "DrawIndexed"};
    EXPECT_EQ(device_->GetCalls(), expected);
    list->Release();
    deferred->Release();
}

// Unordered-access views bound on a deferred context reach the immediate one's slots when
// the list replays, with the dispatch that reads them; a null array clears the slots.
TEST_F(RecordingDeviceTest, ReplayedListBindsItsUnorderedAccessViews) {
    DeviceContext* deferred = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    Buffer* buffer = nullptr;
    BufferDesc desc{64, Usage::kDefault, kBindUnorderedAccess};
    ASSERT_TRUE(IsOk(device_->CreateBuffer(desc, nullptr, &buffer)));
    UnorderedAccessView* view = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateUnorderedAccessView(buffer, nullptr, &view)));
    UnorderedAccessView* const views[2] = {view, view};
    deferred->SetComputeUnorderedAccessViews(2, 2, views, nullptr);
    deferred->Dispatch(3, 4, 1);
    CommandList* list = nullptr;
    ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
    context_->ExecuteCommandList(list, false);
    const auto& bound = static_cast<RecordingContext*>(context_)->GetBindings();
    EXPECT_EQ(bound.unorderedAccessViews[1], nullptr);
    EXPECT_EQ(bound.unorderedAccessViews[2], view);
    EXPECT_EQ(bound.unorderedAccessViews[3], view);
    ASSERT_EQ(bound.dispatches.size(), 1u);
    EXPECT_EQ(bound.dispatches[0].x, 3u);
    EXPECT_EQ(bound.dispatches[0].y, 4u);
    context_->SetComputeUnorderedAccessViews(0, kUnorderedAccessSlots, nullptr, nullptr);
    for (auto* slot : bound.unorderedAccessViews) EXPECT_EQ(slot, nullptr);
    list->Release();
    view->Release();
    buffer->Release();
    deferred->Release();
}

TEST_F(RecordingDeviceTest, DeferredMapsAreLimitedToDynamicWrites) {
    DeviceContext* deferred = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    Buffer* dynamic = MakeBuffer(4, Usage::kDynamic);
    Buffer* fixed = MakeBuffer(4);
    MappedSubresource mapped;
    EXPECT_FALSE(IsOk(deferred->Map(dynamic, 0, MapMode::kRead, 0, &mapped)));
    EXPECT_FALSE(IsOk(deferred->Map(fixed, 0, MapMode::kWriteDiscard, 0, &mapped)));
    ASSERT_TRUE(IsOk(deferred->Map(dynamic, 0, MapMode::kWriteDiscard, 0, &mapped)));
    const uint8_t bytes[4] = {9, 8, 7, 6};
    std::memcpy(mapped.data, bytes, sizeof(bytes));
    deferred->Unmap(dynamic, 0);
    CommandList* list = nullptr;
    ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
    context_->ExecuteCommandList(list, false);
    EXPECT_EQ(dynamic->bytes, (std::vector<uint8_t>{9, 8, 7, 6}));
    list->Release();
    deferred->Release();
    dynamic->Release();
    fixed->Release();
}

// Frame after frame a deferred context records into the lists it got back, so the
// recording allocates nothing once they have grown; a list kept past its context stays
// whole.
TEST_F(RecordingDeviceTest, FinishedListsComeBackForTheNextRecording) {
    DeviceContext* deferred = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    Buffer* buffer = MakeBuffer(16, Usage::kDynamic);
    const CommandList* seen[2] = {};
    for (int frame = 0; frame < 4; ++frame) {
        deferred->SetIndexBuffer(buffer, kFormatR16Uint, 0);
        MappedSubresource mapped;
        ASSERT_TRUE(IsOk(deferred->Map(buffer, 0, MapMode::kWriteDiscard, 0, &mapped)));
        static_cast<uint8_t*>(mapped.data)[0] = static_cast<uint8_t>(frame);
        deferred->Unmap(buffer, 0);
        deferred->DrawIndexed(6, 0, 0);
        CommandList* list = nullptr;
        ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
        EXPECT_EQ(list->GetCommandCount(), 3u) << frame;  // nothing of the last frame's left
        EXPECT_EQ(list->GetRefCount(), 1u);
        if (frame < 2) {
            seen[frame] = list;
        } else {
            EXPECT_TRUE(list == seen[0] || list == seen[1]) << frame;  // a list used before
        }
        context_->ExecuteCommandList(list, false);
        EXPECT_EQ(buffer->bytes[0], frame);
        list->Release();
    }
    // The buffer is held only by the caller once every list has come back empty.
    EXPECT_EQ(buffer->GetRefCount(), 1u);
    deferred->SetIndexBuffer(buffer, kFormatR16Uint, 0);
    CommandList* kept = nullptr;
    ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &kept)));
    deferred->Release();
    device_->ClearCalls();
    context_->ExecuteCommandList(kept, false);
    EXPECT_EQ(device_->CountCalls("SetIndexBuffer"), 1u);
    kept->Release();
    buffer->Release();
}

// The lists of a deferred context take turns; one that recorded only small frames would
// grow in the middle of play the first time a big frame lands in it. Every list handed out
// has room for the biggest recording so far, so only a frame bigger than any before grows.
TEST_F(RecordingDeviceTest, AListHandedOutHasRoomForTheBiggestRecordingSoFar) {
    DeviceContext* deferred = nullptr;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    Buffer* buffer = MakeBuffer(64);
    const uint8_t bytes[64] = {};
    auto recordFrame = [&](int draws) {
        for (int i = 0; i < draws; ++i) {
            deferred->SetIndexBuffer(buffer, kFormatR16Uint, 0);
            deferred->UpdateSubresource(buffer, 0, nullptr, bytes, sizeof(bytes), 0);
            deferred->DrawIndexed(6, 0, 0);
        }
        CommandList* list = nullptr;
        EXPECT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
        return list;
    };
    CommandList* big = recordFrame(50);
    const CommandListSize bigSize = big->GetSize();
    EXPECT_EQ(bigSize.commands, 150u);
    EXPECT_EQ(bigSize.dataBytes, 50u * sizeof(bytes));
    big->Release();
    // The frames after the biggest tend to be a little bigger still: one a fifth bigger fits
    // in every list handed out.
    const CommandListSize roomy{bigSize.commands * 6 / 5, bigSize.objects * 6 / 5, bigSize.dataBytes * 6 / 5};
    for (int frame = 0; frame < 3; ++frame) {
        CommandList* small = recordFrame(1);
        const CommandListSize room = small->GetCapacity();
        EXPECT_GE(room.commands, roomy.commands) << frame;
        EXPECT_GE(room.objects, roomy.objects) << frame;
        EXPECT_GE(room.dataBytes, roomy.dataBytes) << frame;
        small->Release();
    }
    deferred->Release();
    buffer->Release();
}

}  // namespace
