// The environment capture: its camera and faces, the FX values a capture renders with, and on
// the GL device six frames copied into the faces of a new cube with the FX values given back.
#include "engine/render/fx/environment_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace rk::vadrel {
namespace {

void ExpectSameMatrix(const qel::math::Matrix44& a, const qel::math::Matrix44& b) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.m[r][c], b.m[r][c], 1e-5f) << r << "," << c;
    }
}

TEST(EnvironmentCapture, BothViewMatricesOfEveryFaceAgreeAndLookAlongIt) {
    for (uint32_t face = 0; face < kCaptureFaceCount; ++face) {
        EnvironmentCaptureCamera camera;
        const CaptureFace& direction = GetCaptureFace(face);
        const float at[3] = {2.0f, -1.0f, 5.0f};
        for (int i = 0; i < 3; ++i) {
            camera.position[i] = at[i];
            camera.target[i] = at[i] + direction.direction[i];
            camera.up[i] = direction.up[i];
        }
        const qel::math::Matrix44 view = camera.GetViewMatrix();
        ExpectSameMatrix(view, camera.GetViewMatrixFromAxes());
        // The face direction maps onto the view's -z.
        const qel::math::Vector4 ahead = qel::math::TransformPoint(
            view, {at[0] + direction.direction[0], at[1] + direction.direction[1], at[2] + direction.direction[2], 1});
        EXPECT_NEAR(ahead.x, 0.0f, 1e-5f) << face;
        EXPECT_NEAR(ahead.y, 0.0f, 1e-5f) << face;
        EXPECT_NEAR(ahead.z, -1.0f, 1e-5f) << face;
    }
    EXPECT_EQ(GetCaptureFace(4).direction[2], -1.0f);
    EXPECT_EQ(GetCaptureFace(3).up[2], -1.0f);
}

TEST(EnvironmentCapture, ProjectionsShareTheSquareQuarterTurnView) {
    EnvironmentCaptureCamera camera;
    camera.width = 64;
    camera.height = 64;
    camera.nearDistance = 0.5f;
    camera.farDistance = 100.0f;
    const qel::math::Matrix44 library = camera.GetProjection();
    const qel::math::Matrix44 explicitly = camera.GetExplicitProjection();
    EXPECT_NEAR(library.m[0][0], explicitly.m[0][0], 1e-6f);
    EXPECT_NEAR(library.m[1][1], explicitly.m[1][1], 1e-6f);
    EXPECT_EQ(explicitly.m[2][3], -1.0f);
    EXPECT_FLOAT_EQ(explicitly.m[2][2], 100.5f / -99.5f);
    EXPECT_FLOAT_EQ(explicitly.m[3][2], 100.0f / -99.5f);
    camera.width = 128;
    EXPECT_FLOAT_EQ(camera.GetExplicitProjection().m[0][0], EnvironmentCaptureCamera::kUnitFocal / 2.0f);
}

TEST(EnvironmentCapture, CaptureValuesFollowTheCaptureMode) {
    CaptureFxValues current{};
    current.renderOption.clearRenderTarget = false;
    current.aaType = FxAntiAliasing::AATYPE_TAA;
    current.atmosphere.sunParam.solarRadiusScale = 3.0f;
    current.atmosphere.cloudParam.enable = true;
    struct Case {
        uint32_t mode;
        FxAntiAliasing::AntiAliasingType aa;
        FxRenderOption::DebugViewType view;
        bool sunAndClouds;
    };
    const Case cases[] = {
        {0, FxAntiAliasing::AATYPE_TAA, FxRenderOption::DEBUG_VIEW_DEFAULT, true},
        {1, FxAntiAliasing::AATYPE_TAA, FxRenderOption::DEBUG_VIEW_DEFAULT, false},
        {4, FxAntiAliasing::AATYPE_TAA, FxRenderOption::DEBUG_VIEW_IBL_SKY_TERRAIN, true},
        {5, FxAntiAliasing::AATYPE_SMAA, FxRenderOption::DEBUG_VIEW_DEFAULT, false},
    };
    for (const Case& c : cases) {
        current.aaType = c.aa;
        const CaptureFxValues values = MakeCaptureFxValues(current, c.mode, FxRenderOption::DEBUG_VIEW_DEFAULT);
        EXPECT_TRUE(values.renderOption.clearRenderTarget) << c.mode;
        EXPECT_EQ(values.renderOption.debugViewType, c.view) << c.mode;
        EXPECT_EQ(values.aaType, c.aa == FxAntiAliasing::AATYPE_TAA ? FxAntiAliasing::AATYPE_FXAA : c.aa);
        EXPECT_EQ(values.atmosphere.cloudParam.enable, c.sunAndClouds) << c.mode;
        EXPECT_EQ(values.atmosphere.sunParam.solarRadiusScale, c.sunAndClouds ? 3.0f : 0.0f) << c.mode;
    }
}

constexpr uint32_t kCaptureSize = 8;

// Paints colour target 0 a colour of its own for each frame and notes what it rendered with.
class FacePainter final : public CaptureFrameRenderer {
public:
    FacePainter(RenderManager& manager, FxParameterSet& fx) : manager_(manager), fx_(fx) {}
    void RenderCaptureFrame(const EnvironmentCaptureCamera& camera) override {
        const float shade = static_cast<float>(cameras.size() + 1) / 8.0f;
        const float colour[4] = {shade, 1.0f - shade, 0.5f, 1.0f};
        IRenderResource* target = manager_.GetRenderBuffers()->GetTable().Get(RenderTargetHandle(0u));
        manager_.GetImmediateContext()->ClearRenderTarget(target, colour);
        cameras.push_back(camera);
        aaTypes.push_back(fx_.Find<FxAntiAliasing>()->value.aaType);
    }
    std::vector<EnvironmentCaptureCamera> cameras;
    std::vector<FxAntiAliasing::AntiAliasingType> aaTypes;

private:
    RenderManager& manager_;
    FxParameterSet& fx_;
};

