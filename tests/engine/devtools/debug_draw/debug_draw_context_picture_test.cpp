// The debug drawing context on the GL device: a line and a box drawn into a 32 x 32 frame with
// identity cameras (points in clip space), read back texel by texel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/devtools/debug_draw/debug_draw_context.h"
#include "engine/devtools/debug_draw/debug_mesh.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/primitive_programs.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk::vadrel;
using rk::gfx::DebugDrawContext;

constexpr uint32_t kFrameSize = 32;
// Texels as bytes R, G, B, A in memory order.
constexpr uint32_t kBlackTexel = 0xFF000000u;
constexpr uint32_t kRedTexel = 0xFF0000FFu;
constexpr uint32_t kGreenTexel = 0xFF00FF00u;
// A white mesh face seen edge-on to the light: half grey.
constexpr uint32_t kHalfGreyTexel = 0xFF7F7F7Fu;
// Colours as the context takes them: 0xRRGGBBAA.
constexpr uint32_t kGreen = 0x00FF00FFu;

class DebugDrawContextPicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        context_ = manager_.GetImmediateContext();
        programs_ = RefPtr<PrimitivePrograms>(new PrimitivePrograms(manager_.GetRenderingDevice()));
        ASSERT_TRUE(programs_->IsReady(PrimitivePrograms::kPlain));
        ASSERT_NE(manager_.GetPrimitiveRenderer(), nullptr);
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kFrameSize;
        desc.height = kFrameSize;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        target_ = RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        ASSERT_TRUE(target_);
        RenderTargetSetDesc targets;
        targets.Set(target_.Get(), nullptr);
        targets.colorTargetCount = 1;
        context_->SetRenderTargets(targets);
        const Viewport viewport(kFrameSize, kFrameSize);
        context_->SetViewports(&viewport, 1);
        context_->SetDepthTestEnable(false);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        context_->ClearRenderTarget(target_.Get(), black);
    }

    std::vector<uint32_t> ReadBack() {
        context_->UnbindAll();
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kFrameSize;
        desc.height = kFrameSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint32_t> texels(kFrameSize * kFrameSize);
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target_.Get(), 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        for (uint32_t y = 0; y < kFrameSize; ++y) {
            std::memcpy(&texels[y * kFrameSize], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        kFrameSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    void Begin(DebugDrawContext& draw) {
        draw.SetPrograms(programs_.Get());
        draw.Attach(context_);
        const qel::math::Matrix44 identity = qel::math::IdentityMatrix();
        draw.BeginWorld(identity, identity);
    }

    RenderManager manager_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    RefPtr<PrimitivePrograms> programs_;
    RefPtr<IRenderResource> target_;
};

// A red line across the middle row and a green box outline around the centre: the line's row
// is red from end to end (but where the box's sides cross it), the box's four sides green, the
// inside of the box and the corners of the frame untouched.
TEST_F(DebugDrawContextPicture, DrawsALineAndABox) {
    DebugDrawContext draw(manager_.GetPrimitiveRenderer());
    Begin(draw);
    // Texel centres: row 16 lies at clip y = 1 - 16.5 / 16.
    const float row = 1.0f - 16.5f / 16.0f;
    const PrimitiveVertex line[2] = {{{-1.0f, row, 0.5f}, kRedTexel}, {{1.0f, row, 0.5f}, kRedTexel}};
    const uint16_t indices[2] = {0, 1};
    ASSERT_TRUE(draw.DrawIndexedVertices(kTopologyLineList, line, 2, indices, 2));
    // The box's sides on texel centres 8 and 23 (clip -0.5 + 1/32 and 0.5 - 1/32).
    const float inner = 0.5f - 1.0f / 32.0f;
    draw.DrawBoxMinMax({-inner, -inner, 0.25f, 1.0f}, {inner, inner, 0.75f, 1.0f}, kGreen);
    const std::vector<uint32_t> texels = ReadBack();
    ASSERT_EQ(texels.size(), size_t{kFrameSize} * kFrameSize);
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * kFrameSize + x]; };
    for (uint32_t x : {0u, 3u, 15u, 28u, 31u}) EXPECT_EQ(at(x, 16), kRedTexel) << x;
    for (uint32_t i : {10u, 12u, 20u}) {
        EXPECT_EQ(at(8, i), kGreenTexel) << "left side " << i;
        EXPECT_EQ(at(23, i), kGreenTexel) << "right side " << i;
        EXPECT_EQ(at(i, 8), kGreenTexel) << "top side " << i;
        EXPECT_EQ(at(i, 23), kGreenTexel) << "bottom side " << i;
    }
    for (uint32_t x : {0u, 31u}) {
        for (uint32_t y : {0u, 31u}) EXPECT_EQ(at(x, y), kBlackTexel) << x << "," << y;
    }
    EXPECT_EQ(at(12, 12), kBlackTexel) << "inside the box";
    EXPECT_EQ(at(20, 18), kBlackTexel) << "inside the box";
}

