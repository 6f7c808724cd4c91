#include "engine/render/vadrel/frame/combine_separate_translucency_job.h"

#include "engine/render/base/sampler_description.h"
#include "engine/render/vadrel/frame/fx_parameter_stack.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kOne = 1;
constexpr uint32_t kSourceAlpha = 2;
constexpr uint32_t kInverseSourceAlpha = 4;
constexpr uint32_t kAdd = 0;
constexpr uint32_t kLinear = 1;
constexpr uint32_t kClamp = 2;

const SamplerDescription kTrilinearClamped{kLinear, kLinear, kLinear, kClamp, kClamp, kClamp, 0, 0.0f};

}  // namespace

ImplGpu::ScissorRect ComputeTranslucencyScissor(uint32_t viewWidth, uint32_t viewHeight, uint32_t targetWidth,
                                       uint32_t targetHeight, uint32_t renderWidth, uint32_t renderHeight) {
    ImplGpu::ScissorRect rect;
    if (renderWidth == 0 || renderHeight == 0) return rect;
    rect.right = static_cast<uint32_t>(uint64_t{viewWidth} * targetWidth / renderWidth);
    rect.bottom = static_cast<uint32_t>(uint64_t{viewHeight} * targetHeight / renderHeight);
    return rect;
}

CombineSeparateTranslucencyJob::~CombineSeparateTranslucencyJob() { CombineSeparateTranslucencyJob::Finalize(); }

bool CombineSeparateTranslucencyJob::HasPass() const { return pass_ != nullptr && pass_->IsSetUp(); }

void CombineSeparateTranslucencyJob::Setup(const PipelineSetupDesc& desc) {
    Finalize();
    RenderManagerBase* manager = desc.manager;
    if (manager == nullptr) return;
    const BuiltinContainer vs = manager->FindBuiltinContainer("simple_vs");
    const BuiltinContainer ps = manager->FindBuiltinContainer("combine_separate_translucency");
    if (vs.data == nullptr || ps.data == nullptr) return;
    pass_ = new PostEffectDrawPass();
    if (pass_ == nullptr) return;
    pass_->AddRef();
    if (!pass_->Setup(manager->GetRenderingDevice(), manager->GetShaderCache().GetVertexShader(vs.data, vs.size),
                      manager->GetShaderCache().GetPixelShader(ps.data, ps.size))) {
        Finalize();
    }
}

void CombineSeparateTranslucencyJob::Finalize() {
    if (pass_ != nullptr) pass_->Release();
    pass_ = nullptr;
}

void CombineSeparateTranslucencyJob::Execute(RenderView& view) {
    if (view.fx == nullptr || !view.fx->GetSwitches().dofEnable || view.manager == nullptr) return;
    ImplGpu::RenderingContextGpu* context = view.manager->GetRenderingContext();
    RenderBufferSet* buffers = view.manager->GetRenderBuffers();
    if (context == nullptr || buffers == nullptr) return;
    RenderTargetTable& table = buffers->GetTable();
    context->SetScissorEnable(true);
    context->SetBlendSeparate(true, kOne, kSourceAlpha, kAdd, kSourceAlpha, kInverseSourceAlpha, kAdd);
    PostEffectBindings bindings;
    bindings.textures[0] = table.GetView(RenderTargetHandle(kSourceTarget));
    bindings.samplers[0] = &kTrilinearClamped;
    bindings.textureCount = 1;
    const TargetSize source = table.GetSize(RenderTargetHandle(kSourceTarget));
    const TargetSize render = table.GetRenderSize();
    uint32_t viewWidth = render.width;
    uint32_t viewHeight = render.height;
    if (view.viewRenderer != nullptr && view.viewRenderer->GetViewSize().width != 0) {
        viewWidth = view.viewRenderer->GetViewSize().width;
        viewHeight = view.viewRenderer->GetViewSize().height;
    }
    const ImplGpu::ScissorRect scissor =
        ComputeTranslucencyScissor(viewWidth, viewHeight, source.width, source.height, render.width, render.height);
    context->SetScissorRects(&scissor, 1);
    table.Bind(output_, true);
    if (pass_ != nullptr) (void)pass_->Draw(context, bindings, false);
    context->SetBlend(false, kSourceAlpha, kOne, kAdd);
    context->SetScissorEnable(false);
}

}  // namespace rk::vadrel
