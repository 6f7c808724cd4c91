// The debug primitives drawn on the GL device into a 32 x 32 target with identity cameras
// (points in clip space), read back texel by texel.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/debug_primitive_renderer.h"
#include "engine/render/fx/primitive_programs.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kDebugPictureSize = 32;
// Bytes R, G, B, A in memory order.
constexpr uint32_t kDebugBlack = 0xFF000000u;
constexpr uint32_t kDebugRed = 0xFF0000FFu;

class DebugPrimitivePicture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_TRUE(manager_.InitializeDevice(native, nullptr));
        context_ = manager_.GetImmediateContext();
        programs_ = RefPtr<PrimitivePrograms>(new PrimitivePrograms(manager_.GetRenderingDevice()));
        ASSERT_TRUE(programs_->IsReady(PrimitivePrograms::kPlain));
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kDebugPictureSize;
        desc.height = kDebugPictureSize;
        desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
        target_ = RefPtr<IRenderResource>(manager_.GetRenderingDevice()->CreateRenderTarget(desc));
        ASSERT_TRUE(target_);
        RenderTargetSetDesc targets;
        targets.Set(target_.Get(), nullptr);
        targets.colorTargetCount = 1;
        context_->SetRenderTargets(targets);
        const float black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        context_->ClearRenderTarget(target_.Get(), black);
        renderer_.Initialize(64);
    }

    DebugPrimitiveRenderer::DrawTarget Target(uint32_t viewIndex) {
        DebugPrimitiveRenderer::DrawTarget target;
        target.context = context_;
        target.programs = programs_.Get();
        target.shapes = manager_.GetPrimitiveRenderer();
        target.view = &identity_;
        target.projection = &identity_;
        target.viewIndex = viewIndex;
        target.width = kDebugPictureSize;
        target.height = kDebugPictureSize;
        return target;
    }

    std::vector<uint32_t> ReadBack() {
        TextureDesc desc;
        desc.surfaceFormat = 1;
        desc.width = kDebugPictureSize;
        desc.height = kDebugPictureSize;
        desc.usage = kEngineUsageStaging;
        RefPtr<IRenderResource> staging(manager_.GetRenderingDevice()->CreateTexture(desc));
        std::vector<uint32_t> texels(kDebugPictureSize * kDebugPictureSize);
        platform::gpu::MappedSubresource mapped;
        if (!staging || !context_->CopyResource(staging.Get(), 0, target_.Get(), 0) ||
            !context_->Map(staging.Get(), 0, 0, &mapped, true)) {
            return {};
        }
        for (uint32_t y = 0; y < kDebugPictureSize; ++y) {
            std::memcpy(&texels[y * kDebugPictureSize], static_cast<const uint8_t*>(mapped.data) + y * mapped.rowPitch,
                        kDebugPictureSize * 4);
        }
        context_->Unmap(staging.Get(), 0);
        return texels;
    }

    RenderManager manager_;
    ImplGpu::RenderingContextGpu* context_ = nullptr;
    RefPtr<PrimitivePrograms> programs_;
    RefPtr<IRenderResource> target_;
    DebugPrimitiveRenderer renderer_;
    const qel::math::Matrix44 identity_ = qel::math::IdentityMatrix();
};

