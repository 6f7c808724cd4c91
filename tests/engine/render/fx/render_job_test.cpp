// The job base with bindings: reference handling of inputs and outputs, set-up and
// finalise around the hooks, and the colour copy job drawing on the GL device.
#include "engine/render/fx/render_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/color_contrast_job.h"
#include "engine/render/fx/copy_color_job.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

class CountedJobResource final : public IRenderResource {
public:
    void* QueryInterface(uint64_t tag) override {
        (void)tag;
        return nullptr;
    }
};

class HookedRenderJob final : public RenderJob {
public:
    using RenderJob::RenderJob;
    std::vector<std::string> calls;
    uint32_t GetTypeId() const override { return ClassNameHash("HookedRenderJob"); }
    const char* GetName() const override { return "HookedRenderJob"; }
    uint32_t GetSize() const override { return sizeof(HookedRenderJob); }

protected:
    void OnSetup(const PipelineSetupDesc& desc) override {
        calls.push_back(desc.renderBuffers == GetRenderBuffers() ? "setup-after-store" : "setup-before-store");
    }
    void OnFinalize() override { calls.push_back("finalize"); }
};

TEST(RenderJobTest, BindingsHoldOneReferenceEachAndFinalizeDropsThem) {
    RefPtr<CountedJobResource> texture(new CountedJobResource());
    RefPtr<CountedJobResource> other(new CountedJobResource());
    {
        HookedRenderJob job;
        EXPECT_EQ(job.GetViewMask(), CurrentViewMask::kAllViews);
        EXPECT_EQ(job.SetInput(3, texture.Get()), 3u);  // the slot was empty
        EXPECT_EQ(texture->GetRefCount(), 2u);
        job.SetInput(3, texture.Get());  // the same texture again keeps one net reference
        EXPECT_EQ(texture->GetRefCount(), 2u);
        EXPECT_EQ(job.SetInput(3, other.Get()), 1u);  // the old texture keeps the test's
        EXPECT_EQ(texture->GetRefCount(), 1u);
        EXPECT_EQ(job.SetOutput(8, texture.Get()), RenderJob::kBindingCount);  // past the last
        EXPECT_EQ(texture->GetRefCount(), 1u);
        job.SetOutput(0, texture.Get());
        job.SetAttachment(7, other.Get());

        PipelineSetupDesc desc;
        job.Setup(desc);
        job.Finalize();
        EXPECT_EQ(job.calls, (std::vector<std::string>{"setup-after-store", "finalize"}));
        EXPECT_EQ(job.GetInput(3), nullptr);
        EXPECT_EQ(job.GetOutput(0), nullptr);
        EXPECT_EQ(texture->GetRefCount(), 1u);
        EXPECT_EQ(other->GetRefCount(), 2u);  // the attachment stays until the job goes
    }
    EXPECT_EQ(other->GetRefCount(), 1u);
}

TEST(RenderJobTest, AJobMadeWithBuffersStartsDisabledForTheCurrentView) {
    HookedRenderJob during(nullptr, CurrentViewMask::ForView(2));
    EXPECT_EQ(during.GetViewMask(), ~CurrentViewMask::ForView(2));
    HookedRenderJob outside(nullptr, CurrentViewMask::kAllViews);
    EXPECT_EQ(outside.GetViewMask(), 0u);
}

std::string ReadJobShaderFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

