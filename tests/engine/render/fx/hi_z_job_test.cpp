#include "engine/render/fx/hi_z_job.h"
#include "engine/render/fx/resolve_depth_job.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

TEST(HiZJob, LayoutCoversHalfTheOutputInPowersOfTwo) {
    struct Case {
        uint32_t width, height;
        int32_t levels;
        uint32_t textureWidth, textureHeight;
        float usedX, usedY;
    };
    const Case cases[] = {
        {1920, 1080, 10, 1024, 1024, 0.9375f, 0.52734375f},
        {1280, 720, 10, 1024, 512, 0.625f, 0.703125f},
        {16, 16, 3, 8, 8, 1.0f, 1.0f},
        {4, 4, 1, 2, 2, 1.0f, 1.0f},
        {3, 3, 0, 1, 1, 1.0f, 1.0f},  // too small for a level
    };
    for (const Case& c : cases) {
        const HiZLayout layout = PlanHiZLayout(c.width, c.height);
        EXPECT_EQ(layout.levels, c.levels) << c.width << "x" << c.height;
        EXPECT_EQ(layout.width, c.textureWidth) << c.width << "x" << c.height;
        EXPECT_EQ(layout.height, c.textureHeight) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(layout.usedX, c.usedX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(layout.usedY, c.usedY) << c.width << "x" << c.height;
    }
}

std::string ReadHiZShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The pyramid on the GL device over the G-buffer depth cleared to one depth and resolved into
// the depth the pyramid reads: every level holds that depth as its minimum and its maximum.
TEST(HiZJob, EveryLevelHoldsTheDepthRange) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    std::vector<std::string> containers;
    for (const char* name : {"simple_vs", "hierarchical_z"}) {
        containers.push_back(ReadHiZShader(name));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
    constexpr uint32_t kSize = 16;
    ASSERT_TRUE(manager.CreateRenderBuffers(kSize, kSize, kSize, kSize));
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    SetCurrentThreadContext(context);
    FxParameterSet fx;
    fx.SetupDefaults();
    fx.Find<FxRLRParameter>()->value.enable = true;
    RenderTargetTable& table = manager.GetRenderBuffers()->GetTable();
    ASSERT_TRUE(table.Setup(manager.GetRenderingDevice(), nullptr, kSize, kSize, kSize, kSize));
    RenderView view;
    view.manager = &manager;
    view.fx = &fx;
    RefPtr<HiZJob> job(new HiZJob());
    PipelineSetupDesc desc;
    desc.device = manager.GetRenderingDevice();
    desc.renderBuffers = manager.GetRenderBuffers();
    desc.manager = &manager;
    job->Setup(desc);
    ASSERT_EQ(job->GetLayout().levels, 3);
    ASSERT_NE(job->GetTexture(), nullptr);
    for (uint32_t level = 0; level < 3; ++level) EXPECT_NE(job->GetLevelView(level), nullptr) << level;
    EXPECT_EQ(job->GetLevelView(3), nullptr);
    IRenderResource* gbufferDepth = table.GetDepthStencil(RenderTargetHandle(0u));
    IRenderResource* depth = table.GetDepthStencil(RenderTargetHandle(1u));
    ASSERT_NE(gbufferDepth, nullptr);
    ASSERT_NE(depth, nullptr);
    context->ClearDepthStencil(gbufferDepth, 1, 0.25f, 0);
    context->ClearDepthStencil(depth, 1, 0.75f, 0);
    RefPtr<ResolveDepthJob> resolve(new ResolveDepthJob());
    resolve->Execute(view);
    job->BeginFrame(view);
    job->Execute(view);
    for (uint32_t level = 0; level < 3; ++level) {
        const uint32_t side = kSize / 2 >> level;
        TextureDesc staging;
        staging.surfaceFormat = HiZJob::kPyramidFormat;
        // The copy keeps the pyramid's shape; the level is copied and read in place.
        staging.width = kSize / 2;
        staging.height = kSize / 2;
        staging.mipLevels = 3;
        staging.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> copy(manager.GetRenderingDevice()->CreateTexture(staging));
        ASSERT_TRUE(copy);
        ASSERT_TRUE(context->CopyResource(copy.Get(), level, job->GetTexture(), level)) << level;
        platform::gpu::MappedSubresource mapped;
        ASSERT_TRUE(context->Map(copy.Get(), level, 0, &mapped, true));
        float texel[2];
        std::memcpy(texel, static_cast<const uint8_t*>(mapped.data) + mapped.rowPitch * (side - 1), sizeof(texel));
        context->Unmap(copy.Get(), level);
        EXPECT_FLOAT_EQ(texel[0], 0.25f) << level;
        EXPECT_FLOAT_EQ(texel[1], 0.25f) << level;
    }
    job->Finalize();
    job = RefPtr<HiZJob>();
    SetCurrentThreadContext(nullptr);
}

}  // namespace
