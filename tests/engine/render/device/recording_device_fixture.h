#pragma once
#include <gtest/gtest.h>

#include "engine/render/device/device_object_gpu.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "platform/gpu/recording/recording_context.h"
#include "platform/gpu/recording/recording_device.h"

namespace device_test {

// The rendering device over a recording device, with its immediate context.
class RecordingDeviceFixture : public ::testing::Test {
protected:
    void SetUp() override {
        native_ = new platform::gpu::RecordingDevice();
        ASSERT_TRUE(rk::vadrel::ImplGpu::CreateRenderingDeviceGpu(native_, &device_, &context_));
        native_->ClearCalls();
    }
    void TearDown() override {
        if (context_ != nullptr) context_->Release();
        if (device_ != nullptr) device_->Release();
        EXPECT_EQ(native_->GetLiveObjectCount(), 0u);
        native_->Release();
    }

    // A colour target of 4 x 4 texels.
    rk::vadrel::ImplGpu::RenderTargetGpu* MakeTarget() {
        rk::vadrel::TextureDesc desc;
        desc.dimension = rk::vadrel::kDimensionTexture2D;
        desc.surfaceFormat = 1;
        desc.width = 4;
        desc.height = 4;
        desc.bindFlags = rk::vadrel::kEngineBindRenderTarget | rk::vadrel::kEngineBindShaderResource;
        auto* target = device_->CreateRenderTarget(desc);
        if (target != nullptr) target->AddRef();
        return target;
    }

    platform::gpu::RecordingDevice* native_ = nullptr;
    rk::vadrel::ImplGpu::RenderingDeviceGpu* device_ = nullptr;
    rk::vadrel::ImplGpu::RenderingContextGpu* context_ = nullptr;
};

}  // namespace device_test
