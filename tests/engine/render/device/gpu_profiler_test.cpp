#include "engine/render/device/gpu_profiler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/recording/recording_device.h"

namespace {

using namespace rk::vadrel;
using rk::vadrel::ImplGpu::GpuProfilerGpu;
namespace gpu = platform::gpu;

struct Delivered {
    int calls = 0;
    std::vector<std::string> names;
    uint32_t lastVertexInvocations = 1;
};

void Deliver(const GpuProfileResults& results, void* user) {
    auto* delivered = static_cast<Delivered*>(user);
    ++delivered->calls;
    delivered->names.clear();
    for (uint32_t i = 0; i < results.GetCount(); ++i) delivered->names.emplace_back(results.GetMarkerName(i));
    if (results.GetCount() != 0) delivered->lastVertexInvocations = results.GetVertexShaderInvocations(results.GetCount() - 1);
}

class GpuProfilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = new gpu::RecordingDevice();
        profiler_ = new GpuProfilerGpu();
        profiler_->AddRef();
        ASSERT_TRUE(profiler_->Initialize(device_));
        device_->GetImmediateContext(&context_);
        profiler_->SetEnabled(true);
        profiler_->SetCallback(&Deliver, &delivered_);
    }
    void TearDown() override {
        context_->Release();
        profiler_->Release();
        EXPECT_EQ(device_->GetLiveObjectCount(), 0u);
        device_->Release();
    }
    // One presented frame: the profiler's steps around the present, markers in between.
    void Frame(const std::vector<const char*>& markers) {
        for (const char* name : markers) profiler_->RecordMarker(context_, name);
        profiler_->Collect();
        profiler_->BeginFrame();
    }

    gpu::RecordingDevice* device_ = nullptr;
    gpu::DeviceContext* context_ = nullptr;
    GpuProfilerGpu* profiler_ = nullptr;
    Delivered delivered_;
};

TEST_F(GpuProfilerTest, AFrameIsReadBackFiveFramesLaterAsMarkerSpans) {
    profiler_->BeginFrame();
    profiler_->SetCapture(1, "Pipeline View", true, false);
    Frame({"A", "B"});
    for (int i = 0; i < 3; ++i) Frame({});
    EXPECT_EQ(delivered_.calls, 0);
    profiler_->Collect();  // the fifth present after the frame
    ASSERT_EQ(delivered_.calls, 1);
    EXPECT_EQ(delivered_.names, (std::vector<std::string>{"A", "B"}));  // A to B, B to the frame's end
    EXPECT_EQ(delivered_.lastVertexInvocations, 0u);
}

TEST_F(GpuProfilerTest, OnlyArrowMarkersCountUnlessAllAreAsked) {
    profiler_->BeginFrame();
    Frame({"plain", ">Shadow"});
    for (int i = 0; i < 4; ++i) profiler_->Collect();
    ASSERT_EQ(delivered_.calls, 1);
    EXPECT_EQ(delivered_.names, (std::vector<std::string>{">Shadow"}));
}

TEST_F(GpuProfilerTest, ASamplingIntervalOpensOneFrameInSo) {
    profiler_->SetSamplingInterval(4);
    int opened = 0;
    for (int frame = 0; frame < 8; ++frame) {
        profiler_->BeginFrame();
        if (profiler_->IsRecordOpen(profiler_->GetCurrentRecord())) ++opened;
        profiler_->Collect();
    }
    EXPECT_EQ(opened, 2);
}

TEST_F(GpuProfilerTest, MarkersPastTheLastSlotAreCountedButNotKept) {
    profiler_->SetCapture(1, nullptr, true, false);
    profiler_->BeginFrame();
    std::vector<std::string> names;
    for (int i = 0; i < 130; ++i) names.push_back("m" + std::to_string(i));
    for (const std::string& name : names) profiler_->RecordMarker(context_, name.c_str());
    for (int i = 0; i < 5; ++i) profiler_->Collect();
    ASSERT_EQ(delivered_.calls, 1);
    ASSERT_EQ(delivered_.names.size(), 127u);
    EXPECT_EQ(delivered_.names.back(), "m126");
}

TEST_F(GpuProfilerTest, DisabledWithACallbackOpensNothing) {
    profiler_->SetEnabled(false);
    for (int frame = 0; frame < 6; ++frame) Frame({">A", ">B"});
    EXPECT_FALSE(profiler_->IsRecordOpen(profiler_->GetCurrentRecord()));
    EXPECT_EQ(delivered_.calls, 0);
    EXPECT_EQ(device_->CountCalls("GetData"), 0u);
}

}  // namespace
