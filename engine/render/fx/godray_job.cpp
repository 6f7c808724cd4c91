#include "engine/render/fx/godray_job.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/deferred_shading_job.h"
#include "engine/render/vadrel/frame/scene_parameter_listener.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/scene/sc_atmosphere.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint8_t kGodrayHalfDepthFormat = 10;  // one 32-bit float channel

bool GodrayInverse(const float source[16], float out[4][4]) {
    qel::math::Matrix44 m;
    std::memcpy(m.m, source, sizeof(m.m));
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(m, &inverse)) return false;
    std::memcpy(out, inverse.m, sizeof(inverse.m));
    return true;
}

void GodraySetVector(float out[4], float x, float y, float z, float w) {
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

}  // namespace

void ComputeGodrayParameters(const FxGodrayParameter& godray, TargetSize target, float out[4][4]) {
    const float steps = std::isfinite(godray.rayMarchingCount)
                            ? std::clamp(godray.rayMarchingCount, 0.0f, kGodrayMostSteps)
                            : 0.0f;
    GodraySetVector(out[0], godray.color.x, godray.color.y, godray.color.z, godray.rayMarchingStep);
    GodraySetVector(out[1], steps, godray.isScanFromBack ? 1.0f : 0.0f, static_cast<float>(target.width),
                    static_cast<float>(target.height));
    GodraySetVector(out[2], 0.0f, 0.0f, 0.0f, godray.isVariableStep ? 1.0f : 0.0f);
    GodraySetVector(out[3], godray.density, godray.anisotropy, godray.range, 0.0f);
}

void ComputeGodrayCloudShadow(const FxCloudParameter& cloud, bool textureAvailable, float out[4]) {
    const float halfWidth = static_cast<float>(cloud.shadowCoverage / 2);
    const bool on = cloud.enableShadow && textureAvailable && halfWidth > 0.0f;
    GodraySetVector(out, halfWidth, cloud.shadowValueMin, on ? 1.0f : 0.0f, 0.0f);
}

TargetSize GodrayHalfDepthSize(TargetSize depth) { return {depth.width / 2, depth.height / 2}; }

GodrayJob::~GodrayJob() { GodrayJob::OnFinalize(); }

void GodrayJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    RenderTargetTable* table = Table();
    if (table != nullptr) {
        halfDepthSize_ = GodrayHalfDepthSize(table->GetDepthStencilSize(RenderTargetHandle(kDepthTarget)));
        (void)MakeTexture(halfDepthSize_.width, halfDepthSize_.height, kGodrayHalfDepthFormat, &halfDepth_,
                          &halfDepthView_);
    }
    weight_ = MakePass(desc, "bilateral_weight");
    march_ = MakePass(desc, "godray_ps");
    marchShadowed_ = MakePass(desc, "godray_shadow_ps");
    upsampling_ = MakePass(desc, "bilateral_upsampling");
    blur_ = MakePass(desc, "bilateral_blur");
}

void GodrayJob::OnFinalize() {
    ReleasePass(weight_);
    ReleasePass(march_);
    ReleasePass(marchShadowed_);
    ReleasePass(upsampling_);
    ReleasePass(blur_);
    ReleaseTexture(halfDepth_, halfDepthView_);
}

void GodrayJob::SetLightingConstants(const DeferredLightingConstants& lighting) {
    std::memcpy(constants_.shadowView, lighting.shadowView, sizeof(constants_.shadowView));
    std::memcpy(constants_.shadowCameraViewThirdRow, lighting.shadowCameraViewThirdRow,
                sizeof(constants_.shadowCameraViewThirdRow));
    std::memcpy(constants_.shadowMapParameter, lighting.shadowMapParameter[0], sizeof(constants_.shadowMapParameter));
    std::memcpy(constants_.shadowCascadeOffset, lighting.shadowCascadeOffset, sizeof(constants_.shadowCascadeOffset));
    std::memcpy(constants_.shadowCascadeScale, lighting.shadowCascadeScale, sizeof(constants_.shadowCascadeScale));
    std::memcpy(constants_.shadowCascadeFarEyeDepth, lighting.shadowCascadeFarEyeDepth,
                sizeof(constants_.shadowCascadeFarEyeDepth));
}

void GodrayJob::BeginFrame(RenderView& view) {
    const auto* set = dynamic_cast<const FxParameterSet*>(view.fx);
    const FxParameterBlockOf<FxGodrayParameter>* block = set != nullptr ? set->Find<FxGodrayParameter>() : nullptr;
    // A view without the record keeps the last frame's march.
    const FxGodrayParameter& godray = block != nullptr ? block->value : Fx<FxGodrayParameter>(view);
    if (block != nullptr || set == nullptr) {
        SetEnabledForCurrentView(godray.enable, CurrentViewMask::ForView(view.viewIndex));
        ComputeGodrayParameters(godray, SizeOf(kRayTarget), constants_.godrayParameter);
        useShadowMap_ = godray.isUseShadowmap;
    }
    // Whether the clouds have drawn their shadow is known only when the rays are marched.
    ComputeGodrayCloudShadow(Fx<FxAtmosphereParameter>(view).cloudParam, true, constants_.cloudShadowParam);
    ReadSceneLight(view);
}

IRenderResource* GodrayJob::SceneLocalLights(const RenderView& view) const {
    const ParameterValueSet* scene = view.sceneParameters != nullptr ? view.sceneParameters->Find(0) : nullptr;
    if (scene == nullptr) return localLights_;
    DeferredLocalLightBuffers buffers;
    ReadDeferredLocalLightBuffers(*scene, &buffers);
    return buffers.buffers[0];
}

