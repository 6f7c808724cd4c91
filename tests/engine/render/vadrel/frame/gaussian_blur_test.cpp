#include "engine/render/vadrel/frame/gaussian_blur.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/base/scratch_allocator.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

TEST(GaussianBlurRules, KernelSizesClampToTheEightVariants) {
    const struct {
        uint32_t size;
        uint32_t variant;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {8, 6}, {9, 7}, {10, 7}, {0xFFFFFFFFu, 7}};
    for (const auto& c : cases) EXPECT_EQ(GaussianBlur::VariantOfKernel(c.size), c.variant) << c.size;

    RefPtr<GaussianBlur> unattached(new GaussianBlur(nullptr));
    EXPECT_FALSE(unattached->InitializeDefault(nullptr));
    EXPECT_FALSE(unattached->BlurWithKernel(3));
}

TEST(GaussianBlurRules, TransientConstantsLiveInScratchMemory) {
    ScratchAllocator scratch(true);
    TransientConstantSlot slot{reinterpret_cast<const float*>(&scratch), 7};
    ASSERT_TRUE(SetTransientConstantArray(slot, scratch, nullptr, 0));
    EXPECT_EQ(slot.data, nullptr);
    EXPECT_EQ(slot.count, 0u);
    const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(SetTransientConstantArray(slot, scratch, values, 2));
    ASSERT_NE(slot.data, values);
    EXPECT_EQ(slot.count, 2u);
    EXPECT_EQ(std::memcmp(slot.data, values, sizeof(values)), 0);
}

TEST(PostEffectViewports, ViewsScaleFromTheRenderSizeOntoTargets) {
    RenderBufferSet buffers(1920, 1080, 1280, 720);
    const RenderTargetTable& table = buffers.GetTable();
    EXPECT_EQ(ComputeScaledViewport(table, 320, 180, 1280, 720), (ViewRect{0, 0, 320, 180}));
    EXPECT_EQ(ComputeScaledViewport(table, 320, 180, 640, 360), (ViewRect{0, 0, 160, 90}));
    float x = 0.0f;
    float y = 0.0f;
    GetScaleToRenderSize(table, 640, 720, &x, &y);
    EXPECT_FLOAT_EQ(x, 0.5f);
    EXPECT_FLOAT_EQ(y, 1.0f);
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The blur on the GL device: one white texel on black, blurred through the render target
// table with the 3 x 3 kernel, spreads as 1-2-1 in each direction.
TEST(GaussianBlurPicture, BlurThroughTheTargetTableSpreadsATexel) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    constexpr uint32_t kSize = 64;
    constexpr uint32_t kSource = 57;
    constexpr uint32_t kTemp = 58;
    constexpr uint32_t kOutput = 59;
    std::vector<std::string> containers;
    std::vector<std::string> names = {"simple_vs"};
    for (int k = 2; k <= 9; ++k) names.push_back("fast_gauss" + std::to_string(k) + "x" + std::to_string(k));
    containers.reserve(names.size());
    {
        RenderManager manager;
        ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
        for (const std::string& name : names) {
            containers.push_back(ReadFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers.back().empty()) << name;
            manager.RegisterBuiltinContainer(name.c_str(), containers.back().data(), containers.back().size());
        }
        // 64 texels: the table's six-mip target needs at least 32.
        ASSERT_TRUE(manager.CreateRenderBuffers(kSize, kSize, kSize, kSize));
        RenderBufferSet* buffers = manager.GetRenderBuffers();
        RefPtr<GaussianBlur> blur(new GaussianBlur(buffers));
        ASSERT_TRUE(blur->Initialize(manager.GetRenderingDevice(), kSource, kOutput, kTemp));

        ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
        IRenderResource* source = manager.GetRenderTarget(kSource);
        const float black[4] = {0, 0, 0, 1};
        context->ClearRenderTarget(source, black);
        const uint8_t white[4] = {255, 255, 255, 255};
        const platform::gpu::Box texel{8, 8, 0, 9, 9, 1};
        context->UpdateSubresource(source, 0, &texel, white, 4, 4);
        context->SetBlend(false, 1, 0, 0);
        ASSERT_TRUE(blur->BlurWithKernel(3));
        EXPECT_FLOAT_EQ(blur->GetLastFactors()[0], 1.0f / kSize);
        EXPECT_FLOAT_EQ(blur->GetLastFactors()[5], 1.0f / kSize);

        TextureDesc staging;
        staging.surfaceFormat = 1;
        staging.width = staging.height = kSize;
        staging.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> copy(manager.GetRenderingDevice()->CreateTexture(staging));
        ASSERT_TRUE(copy);
        ASSERT_TRUE(context->CopyResource(copy.Get(), 0, manager.GetRenderTarget(kOutput), 0));
        platform::gpu::MappedSubresource mapped;
        ASSERT_TRUE(context->Map(copy.Get(), 0, 0, &mapped, true));
        auto red = [&](uint32_t x, uint32_t y) {
            return static_cast<const uint8_t*>(mapped.data)[y * mapped.rowPitch + x * 4];
        };
        EXPECT_EQ(red(8, 8), 64);  // 255 x 2/4 x 2/4
        EXPECT_EQ(red(7, 8), 32);
        EXPECT_EQ(red(9, 9), 16);
        EXPECT_EQ(red(6, 8), 0);
        context->Unmap(copy.Get(), 0);
    }
    EXPECT_EQ(GetCurrentThreadContext(), nullptr);
}

}  // namespace
