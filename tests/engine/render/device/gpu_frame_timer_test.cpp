#include "engine/render/device/gpu_frame_timer.h"

#include <gtest/gtest.h>

#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using rk::vadrel::ImplGpu::GpuFrameTimer;
namespace gpu = platform::gpu;

class GpuFrameTimerTest : public ::testing::Test {
protected:
    void SetUp() override { device_ = new gpu::RecordingDevice(); }
    void TearDown() override {
        timer_.Shutdown();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    gpu::RecordingDevice* device_ = nullptr;
    GpuFrameTimer timer_;
};

TEST_F(GpuFrameTimerTest, ReadsAFrameFiveFramesLater) {
    ASSERT_TRUE(timer_.Initialize(device_));
    for (int frame = 0; frame < 4; ++frame) {
        timer_.BeginFrame();
        timer_.EndFrame();
        timer_.Collect();
        EXPECT_EQ(device_->CountCalls("GetData"), 0u) << frame;
    }
    timer_.BeginFrame();
    timer_.EndFrame();
    timer_.Collect();  // back at the first slot
    EXPECT_EQ(device_->CountCalls("GetData"), 3u);
    // The recording device reports a frequency of 0: the time divides by 1.
    EXPECT_EQ(timer_.GetGpuFrameTime(), 0.0f);
}

TEST_F(GpuFrameTimerTest, FramesCreateNoQueries) {
    ASSERT_TRUE(timer_.Initialize(device_));
    const uint64_t madeAtStart = device_->CountCalls("CreateQuery");
    for (int frame = 0; frame < 12; ++frame) {
        timer_.BeginFrame();
        timer_.EndFrame();
        timer_.Collect();
    }
    EXPECT_EQ(device_->CountCalls("CreateQuery"), madeAtStart);
}

TEST_F(GpuFrameTimerTest, AFrameBegunButNeverEndedIsNotWaitedFor) {
    ASSERT_TRUE(timer_.Initialize(device_));
    timer_.BeginFrame();
    for (int frame = 0; frame < 5; ++frame) timer_.Collect();
    EXPECT_EQ(device_->CountCalls("GetData"), 0u);
}

TEST_F(GpuFrameTimerTest, RefusedQueriesFailInitialisation) {
    device_->FailCall(3);
    EXPECT_FALSE(timer_.Initialize(device_));
    EXPECT_FALSE(timer_.Initialize(nullptr));
}

}  // namespace
