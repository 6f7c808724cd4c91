#include "engine/render/fx/directional_radial_blur_job.h"

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/fx/screen_blur_job.h"

namespace rk::vadrel {

bool ComputeDirectionalRadialBlurConstants(const FxDirectionalRadialBlurParameter& p, ScreenBlurConstants* out) {
    if (p.sampleNum < 1) return false;
    *out = ScreenBlurConstants{};
    const float centre[4] = {p.center.x, p.center.y, p.direction.x, p.direction.y};
    const float row0[4] = {0.0f, static_cast<float>(p.sampleNum), p.alphaSlope, p.focusRange};
    const float row1[4] = {p.blurPowerMax, p.blurPowerMin, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i) {
        out->centerAndDirection[i] = centre[i];
        out->blurFactor[0][i] = row0[i];
        out->blurFactor[1][i] = row1[i];
    }
    return true;
}

DirectionalRadialBlurJob::DirectionalRadialBlurJob() { SetTarget(RenderTargetHandle(kPostAntiAliasInputTarget)); }

DirectionalRadialBlurJob::~DirectionalRadialBlurJob() { DirectionalRadialBlurJob::OnFinalize(); }

void DirectionalRadialBlurJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    blur_ = MakePass(desc, "directional_radial_blur");
    copy_ = MakePass(desc, "copy_color");
    const TargetSize size = SizeOf(kPostAntiAliasInputTarget);
    (void)MakeTexture(size.width / 2, size.height / 2, kFormatRgba8, &half_, &halfView_);
}

void DirectionalRadialBlurJob::OnFinalize() {
    ReleasePass(blur_);
    ReleasePass(copy_);
    ReleaseTexture(half_, halfView_);
}

void DirectionalRadialBlurJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxDirectionalRadialBlurParameter>(view).enable,
                             CurrentViewMask::ForView(view.viewIndex));
}

void DirectionalRadialBlurJob::ExecuteImpl(RenderView& view) {
    ScreenBlurConstants k;
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || blur_ == nullptr || copy_ == nullptr || half_ == nullptr ||
        !ComputeDirectionalRadialBlurConstants(Fx<FxDirectionalRadialBlurParameter>(view), &k)) {
        return;
    }
    PostEffectBindings copy;
    AddTexture(copy, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    SetBlend(false, PostBlend::kOne, PostBlend::kZero);
    (void)DrawIntoTexture(half_, copy_, copy);
    PostEffectBindings bindings;
    bindings.constants = &k;
    bindings.constantBytes = sizeof(k);
    AddTexture(bindings, halfView_, &kPostLinearClamp);
    SetBlend(true, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    const TargetSize scissor = ScaledToTarget(view, Table()->GetSize(GetTarget()));
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(GetTarget(), blur_, bindings);
    SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kInverseSourceAlpha);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