IRenderResource* GodrayJob::MainSceneCloudShadow(const RenderView& view) {
    RenderScene* scene = view.manager != nullptr ? view.manager->FindScene(nullptr) : nullptr;
    const auto* atmosphere = scene != nullptr ? scene->Find<SCAtmosphere>() : nullptr;
    return atmosphere != nullptr ? atmosphere->GetTexture(SCAtmosphere::kCloud3) : nullptr;
}

void GodrayJob::ReadSceneLight(const RenderView& view) {
    const RenderScene* scene = view.GetScene();
    const SCGlobalLight* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr;
    if (light == nullptr) return;
    Float4 parameters[SCGlobalLight::kParameterCount];
    light->GetLightParameters(parameters);
    const Float4& direction = parameters[SCGlobalLight::kDirection];
    const Float4& color = parameters[SCGlobalLight::kColor];
    GodraySetVector(constants_.lightDirection, direction.x, direction.y, direction.z, 0.0f);
    GodraySetVector(constants_.lightColor, color.x, color.y, color.z, 0.0f);
}

bool GodrayJob::FillCamera(const RenderView& view) {
    const FrameCamera& camera = CameraOf(view);
    if (!GodrayInverse(camera.projection, constants_.invProjection) || !GodrayInverse(camera.view, constants_.invView)) {
        return false;
    }
    GodraySetVector(constants_.eyePosition, constants_.invView[3][0], constants_.invView[3][1],
                    constants_.invView[3][2], 1.0f);
    return true;
}

void GodrayJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    PostEffectDrawPass* march = useShadowMap_ ? marchShadowed_ : march_;
    if (context == nullptr || table == nullptr || halfDepth_ == nullptr || weight_ == nullptr || march == nullptr ||
        upsampling_ == nullptr || blur_ == nullptr) {
        return;
    }
    // A camera that cannot be inverted places no ray anywhere.
    if (!FillCamera(view)) return;
    const TargetSize rays = SizeOf(kRayTarget);
    if (rays.width == 0 || rays.height == 0) return;
    context->SetMarker("GodRay");
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    IRenderResource* depth = table->GetDepthStencilView(RenderTargetHandle(kDepthTarget));
    const float halfWidth = static_cast<float>(halfDepthSize_.width);
    const float halfHeight = static_cast<float>(halfDepthSize_.height);
    GodraySetVector(constants_.textureInfo, 1.0f / halfWidth, 1.0f / halfHeight, halfWidth, halfHeight);
    PostEffectBindings bindings;
    bindings.constants = &constants_;
    bindings.constantBytes = sizeof(constants_.textureInfo);
    AddTexture(bindings, depth, &kPostPointClamp);
    (void)DrawIntoTexture(halfDepth_, weight_, bindings);

    constants_.godrayParameter[1][2] = static_cast<float>(rays.width);
    constants_.godrayParameter[1][3] = static_cast<float>(rays.height);
    bindings.constantBytes = sizeof(constants_);
    bindings.textureCount = 0;
    IRenderResource* cloudShadow = MainSceneCloudShadow(view);
    // Without the clouds' shadow the march takes none.
    if (cloudShadow == nullptr) constants_.cloudShadowParam[2] = 0.0f;
    AddTexture(bindings, halfDepthView_, &kPostPointClamp);
    AddTexture(bindings, cloudShadow, &kPostLinearClamp);
    AddTexture(bindings, nullptr, &kPostPointClamp);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kShadowMapTarget)), &kPostPointClamp);
    IRenderResource* localLights = SceneLocalLights(view);
    bindings.extraConstantBuffers[0] = localLights;
    constants_.localLightsBound[0] = localLights != nullptr ? 1.0f : 0.0f;
    (void)DrawInto(kRayTarget, march, bindings);
    bindings.extraConstantBuffers[0] = nullptr;

    const float steps[2][4] = {{1.0f / static_cast<float>(rays.width), 0.0f, 0.0f, 0.0f},
                               {0.0f, 1.0f / static_cast<float>(rays.height), 0.0f, 0.0f}};
    const uint32_t from[2] = {kRayTarget, kBlurTempTarget};
    const uint32_t into[2] = {kBlurTempTarget, kRayTarget};
    for (int pass = 0; pass < 2; ++pass) {
        std::memcpy(constants_.textureInfo, steps[pass], sizeof(constants_.textureInfo));
        bindings.constantBytes = sizeof(constants_.textureInfo);
        bindings.textureCount = 0;
        AddTexture(bindings, halfDepthView_, &kPostPointClamp);
        AddTexture(bindings, ViewOf(from[pass]), &kPostPointClamp);
        (void)DrawInto(into[pass], blur_, bindings);
    }

    const TargetSize full = table->GetDepthStencilSize(RenderTargetHandle(kDepthTarget));
    GodraySetVector(constants_.textureInfo, 1.0f / static_cast<float>(full.width),
                    1.0f / static_cast<float>(full.height), static_cast<float>(full.width),
                    static_cast<float>(full.height));
    bindings.textureCount = 0;
    AddTexture(bindings, depth, &kPostPointClamp);
    AddTexture(bindings, halfDepthView_, &kPostPointClamp);
    AddTexture(bindings, ViewOf(kRayTarget), &kPostPointClamp);
    SetBlend(true, PostBlend::kOne, PostBlend::kOne);
    (void)DrawInto(GetTarget(), upsampling_, bindings);
    SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
}

}  // namespace rk::vadrel
