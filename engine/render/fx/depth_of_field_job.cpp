#include "engine/render/fx/depth_of_field_job.h"

#include <algorithm>
#include <cstring>

#include "engine/core/math/matrix.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/gaussian_blur.h"

namespace rk::vadrel {
namespace {

// The camera's clip-to-world matrix; false when view and projection cannot be inverted.
bool DofInverseViewProjection(const FrameCamera& camera, float out[4][4]) {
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

float DofReciprocal(uint32_t size) { return size != 0 ? 1.0f / static_cast<float>(size) : 0.0f; }

}  // namespace

DepthOfFieldJob::~DepthOfFieldJob() { DepthOfFieldJob::OnFinalize(); }

void DepthOfFieldJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    depthBlur_ = MakePass(desc, "compute_depth_blur");
    downsample_ = MakePass(desc, "downsample4_dof");
    circleBlur_ = MakePass(desc, "dof_blur");
    combine_ = MakePass(desc, "combine_dof");
    if (desc.renderBuffers == nullptr || desc.device == nullptr) return;
    blur_ = new GaussianBlur(desc.renderBuffers);
    blur_->AddRef();
    if (!blur_->Initialize(desc.device, kReducedTarget, kBokehTarget, kBlurTempTarget)) {
        blur_->Release();
        blur_ = nullptr;
    }
}

void DepthOfFieldJob::OnFinalize() {
    ReleasePass(depthBlur_);
    ReleasePass(downsample_);
    ReleasePass(circleBlur_);
    ReleasePass(combine_);
    if (blur_ != nullptr) blur_->Release();
    blur_ = nullptr;
}

void DepthOfFieldJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxDOFParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
}

void DepthOfFieldJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || depthBlur_ == nullptr || downsample_ == nullptr ||
        combine_ == nullptr) {
        return;
    }
    DofPassConstants constants;
    const FrameCamera& camera = CameraOf(view);
    // Without a usable depth range or camera the blur amounts are undefined: no blur at all.
    if (!DepthParametersOf(camera, constants.viewParam) ||
        !DofInverseViewProjection(camera, constants.invViewProjection)) {
        return;
    }
    const FxDOFParameter& dof = Fx<FxDOFParameter>(view);
    const TargetSize amount = SizeOf(kBlurAmountTarget);
    const TargetSize reduced = SizeOf(kReducedTarget);
    const TargetSize bokeh = SizeOf(kBokehTarget);
    // The look-at point is not part of the frame's camera: focusing on it centres the range
    // on the camera itself.
    const DofConstants k = ComputeDofConstants(dof, 0.0f, DofReciprocal(reduced.width), DofReciprocal(reduced.height));
    std::memcpy(constants.dofParam, k.dofParam, sizeof(k.dofParam));
    std::memcpy(constants.blurParam, k.blurParam, sizeof(k.blurParam));
    std::memcpy(constants.poissonFilterParam, k.poissonFilterParam, sizeof(k.poissonFilterParam));
    constants.switches[0] = dof.enableEnhancedForeBokeh ? 1.0f : 0.0f;
    constants.switches[1] = 1.0f;
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);

    AddTexture(bindings, ViewOf(table->GetMainColorIndex()), &kPostPointClamp);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kDepthTarget)), &kPostPointClamp);
    TargetSize scissor = ScaledToTarget(view, amount);
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(kBlurAmountTarget, depthBlur_, bindings);

    constants.textureInfo[0] = DofReciprocal(amount.width);
    constants.textureInfo[1] = DofReciprocal(amount.height);
    bindings.textureCount = 0;
    AddTexture(bindings, ViewOf(kBlurAmountTarget), &kPostLinearClamp);
    scissor = ScaledToTarget(view, reduced);
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(kReducedTarget, downsample_, bindings);

    DrawBokeh(view, dof, constants);

    constants.textureInfo[2] = DofReciprocal(bokeh.width);
    constants.textureInfo[3] = DofReciprocal(bokeh.height);
    bindings.textureCount = 0;
    AddTexture(bindings, ViewOf(kBlurAmountTarget), &kPostLinearClamp);
    AddTexture(bindings, ViewOf(kBokehTarget), &kPostLinearClamp);
    AddTexture(bindings, table->GetDepthStencilView(RenderTargetHandle(kDepthTarget)), &kPostPointClamp);
    scissor = ScaledToTarget(view, table->GetSize(GetTarget()));
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(GetTarget(), combine_, bindings);
    context->SetScissorEnable(false);
}

void DepthOfFieldJob::DrawBokeh(const RenderView& view, const FxDOFParameter& dof, DofPassConstants& constants) {
    if (!dof.enableCircleDOF || circleBlur_ == nullptr) {
        if (blur_ != nullptr) (void)blur_->BlurVariant(DofKernelVariant(dof.bokehSampleCount), kBokehTarget);
        return;
    }
    PostEffectBindings bindings;
    bindings.constants = &constants;
    bindings.constantBytes = sizeof(constants);
    AddTexture(bindings, ViewOf(kReducedTarget), &kPostLinearClamp);
    const TargetSize scissor = ScaledToTarget(view, SizeOf(kBokehTarget));
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(kBokehTarget, circleBlur_, bindings);
}

}  // namespace rk::vadrel
