#include "engine/render/fx/environment_capture.h"

#include <cmath>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/fx/fx_parameter_set.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "platform/gpu/gpu_types.h"

namespace rk::vadrel {
namespace {

using qel::math::Matrix44;
using qel::math::Vector4;

constexpr CaptureFace kCaptureFaces[kCaptureFaceCount] = {
    {{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}}, {{0, 0, -1}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},
};
constexpr uint32_t kCaptureFaceModeSky = 4;
constexpr uint32_t kCubeSliceCount = 6;
constexpr uint32_t kCubeMiscFlags = kEngineMiscTextureCube;
// Each face gets one level: its subresource is the face times this.
constexpr uint32_t kCaptureLevelsPerFace = 1;

bool LeavesTheSunAndCloudsOut(uint32_t captureMode) { return captureMode == 1 || captureMode == 2 || captureMode == 5; }

Vector4 CaptureVector(const float (&v)[3]) { return {v[0], v[1], v[2], 0.0f}; }

Vector4 NormalisedCaptureAxis(float x, float y, float z) {
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0f) return {0.0f, 0.0f, 0.0f, 0.0f};
    return {x / length, y / length, z / length, 0.0f};
}

Vector4 CaptureCross(const Vector4& a, const Vector4& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f};
}

float CaptureDot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The FX blocks a capture changes, in the set it renders with.
struct CaptureBlocks {
    FxParameterBlockOf<FxRenderOption>* renderOption;
    FxParameterBlockOf<FxAntiAliasing>* antiAliasing;
    FxParameterBlockOf<FxAtmosphereParameter>* atmosphere;
};

void WriteCaptureValues(const CaptureBlocks& blocks, const CaptureFxValues& values) {
    WriteFxParameterBlock(blocks.renderOption, values.renderOption);
    FxAntiAliasing antiAliasing = blocks.antiAliasing->value;
    antiAliasing.aaType = values.aaType;
    WriteFxParameterBlock(blocks.antiAliasing, antiAliasing);
    WriteFxParameterBlock(blocks.atmosphere, values.atmosphere);
}

RefPtr<IRenderResource> MakeCaptureCube(RenderManagerBase& manager, const CaptureRequest& request) {
    ImplGpu::RenderingDeviceGpu* device = manager.GetRenderingDevice();
    RenderBufferSet* buffers = manager.GetRenderBuffers();
    RenderTargetTable& table = buffers->GetTable();
    const auto* colour = dynamic_cast<const ImplGpu::ViewObjectGpu*>(table.Get(RenderTargetHandle(0u)));
    TextureDesc desc;
    desc.dimension = request.compute ? kDimensionTextureCubeArray : kDimensionTextureCube;
    desc.surfaceFormat = request.compute || colour == nullptr ? uint8_t{1} : colour->Info().surfaceFormat;
    desc.width = request.size;
    desc.height = request.size;
    desc.mipLevels = kCaptureLevelsPerFace;
    desc.arraySize = request.compute ? kCubeSliceCount * 3 : kCubeSliceCount;
    desc.bindFlags = kEngineBindShaderResource;
    desc.miscFlags = kCubeMiscFlags;
    return RefPtr<IRenderResource>(request.size != 0 ? device->CreateTexture(desc) : nullptr);
}

// The copy sink: the frame's colour target 0 into the face.
void CopyFrameIntoFace(RenderManagerBase& manager, IRenderResource* cube, uint32_t face, uint32_t size) {
    IRenderResource* colour = manager.GetRenderBuffers()->GetTable().Get(RenderTargetHandle(0u));
    ImplGpu::RenderingContextGpu* context = manager.GetRenderingContext();
    if (cube == nullptr || colour == nullptr || context == nullptr) return;
    const uint32_t origin[3] = {0, 0, 0};
    const platform::gpu::Box box{0, 0, 0, size, size, 1};
    (void)context->CopySubresourceRegion(cube, face * kCaptureLevelsPerFace, origin, colour, 0, &box);
}

}  // namespace

Vector4 EnvironmentCaptureCamera::GetPosition() const { return CaptureVector(position); }

Vector4 EnvironmentCaptureCamera::GetTarget() const { return CaptureVector(target); }