TEST(EnvironmentCapturePicture, SixFramesFillTheCubeAndTheFxValuesComeBack) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    ASSERT_TRUE(manager.CreateRenderBuffers(kCaptureSize, kCaptureSize, kCaptureSize, kCaptureSize));
    FxParameterSet fx;
    fx.SetupDefaults();
    manager.GetRenderBuffers()->GetFxStack().SetBottom(&fx);
    fx.Find<FxAntiAliasing>()->value.aaType = FxAntiAliasing::AATYPE_TAA;
    fx.Find<FxRenderOption>()->value.clearRenderTarget = false;
    FacePainter painter(manager, fx);
    CaptureRequest request;
    request.position[1] = 3.0f;
    request.size = kCaptureSize;
    RefPtr<IRenderResource> cube;
    ASSERT_TRUE(CaptureEnvironment(&cube, manager, painter, request));
    ASSERT_TRUE(cube);
    ASSERT_EQ(painter.cameras.size(), kCaptureFaceCount);
    for (uint32_t face = 0; face < kCaptureFaceCount; ++face) {
        EXPECT_EQ(painter.aaTypes[face], FxAntiAliasing::AATYPE_FXAA) << "no history to resolve against";
        EXPECT_EQ(painter.cameras[face].position[1], 3.0f);
        EXPECT_EQ(painter.cameras[face].target[1], 3.0f + GetCaptureFace(face).direction[1]);
        EXPECT_EQ(painter.cameras[face].width, kCaptureSize);
    }
    EXPECT_EQ(fx.Find<FxAntiAliasing>()->value.aaType, FxAntiAliasing::AATYPE_TAA);
    EXPECT_FALSE(fx.Find<FxRenderOption>()->value.clearRenderTarget);

    // Each face holds the frame drawn for it.
    ImplGpu::RenderingContextGpu* context = manager.GetImmediateContext();
    const auto* colour = dynamic_cast<const ImplGpu::ViewObjectGpu*>(
        manager.GetRenderBuffers()->GetTable().Get(RenderTargetHandle(0u)));
    ASSERT_NE(colour, nullptr);
    TextureDesc desc;
    desc.surfaceFormat = colour->Info().surfaceFormat;
    desc.width = kCaptureSize;
    desc.height = kCaptureSize;
    desc.usage = kEngineUsageStaging;
    RefPtr<IRenderResource> staging(manager.GetRenderingDevice()->CreateTexture(desc));
    ASSERT_TRUE(staging);
    std::vector<std::vector<uint8_t>> faces;
    for (uint32_t face = 0; face < kCaptureFaceCount; ++face) {
        const uint32_t origin[3] = {0, 0, 0};
        const platform::gpu::Box box{0, 0, 0, kCaptureSize, kCaptureSize, 1};
        ASSERT_TRUE(context->CopySubresourceRegion(staging.Get(), 0, origin, cube.Get(), face, &box));
        platform::gpu::MappedSubresource mapped;
        ASSERT_TRUE(context->Map(staging.Get(), 0, 0, &mapped, true));
        const auto* bytes = static_cast<const uint8_t*>(mapped.data);
        faces.emplace_back(bytes, bytes + 8);
        context->Unmap(staging.Get(), 0);
    }
    for (uint32_t face = 1; face < kCaptureFaceCount; ++face) EXPECT_NE(faces[face], faces[face - 1]) << face;
}

TEST(EnvironmentCapturePicture, WithoutBuffersNothingIsCaptured) {
    RenderManager manager;
    FxParameterSet fx;
    RenderManager other;
    FacePainter painter(other, fx);
    RefPtr<IRenderResource> cube;
    EXPECT_FALSE(CaptureEnvironment(&cube, manager, painter, CaptureRequest{}));
    EXPECT_TRUE(painter.cameras.empty());
}

// The render manager's file capture of the environment: six faces as tall as the render
// size, at the request's point, saved as one file.
TEST(EnvironmentCapturePicture, TheFileCaptureRendersFacesAsTallAsTheRenderSize) {
    platform::gpu::Device* native = gpu_test::SharedGlDevice();
    ASSERT_NE(native, nullptr) << "no GL device";
    RenderManager manager;
    ASSERT_TRUE(manager.InitializeDevice(native, nullptr));
    ASSERT_TRUE(manager.CreateRenderBuffers(kCaptureSize, kCaptureSize, kCaptureSize, kCaptureSize / 2));
    FxParameterSet fx;
    fx.SetupDefaults();
    manager.GetRenderBuffers()->GetFxStack().SetBottom(&fx);
    FacePainter painter(manager, fx);
    CaptureRequest request;
    request.position[0] = -2.0f;
    request.size = 1;  // the manager's size wins
    EnvironmentSceneCapture capture(painter, request);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("environment_capture_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::string name = (folder / "cube").string();
    RefPtr<IRenderResource> cube;
    const bool written = manager.CaptureToFile(&cube, capture, name.c_str());
    const bool exists = std::filesystem::exists(name + ".dds");
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(written);
    EXPECT_TRUE(exists);
    EXPECT_TRUE(cube);
    ASSERT_EQ(painter.cameras.size(), kCaptureFaceCount);
    for (const EnvironmentCaptureCamera& camera : painter.cameras) {
        EXPECT_EQ(camera.width, kCaptureSize / 2);
        EXPECT_EQ(camera.position[0], -2.0f);
    }
}

}  // namespace
}  // namespace rk::vadrel
