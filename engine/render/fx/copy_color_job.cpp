#include "engine/render/fx/copy_color_job.h"

#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"

namespace rk::vadrel {
namespace {

constexpr SamplerDescription kCopyColorJobLinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
// One / zero, add: the copy replaces the target.
constexpr uint32_t kBlendOne = 1;
constexpr uint32_t kBlendZero = 0;
constexpr uint32_t kBlendAdd = 0;

}  // namespace

CopyColorJob::~CopyColorJob() {
    if (pass_ != nullptr) pass_->Release();
}

void CopyColorJob::OnSetup(const PipelineSetupDesc& desc) {
    if (desc.manager == nullptr || desc.device == nullptr) return;
    const BuiltinContainer vertex = desc.manager->FindBuiltinContainer(kVertexShader);
    const BuiltinContainer pixel = desc.manager->FindBuiltinContainer(kPixelShader);
    ShaderCache& cache = desc.manager->GetShaderCache();
    ImplGpu::ShaderObjectGpu* vertexShader =
        vertex.data != nullptr ? cache.GetVertexShader(vertex.data, vertex.size) : nullptr;
    ImplGpu::ShaderObjectGpu* pixelShader = pixel.data != nullptr ? cache.GetPixelShader(pixel.data, pixel.size) : nullptr;
    if (pass_ == nullptr) {
        pass_ = new PostEffectDrawPass();
        if (pass_ == nullptr) return;
        pass_->AddRef();
    }
    (void)pass_->Setup(desc.device, vertexShader, pixelShader);
}

bool CopyColorJob::IsReady() const { return pass_ != nullptr && pass_->IsSetUp(); }

bool CopyColorJob::Draw(ImplGpu::RenderingContextGpu* context) {
    IRenderResource* source = GetInput(0);
    IRenderResource* target = GetOutput(0);
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(target);
    if (context == nullptr && GetRenderBuffers() != nullptr) context = GetRenderBuffers()->GetContext();
    if (context == nullptr || !IsReady() || source == nullptr || view == nullptr) return false;
    context->SetBlendSeparate(false, kBlendOne, kBlendZero, kBlendAdd, kBlendOne, kBlendZero, kBlendAdd);
    RenderTargetSetDesc targets;
    targets.Set(target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(view->Info().width, view->Info().height);
    context->SetViewports(&viewport, 1);
    PostEffectBindings bindings;
    bindings.textures[0] = source;
    bindings.samplers[0] = &kCopyColorJobLinearClamp;
    bindings.textureCount = 1;
    return pass_->Draw(context, bindings, false);
}

void CopyColorJob::ExecuteImpl(RenderView& view) {
    (void)view;
    (void)Draw(nullptr);
}

}  // namespace rk::vadrel
