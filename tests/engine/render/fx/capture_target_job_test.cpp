// The target capture job base on the GL device: set-up makes the view's capture texture
// for the target, each execution copies the target into it.
#include "engine/render/fx/capture_target_job.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/rendering_pipeline.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

class TestCaptureJob final : public CaptureTargetJob {
public:
    using CaptureTargetJob::CaptureTargetJob;
    using CaptureTargetJob::SetTargetIndex;
    uint32_t GetTypeId() const override { return ClassNameHash("TestCaptureJob"); }
    const char* GetName() const override { return "TestCaptureJob"; }
    uint32_t GetSize() const override { return sizeof(TestCaptureJob); }
};

// The top-left texel of a colour texture, bytes R, G, B, A from the low end.
uint32_t ReadCaptureTexel(RenderManager& manager, IRenderResource* texture) {
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 1;
    desc.height = 1;
    desc.usage = kEngineUsageStaging;
    RefPtr<IRenderResource> staging(manager.GetRenderingDevice()->CreateTexture(desc));
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    const uint32_t origin[3] = {0, 0, 0};
    const platform::gpu::Box one{0, 0, 0, 1, 1, 1};
    platform::gpu::MappedSubresource mapped;
    uint32_t texel = 0;
    if (staging && context->CopySubresourceRegion(staging.Get(), 0, origin, texture, 0, &one) &&
        context->Map(staging.Get(), 0, 0, &mapped, true)) {
        std::memcpy(&texel, mapped.data, sizeof(texel));
        context->Unmap(staging.Get(), 0);
    }
    return texel;
}

TEST(CaptureTargetJobTest, CopiesTheTargetIntoTheViewsCaptureTextureEachExecution) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    (void)manager.CreateRenderBuffers(48, 32, 48, 32);
    RenderBufferSet* buffers = manager.GetRenderBuffers();
    ASSERT_NE(buffers, nullptr);
    RenderTargetTable& table = buffers->GetTable();
    constexpr uint32_t kFinalPicture = 60;
    IRenderResource* source = table.Get(RenderTargetHandle(kFinalPicture));
    ASSERT_NE(source, nullptr);

    PipelineSetupDesc setup;
    setup.device = manager.GetRenderingDevice();
    setup.renderBuffers = buffers;
    setup.manager = &manager;
    RefPtr<TestCaptureJob> unset(new TestCaptureJob(2, CaptureTargetJob::kNoTarget));
    unset->Setup(setup);
    EXPECT_EQ(table.FindKeyedTarget(unset->GetCaptureKey()), nullptr);

    RefPtr<TestCaptureJob> job(new TestCaptureJob(1, kFinalPicture));
    EXPECT_EQ(job->GetCaptureKey(), CaptureTargetJob::kFirstCaptureKey + 1);
    RenderView view;
    view.manager = &manager;
    job->Execute(view);  // not set up: nothing to copy into, nothing happens
    job->Setup(setup);
    const RenderTargetTable::KeyedTarget* capture = table.FindKeyedTarget(job->GetCaptureKey());
    ASSERT_NE(capture, nullptr);
    const auto* info = dynamic_cast<const ImplGpu::ViewObjectGpu*>(capture->texture);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->Info().width, 48u);
    EXPECT_EQ(info->Info().height, 32u);

    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float red[4] = {1.0f, 0.0f, 0.0f, 1.0f};
    context->ClearRenderTarget(source, green);
    job->Execute(view);
    EXPECT_EQ(ReadCaptureTexel(manager, capture->texture), 0xFF00FF00u);
    // Set up again for the same target: the texture stays and takes the next frame's copy.
    job->Setup(setup);
    EXPECT_EQ(table.FindKeyedTarget(job->GetCaptureKey())->texture, capture->texture);
    context->ClearRenderTarget(source, red);
    job->Execute(view);
    EXPECT_EQ(ReadCaptureTexel(manager, capture->texture), 0xFF0000FFu);
    job->Finalize();
    context->ClearRenderTarget(source, green);
    job->Execute(view);  // finalised: the capture keeps the last copy
    EXPECT_EQ(ReadCaptureTexel(manager, capture->texture), 0xFF0000FFu);
}

}  // namespace
}  // namespace rk::vadrel