TEST_F(DebugPrimitivePicture, OpaqueQuadsLinesAndBlendedQuadsLandInTheirViews) {
    using qel::math::Vector4;
    // Opaque red over the left half; half-alpha green over the right half (blended onto
    // black); a quad for view 1 only, which view 0 does not draw.
    const Vector4 left[4] = {{-1, -1, 0.5f, 1}, {0, -1, 0.5f, 1}, {-1, 1, 0.5f, 1}, {0, 1, 0.5f, 1}};
    const Vector4 right[4] = {{0, -1, 0.5f, 1}, {1, -1, 0.5f, 1}, {0, 1, 0.5f, 1}, {1, 1, 0.5f, 1}};
    renderer_.AddQuad(left, 0xFFFF0000u, 1u);
    renderer_.AddQuad(right, 0x8000FF00u, 1u);
    renderer_.AddQuad(left, 0xFF0000FFu, 2u);
    // A white line near the top, drawn for every view, and one with no view at all.
    renderer_.AddLine(Vector4{-1, 0.9f, 0.5f, 1}, Vector4{1, 0.9f, 0.5f, 1}, 0xFFFFFFFFu, 0xFFFFFFFFu);
    renderer_.AddLine(Vector4{-1, -0.9f, 0.5f, 1}, Vector4{1, -0.9f, 0.5f, 1}, 0xFFFFFFFFu, 0u);
    EXPECT_GE(renderer_.Render(Target(0)), 3u);
    const std::vector<uint32_t> texels = ReadBack();
    ASSERT_EQ(texels.size(), size_t{kDebugPictureSize} * kDebugPictureSize);
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * kDebugPictureSize + x]; };
    EXPECT_EQ(at(4, 16), kDebugRed);
    const uint32_t blended = at(24, 16);
    EXPECT_NEAR(static_cast<int>((blended >> 8) & 0xFFu), 128, 2);  // half of green
    EXPECT_EQ(blended & 0xFFu, 0u);
    // Within a bucket quads follow lines: the red quad covers the white line on the left,
    // and on the right the green quad blends over it. The maskless line is not drawn.
    EXPECT_EQ(at(4, 1), kDebugRed);
    EXPECT_EQ(at(24, 1) & 0xFFFFFFu, 0x7FFF7Fu);
    EXPECT_EQ(at(24, 30), blended);
    EXPECT_NE(at(4, 16), 0xFFFF0000u);  // view 1's blue quad is not drawn for view 0
}

TEST_F(DebugPrimitivePicture, ShapesAndTextureRectanglesDrawThroughTheDrawer) {
    // A solid box shape scaled to a quarter of the screen around the centre.
    qel::math::Matrix44 scale = qel::math::IdentityMatrix();
    auto* terms = reinterpret_cast<float*>(&scale);
    terms[0] = 0.25f;
    terms[5] = 0.25f;
    terms[10] = 0.25f;
    renderer_.AddEllipsoid(qel::math::Vector4{0, 0, 0.5f, 1}, qel::math::Vector4{0.5f, 0.5f, 0.5f, 0},
                           qel::math::kIdentityQuaternion, 0xFF00FF00u, 1u);
    // A 1 x 1 blue texture shown over pixels 0..8 x 24..32.
    TextureDesc desc;
    desc.surfaceFormat = 1;
    desc.width = 1;
    desc.height = 1;
    desc.bindFlags = kEngineBindShaderResource;
    RefPtr<IRenderResource> blue(manager_.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(blue);
    const uint32_t blueTexel = 0xFFFF0000u;
    const platform::gpu::Box texel{0, 0, 0, 1, 1, 1};
    context_->UpdateSubresource(blue.Get(), 0, &texel, &blueTexel, 4, 4);
    ASSERT_TRUE(renderer_.AddTextureRectangle({blue.Get(), 0, 24, 8, 32, 0, 0, 1u}));
    EXPECT_GE(renderer_.Render(Target(0)), 3u);
    const std::vector<uint32_t> texels = ReadBack();
    ASSERT_FALSE(texels.empty());
    auto at = [&](uint32_t x, uint32_t y) { return texels[y * kDebugPictureSize + x]; };
    EXPECT_EQ(at(4, 28), 0xFFFF0000u);  // the picture over its white backdrop
    EXPECT_EQ(at(16, 4), kDebugBlack);
    // The ellipsoid's circles cross the screen: some pixel on the middle row is green.
    bool green = false;
    for (uint32_t x = 0; x < kDebugPictureSize; ++x) green = green || at(x, 16) == 0xFF00FF00u;
    EXPECT_TRUE(green);
}

}  // namespace
}  // namespace rk::vadrel
