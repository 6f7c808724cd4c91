#include "engine/render/fx/chromatic_aberration_job.h"

#include <cmath>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/blit_helper.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {

bool ComputeChromaticAberrationParam(const FxChromaticAberrationParameter& p, float fx, float fy, float out[3][4]) {
    if (!(fx > 0.0f) || !(fy > 0.0f) || !std::isfinite(fx) || !std::isfinite(fy)) return false;
    const float rows[3][4] = {{p.offsetR, p.offsetG, p.offsetB, p.curve},
                              {p.scaleX, p.scaleY, p.centerX, p.centerY},
                              {fx, fy, 1.0f / fx, 1.0f / fy}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) out[r][c] = rows[r][c];
    }
    return true;
}

bool CopyDisplayRect(const PipelineSetupDesc& setup, RenderTargetTable& table, uint32_t from, uint32_t to,
                     TargetSize viewSize) {
    BlitHelper* blit = setup.manager != nullptr ? setup.manager->GetRectCopy() : nullptr;
    IRenderResource* source = table.GetView(RenderTargetHandle(from));
    IRenderResource* destination = table.Get(RenderTargetHandle(to));
    if (blit == nullptr || source == nullptr || destination == nullptr) return false;
    const TexelRect rect{0, 0, viewSize.width, viewSize.height};
    return blit->Blit(setup.manager->GetRenderingContext(), source, destination, rect, rect);
}

ChromaticAberrationJob::~ChromaticAberrationJob() { ChromaticAberrationJob::OnFinalize(); }

void ChromaticAberrationJob::OnSetup(const PipelineSetupDesc& desc) {
    OnFinalize();
    setup_ = desc;
    pass_ = MakePass(desc, "chromatic_aberration");
}

void ChromaticAberrationJob::OnFinalize() { ReleasePass(pass_); }

void ChromaticAberrationJob::BeginFrame(RenderView& view) {
    SetEnabledForCurrentView(Fx<FxChromaticAberrationParameter>(view).enable, CurrentViewMask::ForView(view.viewIndex));
}

void ChromaticAberrationJob::ExecuteImpl(RenderView& view) {
    ImplGpu::RenderingContextGpu* context = Context();
    RenderTargetTable* table = Table();
    if (context == nullptr || table == nullptr || pass_ == nullptr) return;
    const bool antiAliased = Fx<FxAntiAliasing>(view).aaType != FxAntiAliasing::AATYPE_NONE;
    const uint32_t display = antiAliased ? kPostAntiAliasInputTarget : kPostFinalTarget;
    const uint32_t scratch = antiAliased ? kPostFinalTarget : kPostAntiAliasInputTarget;
    const TargetSize size = SizeOf(display);
    const TargetSize viewSize = ViewSizeOf(view);
    if (size.width == 0 || size.height == 0) return;
    float param[3][4];
    if (!ComputeChromaticAberrationParam(Fx<FxChromaticAberrationParameter>(view),
                                         static_cast<float>(viewSize.width) / static_cast<float>(size.width),
                                         static_cast<float>(viewSize.height) / static_cast<float>(size.height), param)) {
        return;
    }
    SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kDestAlpha);
    const TargetSize scissor = ScaledToTarget(view, size);
    SetScissor(scissor.width, scissor.height);
    if (CopyDisplayRect(setup_, *table, display, scratch, viewSize)) {
        PostEffectBindings bindings;
        bindings.constants = param;
        bindings.constantBytes = sizeof(param);
        AddTexture(bindings, ViewOf(scratch), &kPostLinearClamp);
        SetBlend(false, PostBlend::kSourceAlpha, PostBlend::kDestAlpha);
        SetScissor(scissor.width, scissor.height);
        (void)DrawInto(display, pass_, bindings);
    }
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