float EnvironmentCaptureCamera::GetAspect() const {
    return height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

Matrix44 EnvironmentCaptureCamera::GetViewMatrix() const {
    return qel::math::MakeLookAtMatrix(GetPosition(), CaptureVector(up), GetTarget());
}

Matrix44 EnvironmentCaptureCamera::GetViewMatrixFromAxes() const {
    // The camera looks down -z: z points from the target back to the eye.
    const Vector4 z = NormalisedCaptureAxis(position[0] - target[0], position[1] - target[1], position[2] - target[2]);
    const Vector4 side = CaptureCross(CaptureVector(up), z);
    const Vector4 x = NormalisedCaptureAxis(side.x, side.y, side.z);
    const Vector4 y = CaptureCross(z, x);
    const Vector4 eye = GetPosition();
    Matrix44 view{};
    const Vector4 axes[3] = {x, y, z};
    for (int column = 0; column < 3; ++column) {
        view.m[0][column] = axes[column].x;
        view.m[1][column] = axes[column].y;
        view.m[2][column] = axes[column].z;
        view.m[3][column] = -CaptureDot(eye, axes[column]);
    }
    view.m[3][3] = 1.0f;
    return view;
}

Matrix44 EnvironmentCaptureCamera::GetProjection() const {
    return qel::math::MakePerspectiveMatrix(kFieldOfView, GetAspect(), nearDistance, farDistance);
}

Matrix44 EnvironmentCaptureCamera::GetExplicitProjection() const {
    Matrix44 projection{};
    projection.m[0][0] = kUnitFocal / GetAspect();
    projection.m[1][1] = kUnitFocal;
    projection.m[2][2] = (nearDistance + farDistance) / (nearDistance - farDistance);
    projection.m[3][2] = 2.0f * nearDistance * farDistance / (nearDistance - farDistance);
    projection.m[2][3] = -1.0f;
    return projection;
}

const CaptureFace& GetCaptureFace(uint32_t face) { return kCaptureFaces[face % kCaptureFaceCount]; }

CaptureFxValues MakeCaptureFxValues(const CaptureFxValues& current, uint32_t captureMode,
                                    FxRenderOption::DebugViewType debugView) {
    CaptureFxValues values = current;
    values.renderOption.debugViewType =
        captureMode == kCaptureFaceModeSky ? FxRenderOption::DEBUG_VIEW_IBL_SKY_TERRAIN : debugView;
    values.renderOption.clearRenderTarget = true;
    if (values.aaType == FxAntiAliasing::AATYPE_TAA) values.aaType = FxAntiAliasing::AATYPE_FXAA;
    if (LeavesTheSunAndCloudsOut(captureMode)) {
        values.atmosphere.sunParam.solarRadiusScale = 0.0f;
        values.atmosphere.cloudParam.enable = false;
    }
    return values;
}

bool CaptureEnvironment(RefPtr<IRenderResource>* out, RenderManagerBase& manager, CaptureFrameRenderer& renderer,
                        const CaptureRequest& request) {
    RenderBufferSet* buffers = manager.GetRenderBuffers();
    auto* set = buffers != nullptr ? dynamic_cast<FxParameterSet*>(buffers->GetFxStack().GetTop()) : nullptr;
    if (out == nullptr || manager.GetRenderingDevice() == nullptr || set == nullptr) return false;
    const CaptureBlocks blocks{set->Find<FxRenderOption>(), set->Find<FxAntiAliasing>(),
                               set->Find<FxAtmosphereParameter>()};
    if (blocks.renderOption == nullptr || blocks.antiAliasing == nullptr || blocks.atmosphere == nullptr) return false;
    *out = MakeCaptureCube(manager, request);
    const CaptureFxValues saved{blocks.renderOption->value, blocks.antiAliasing->value.aaType, blocks.atmosphere->value};
    WriteCaptureValues(blocks, MakeCaptureFxValues(saved, manager.GetCaptureMode(), request.debugView));
    EnvironmentCaptureCamera camera;
    camera.width = request.size;
    camera.height = request.size;
    for (uint32_t face = 0; face < kCaptureFaceCount; ++face) {
        const CaptureFace& direction = GetCaptureFace(face);
        for (int i = 0; i < 3; ++i) {
            camera.position[i] = request.position[i];
            camera.target[i] = request.position[i] + direction.direction[i];
            camera.up[i] = direction.up[i];
        }
        renderer.RenderCaptureFrame(camera);
        // The compute sink's program is not among the built-in shaders: a compute capture
        // renders its faces and derives nothing from them.
        if (!request.compute) CopyFrameIntoFace(manager, out->Get(), face, request.size);
    }
    // Back in the order render option, atmosphere, anti-aliasing.
    WriteFxParameterBlock(blocks.renderOption, saved.renderOption);
    WriteFxParameterBlock(blocks.atmosphere, saved.atmosphere);
    FxAntiAliasing antiAliasing = blocks.antiAliasing->value;
    antiAliasing.aaType = saved.aaType;
    WriteFxParameterBlock(blocks.antiAliasing, antiAliasing);
    return true;
}

bool EnvironmentSceneCapture::Capture(RefPtr<IRenderResource>* out, RenderManagerBase& manager, uint32_t size) {
    CaptureRequest request = request_;
    request.size = size;
    return CaptureEnvironment(out, manager, renderer_, request);
}

}  // namespace rk::vadrel
