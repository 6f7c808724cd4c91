#include "engine/render/fx/smaa_job.h"

#include "engine/render/device/rendering_context_gpu.h"

namespace rk::vadrel {

SMAAJob::~SMAAJob() { SMAAJob::OnFinalize(); }

void SMAAJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    copy_ = MakePass(desc, "copy_color");
}

void SMAAJob::OnFinalize() { ReleasePass(copy_); }

void SMAAJob::BeginFrame(RenderView& view) {
    const bool on = Fx<FxAntiAliasing>(view).aaType == FxAntiAliasing::AATYPE_SMAA;
    SetEnabledForCurrentView(on, CurrentViewMask::ForView(view.viewIndex));
}

void SMAAJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr || copy_ == nullptr) return;
    context->SetMarker("SMAA");
    SetBlend(false, PostBlend::kOne, PostBlend::kOne);
    const TargetSize source = SizeOf(kPostAntiAliasInputTarget);
    if (source.width == 0 || source.height == 0) return;
    PostEffectBindings bindings;
    AddTexture(bindings, ViewOf(kPostAntiAliasInputTarget), &kPostLinearClamp);
    const TargetSize scissor = ScaledToTarget(view, Table()->GetSize(GetTarget()));
    SetScissor(scissor.width, scissor.height);
    (void)DrawInto(GetTarget(), copy_, bindings);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
