#include "engine/render/fx/ssao_job.h"

#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/godray_job.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kOcclusionDepthTarget = 1;

// The camera's clip-to-world matrix; false when it cannot be inverted.
bool OcclusionInverseViewProjection(const FrameCamera& camera, float out[4][4]) {
    qel::math::Matrix44 view;
    qel::math::Matrix44 projection;
    std::memcpy(view.m, camera.view, sizeof(view.m));
    std::memcpy(projection.m, camera.projection, sizeof(projection.m));
    qel::math::Matrix44 viewProjection;
    (void)qel::math::MultiplyMatrix4x4(&viewProjection, view, projection);
    qel::math::Matrix44 inverse;
    if (!qel::math::InvertMatrix(viewProjection, &inverse)) return false;
    std::memcpy(out, inverse.m, sizeof(inverse.m));
    return true;
}

void OcclusionViewportInfo(TargetSize view, TargetSize render, float out[4]) {
    out[0] = static_cast<float>(view.width);
    out[1] = static_cast<float>(view.height);
    out[2] = view.width != 0 ? static_cast<float>(render.width) / static_cast<float>(view.width) : 0.0f;
    out[3] = view.height != 0 ? static_cast<float>(render.height) / static_cast<float>(view.height) : 0.0f;
}

}  // namespace

bool TakeOcclusionTurn(RenderView& view, bool enabled) {
    if (!enabled) return false;
    const bool multiply = (view.optionBits & kOcclusionDrawnFlag) != 0;
    view.optionBits |= kOcclusionDrawnFlag;
    return multiply;
}

void SetOcclusionBlend(ImplGpu::RenderingContextGpu* context, bool multiply) {
    if (context == nullptr) return;
    if (multiply) {
        context->SetBlendSeparate(true, PostBlend::kZero, PostBlend::kSourceColor, PostBlend::kAdd, PostBlend::kZero,
                                  PostBlend::kSourceAlpha, PostBlend::kAdd);
    } else {
        context->SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha, PostBlend::kAdd);
    }
}

SSAOJob::~SSAOJob() { SSAOJob::OnFinalize(); }

void SSAOJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    plain_ = MakePass(desc, "ssao_ps");
    horizon_ = MakePass(desc, "hbao_sss_ps");
}

void SSAOJob::OnFinalize() {
    ReleasePass(horizon_);
    ReleasePass(plain_);
}

void SSAOJob::BeginFrame(RenderView& view) {
    const bool enabled = Fx<FxSSAOParameter>(view).enable;
    SetEnabledForCurrentView(enabled, CurrentViewMask::ForView(view.viewIndex));
    multiply_ = TakeOcclusionTurn(view, enabled);
    const RenderScene* scene = view.GetScene();
    if (const SCGlobalLight* light = scene != nullptr ? scene->Find<SCGlobalLight>() : nullptr) {
        Float4 parameters[SCGlobalLight::kParameterCount];
        light->GetLightParameters(parameters);
        const Float4& direction = parameters[SCGlobalLight::kDirection];
        lightDirection_[0] = direction.x;
        lightDirection_[1] = direction.y;
        lightDirection_[2] = direction.z;
    }
}

void SSAOJob::FillCamera(const RenderView& view, SsaoPassConstants& constants) const {
    const FrameCamera& camera = CameraOf(view);
    // No usable depth or camera: the programs read no occlusion from zero constants.
    if (!DepthParametersOf(camera, constants.viewParam) ||
        !OcclusionInverseViewProjection(camera, constants.invViewProjection)) {
        std::memset(constants.viewParam, 0, sizeof(constants.viewParam));
        return;
    }
    std::memcpy(constants.viewMatrix, camera.view, sizeof(constants.viewMatrix));
    std::memcpy(constants.projectionMatrix, camera.projection, sizeof(constants.projectionMatrix));
    const float* v = camera.view;
    for (int c = 0; c < 3; ++c) {
        constants.lightDirection[c] =
            lightDirection_[0] * v[c] + lightDirection_[1] * v[4 + c] + lightDirection_[2] * v[8 + c];
    }
    OcclusionViewportInfo(ViewSizeOf(view), Table()->GetRenderSize(), constants.viewportInfo);
}

void SSAOJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr) return;
    const FxSSAOParameter& ssao = Fx<FxSSAOParameter>(view);
    const SsaoPassChoice choice = ChooseSsaoPass(ssao);
    PostEffectDrawPass* pass = choice.horizonPass ? horizon_ : plain_;
    if (!choice.drawn || pass == nullptr) return;
    const TargetSize occlusion = SizeOf(kOcclusionTarget);
    SsaoPassConstants constants;
    constants.occlusion = ComputeSsaoConstants(ssao, occlusion, ViewSizeOf(view));
    FillCamera(view, constants);
    constants.switches[0] = choice.hbao ? 1.0f : 0.0f;
    constants.switches[1] = choice.sss ? 1.0f : 0.0f;
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kOcclusionDepthTarget)), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kGBuffer0), &kPostPointClamp);
    AddTexture(bindings, ViewOf(kGBuffer1), &kPostPointClamp);
    const TargetSize scissor = ScaledToTarget(view, occlusion);
    SetScissor(scissor.width, scissor.height);
    SetOcclusionBlend(context, multiply_);
    (void)DrawInto(kOcclusionTarget, pass, bindings);
    context->SetScissorEnable(false);
    SetOcclusionBlend(context, false);
}

CloudShadowJob::~CloudShadowJob() { CloudShadowJob::OnFinalize(); }

void CloudShadowJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    pass_ = MakePass(desc, "cloud_shadow");
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (RenderTargetTable* table = Table()) table->ClearTarget(RenderTargetHandle(kBlurredTarget), white);
}

void CloudShadowJob::OnFinalize() { ReleasePass(pass_); }

void CloudShadowJob::BeginFrame(RenderView& view) {
    cloud_ = Fx<FxAtmosphereParameter>(view).cloudParam;
    SetEnabledForCurrentView(cloud_.enableShadow, CurrentViewMask::ForView(view.viewIndex));
    multiply_ = TakeOcclusionTurn(view, cloud_.enableShadow);
}

void CloudShadowJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || pass_ == nullptr) return;
    struct {
        float param[4];
        float invViewProjection[4][4];
        float viewportInfo[4];
    } constants = {};
    // The atmosphere keeps no cloud-shadow texture: the pass draws the target unshadowed,
    // and so does a camera that places no point.
    const bool placed = OcclusionInverseViewProjection(CameraOf(view), constants.invViewProjection);
    ComputeGodrayCloudShadow(cloud_, false, constants.param);
    if (!placed) constants.param[2] = 0.0f;
    OcclusionViewportInfo(ViewSizeOf(view), table->GetRenderSize(), constants.viewportInfo);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kOcclusionDepthTarget)), &kPostLinearClamp);
    const TargetSize scissor = ScaledToTarget(view, SizeOf(kOcclusionTarget));
    SetScissor(scissor.width, scissor.height);
    SetOcclusionBlend(context, multiply_);
    (void)DrawInto(kOcclusionTarget, pass_, bindings);
    context->SetScissorEnable(false);
    SetOcclusionBlend(context, false);
}

}  // namespace rk::vadrel
