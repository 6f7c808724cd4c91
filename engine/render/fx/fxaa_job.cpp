#include "engine/render/fx/fxaa_job.h"

#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel {

FXAAJob::FXAAJob() { SetTarget(RenderTargetHandle(kPostFinalTarget)); }

FXAAJob::~FXAAJob() { FXAAJob::OnFinalize(); }

void FXAAJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    static constexpr const char* kShaders[kNoQuality] = {"fxaa_ps_low", "fxaa_ps", "fxaa_ps_high"};
    for (int32_t q = 0; q < kNoQuality; ++q) passes_[q] = MakePass(desc, kShaders[q]);
}

void FXAAJob::OnFinalize() {
    for (PostEffectDrawPass*& pass : passes_) ReleasePass(pass);
}

void FXAAJob::BeginFrame(RenderView& view) {
    const bool on = Fx<FxAntiAliasing>(view).aaType == FxAntiAliasing::AATYPE_FXAA;
    if (on) quality_ = Fx<FxFXAAParameter>(view).qualityType;
    SetEnabledForCurrentView(on, CurrentViewMask::ForView(view.viewIndex));
}

void FXAAJob::ExecuteImpl(RenderView& view) {
    // A quality outside the three levels has no pass: nothing is drawn.
    if (quality_ < 0 || quality_ >= kNoQuality || passes_[quality_] == nullptr) return;
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr) return;
    context->SetMarker("FXAA");
    SetBlend(false, PostBlend::kOne, PostBlend::kOne);
    const TargetSize source = SizeOf(kPostAntiAliasInputTarget);
    if (source.width == 0 || source.height == 0) return;
    const float info[4] = {static_cast<float>(source.width), static_cast<float>(source.height),
                           1.0f / static_cast<float>(source.width), 1.0f / static_cast<float>(source.height)};
    PostEffectBindings bindings;
    bindings.constants = info;
    bindings.constantBytes = sizeof(info);
    AddTexture(bindings, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    const TargetSize scissor = ScaledToTarget(view, source);
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(GetTarget(), passes_[quality_], bindings);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
