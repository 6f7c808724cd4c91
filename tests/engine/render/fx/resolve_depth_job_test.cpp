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
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace rk::vadrel;

constexpr uint8_t kFormatR32Float = 10;

std::string ReadResolveShader(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The G-buffer depth reaches the resolved depth whole and the half-size depth at half size:
// what depth 2 held before is written over.
TEST(ResolveDepthJob, FillsTheResolvedAndTheHalfSizeDepth) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    std::vector<std::string> containers;
    for (const char* name : {"simple_vs", "copy_rect", "downsample_depth_ps"}) {
        containers.push_back(ReadResolveShader(name));
        ASSERT_FALSE(containers.back().empty()) << name;
        manager.RegisterBuiltinContainer(name, containers.back().data(), containers.back().size());
    }
    constexpr uint32_t kSize = 16;
    ASSERT_TRUE(manager.CreateRenderBuffers(kSize, kSize, kSize, kSize));
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    SetCurrentThreadContext(context);
    RenderTargetTable& table = manager.GetRenderBuffers()->GetTable();
    ASSERT_TRUE(table.Setup(manager.GetRenderingDevice(), nullptr, kSize, kSize, kSize, kSize));
    RenderView view;
    view.manager = &manager;
    IRenderResource* gbufferDepth = table.GetDepthStencil(RenderTargetHandle(0u));
    IRenderResource* halfDepth = table.GetDepthStencil(RenderTargetHandle(2u));
    ASSERT_NE(gbufferDepth, nullptr);
    ASSERT_NE(halfDepth, nullptr);
    EXPECT_EQ(table.GetDepthStencilSize(RenderTargetHandle(2u)).width, kSize / 2);
    context->ClearDepthStencil(gbufferDepth, 1, 0.25f, 0);
    context->ClearDepthStencil(table.GetDepthStencil(RenderTargetHandle(1u)), 1, 0.75f, 0);
    context->ClearDepthStencil(halfDepth, 1, 0.9f, 0);

    RefPtr<ResolveDepthJob> resolve(new ResolveDepthJob());
    resolve->Execute(view);

    // Read each depth through the rectangle copy into a float target of its size.
    for (const uint32_t slot : {1u, 2u}) {
        const uint32_t side = slot == 1u ? kSize : kSize / 2;
        TextureDesc desc;
        desc.surfaceFormat = kFormatR32Float;
        desc.width = side;
        desc.height = side;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        RefPtr<IRenderResource> colour(manager.GetRenderingDevice()->CreateRenderTarget(desc));
        ASSERT_TRUE(colour);
        ASSERT_NE(manager.GetRectCopy(), nullptr);
        ASSERT_TRUE(manager.GetRectCopy()->CopyColor(context, table.GetDepthStencilView(RenderTargetHandle(slot)),
                                                     colour.Get(), side, side))
            << slot;
        TextureDesc staging = desc;
        staging.bindFlags = 0;
        staging.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> copy(manager.GetRenderingDevice()->CreateTexture(staging));
        ASSERT_TRUE(copy);
        ASSERT_TRUE(context->CopyResource(copy.Get(), 0, colour.Get(), 0));
        platform::gpu::MappedSubresource mapped;
        ASSERT_TRUE(context->Map(copy.Get(), 0, 0, &mapped, true));
        for (const uint32_t y : {0u, side - 1}) {
            float texels[2];
            std::memcpy(&texels[0], static_cast<const uint8_t*>(mapped.data) + mapped.rowPitch * y, sizeof(float));
            std::memcpy(&texels[1], static_cast<const uint8_t*>(mapped.data) + mapped.rowPitch * y + (side - 1) * 4,
                        sizeof(float));
            EXPECT_FLOAT_EQ(texels[0], 0.25f) << "depth " << slot << " row " << y;
            EXPECT_FLOAT_EQ(texels[1], 0.25f) << "depth " << slot << " row " << y;
        }
        context->Unmap(copy.Get(), 0);
    }
    SetCurrentThreadContext(nullptr);
}

}  // namespace