// A debug mesh of one triangle facing the camera, drawn under a matrix that moves it into the
// frame's right half: its face comes out in its facing's grey, the left half stays black.
TEST_F(DebugDrawContextPicture, DrawsADebugMesh) {
    DebugDrawContext draw(manager_.GetPrimitiveRenderer());
    Begin(draw);
    const qel::math::Vector4 points[3] = {{-0.25f, -0.5f, 0.5f, 1.0f}, {0.25f, -0.5f, 0.5f, 1.0f},
                                          {0.0f, 0.5f, 0.5f, 1.0f}};
    const int32_t triangles[1][3] = {{0, 1, 2}};
    test_support::CountingAllocator heap;
    rk::gfx::DebugMesh mesh(&heap);
    mesh.BuildTriangles({points, triangles});
    qel::math::Matrix44 placed = qel::math::IdentityMatrix();
    qel::math::SetTranslation(placed, {0.5f, 0.0f, 0.0f, 1.0f});
    mesh.Draw(draw, placed);
    const std::vector<uint32_t> texels = ReadBack();
    ASSERT_EQ(texels.size(), size_t{kFrameSize} * kFrameSize);
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * kFrameSize + x]; };
    EXPECT_EQ(at(24, 16), kHalfGreyTexel) << "the middle of the moved triangle";
    EXPECT_EQ(at(24, 22), kHalfGreyTexel) << "near its base";
    for (uint32_t y = 0; y < kFrameSize; ++y) {
        for (uint32_t x = 0; x < kFrameSize / 2; ++x) ASSERT_EQ(at(x, y), kBlackTexel) << x << "," << y;
    }
}

// Caller vertices drawn with a texture: a quad over the whole frame shows the 2 x 2 texture's
// four texels in its four quarters, tinted by the vertices' colour (here halving blue).
TEST_F(DebugDrawContextPicture, DrawsTexturedVertices) {
    constexpr uint32_t kBlueTexel = 0xFFFF0000u;
    constexpr uint32_t kWhiteTexel = 0xFFFFFFFFu;
    const uint32_t picture[4] = {kRedTexel, kGreenTexel, kBlueTexel, kWhiteTexel};
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 2;
    desc.height = 2;
    desc.bindFlags = kEngineBindShaderResource;
    const SubresourceEntry initial{reinterpret_cast<uint64_t>(picture), 2 * sizeof(uint32_t), 0};
    desc.initialData = &initial;
    RefPtr<IRenderResource> texture(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(texture);
    DebugDrawContext draw(manager_.GetPrimitiveRenderer());
    Begin(draw);
    constexpr uint32_t kTint = 0xFF7FFFFFu;  // bytes R, G, B, A: white with half blue
    const rk::gfx::DebugTexturedVertex quad[4] = {{{-1.0f, 1.0f, 0.5f}, {0.0f, 0.0f}, kTint},
                                                  {{1.0f, 1.0f, 0.5f}, {1.0f, 0.0f}, kTint},
                                                  {{-1.0f, -1.0f, 0.5f}, {0.0f, 1.0f}, kTint},
                                                  {{1.0f, -1.0f, 0.5f}, {1.0f, 1.0f}, kTint}};
    constexpr uint32_t kTriangleStrip = 3;
    ASSERT_TRUE(draw.DrawVertices(kTriangleStrip, texture.Get(), quad, 4));
    const std::vector<uint32_t> texels = ReadBack();
    ASSERT_EQ(texels.size(), size_t{kFrameSize} * kFrameSize);
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * kFrameSize + x]; };
    EXPECT_EQ(at(4, 4), kRedTexel);
    EXPECT_EQ(at(27, 4), kGreenTexel);
    EXPECT_EQ(at(4, 27), 0xFF7F0000u) << "blue, halved";
    EXPECT_EQ(at(27, 27), 0xFF7FFFFFu) << "white, its blue halved";
}

}  // namespace