TEST(CopyColorJobTest, CopiesItsInputIntoItsOutputOnTheDevice) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    std::vector<std::string> containers;
    for (const char* name : {CopyColorJob::kVertexShader, CopyColorJob::kPixelShader}) {
        containers.push_back(ReadJobShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
    ImplGpu::RenderingDeviceGpu* device = manager.GetRenderingDevice();
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 4;
    desc.height = 4;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RefPtr<IRenderResource> source(device->CreateRenderTarget(desc));
    RefPtr<IRenderResource> target(device->CreateRenderTarget(desc));
    ASSERT_TRUE(source && target);
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    context->ClearRenderTarget(source.Get(), green);
    context->ClearRenderTarget(target.Get(), black);
    ViewDesc view;
    view.surfaceFormat = 1;
    view.kind = kDimensionTexture2D;
    RefPtr<IRenderResource> sourceView(device->CreateTextureView(view, source.Get()));
    ASSERT_TRUE(sourceView);

    RefPtr<CopyColorJob> job(new CopyColorJob());
    EXPECT_FALSE(job->Draw(context));  // not set up
    PipelineSetupDesc setup;
    setup.device = device;
    setup.manager = &manager;
    job->Setup(setup);
    ASSERT_TRUE(job->IsReady());
    EXPECT_FALSE(job->Draw(context));  // no input or output yet
    job->SetInput(0, sourceView.Get());
    job->SetOutput(0, target.Get());
    ASSERT_TRUE(job->Draw(context));

    desc.usage = kEngineUsageStaging;
    desc.bindFlags = 0;
    RefPtr<IRenderResource> staging(device->CreateTexture(desc));
    platform::gpu::MappedSubresource mapped;
    ASSERT_TRUE(staging && context->CopyResource(staging.Get(), 0, target.Get(), 0) &&
                context->Map(staging.Get(), 0, 0, &mapped, true));
    uint32_t corner = 0;
    std::memcpy(&corner, static_cast<const uint8_t*>(mapped.data) + 3 * mapped.rowPitch + 12, 4);
    context->Unmap(staging.Get(), 0);
    EXPECT_EQ(corner, 0xFF00FF00u);  // bytes R, G, B, A: green
    job->Finalize();
}

// The colour correction's program applies the contrast curve: black stays black, the
// middle follows the curve's line and white is pulled below 1 by the default white point.
TEST(ColorContrastJobTest, TheProgramAppliesTheContrastCurveOnTheDevice) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    std::vector<std::string> containers;
    for (const char* name : {ColorContrastJob::kVertexShader, ColorContrastJob::kPixelShader}) {
        containers.push_back(ReadJobShaderFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
    ImplGpu::RenderingDeviceGpu* device = manager.GetRenderingDevice();
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 4;
    desc.height = 4;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    RefPtr<IRenderResource> source(device->CreateRenderTarget(desc));
    RefPtr<IRenderResource> target(device->CreateRenderTarget(desc));
    ASSERT_TRUE(source && target);
    ViewDesc view;
    view.surfaceFormat = 1;
    view.kind = kDimensionTexture2D;
    RefPtr<IRenderResource> sourceView(device->CreateTextureView(view, source.Get()));
    ASSERT_TRUE(sourceView);
    RefPtr<ColorContrastJob> job(new ColorContrastJob());
    PipelineSetupDesc setup;
    setup.device = device;
    setup.manager = &manager;
    job->Setup(setup);
    ASSERT_TRUE(job->IsReady());
    job->SetInput(0, sourceView.Get());
    job->SetOutput(0, target.Get());
    desc.usage = kEngineUsageStaging;
    desc.bindFlags = 0;
    RefPtr<IRenderResource> staging(device->CreateTexture(desc));
    ASSERT_TRUE(staging);
    const auto drawLevel = [&](float level) -> float {
        const float grey[4] = {level, level, level, 1.0f};
        context->ClearRenderTarget(source.Get(), grey);
        if (!job->Draw(context, nullptr)) return -1.0f;
        platform::gpu::MappedSubresource mapped;
        if (!context->CopyResource(staging.Get(), 0, target.Get(), 0) || !context->Map(staging.Get(), 0, 0, &mapped, true)) {
            return -1.0f;
        }
        const uint8_t red = static_cast<const uint8_t*>(mapped.data)[0];
        context->Unmap(staging.Get(), 0);
        return static_cast<float>(red) / 255.0f;
    };
    const ColorCorrectPlan plan = ColorContrastJob::Plan(ColorContrastSettings{});
    const float slope = plan.constants.contrastFactor[2];
    const float offset = plan.constants.contrastFactor[1];
    constexpr float kTexel = 2.0f / 255.0f;
    const float black = drawLevel(0.0f);
    const float middle = drawLevel(0.2f);  // 51 / 255: on the line
    const float white = drawLevel(1.0f);
    EXPECT_NEAR(black, 0.0f, kTexel);
    EXPECT_NEAR(middle, slope * 0.2f + offset, kTexel);
    EXPECT_GT(white, middle + 0.25f);
    EXPECT_LT(white, 0.9f);
    job->Finalize();
}

}  // namespace
}  // namespace rk::vadrel
