#include "engine/render/fx/render_job.h"

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"

namespace rk::vadrel {
namespace {

uint32_t Exchange(IRenderResource*& slot, IRenderResource* object, uint32_t index) {
    if (object != nullptr) object->AddRef();
    uint32_t remaining = index;
    if (slot != nullptr) {
        remaining = slot->GetRefCount() - 1;
        slot->Release();
    }
    slot = object;
    return remaining;
}

}  // namespace

RenderJob::RenderJob(RenderBufferSet* buffers, uint32_t currentViewMask) : buffers_(buffers) {
    SetEnabledForCurrentView(false, currentViewMask);
}

RenderJob::~RenderJob() {
    if (attachment_ != nullptr) attachment_->Release();
    ReleaseBindings();
}

void RenderJob::ReleaseBindings() {
    for (uint32_t i = kBindingCount; i-- > 0;) (void)Exchange(outputs_[i], nullptr, i);
    for (uint32_t i = kBindingCount; i-- > 0;) (void)Exchange(inputs_[i], nullptr, i);
}

void RenderJob::Setup(const PipelineSetupDesc& desc) {
    buffers_ = desc.renderBuffers;
    OnSetup(desc);
}

void RenderJob::Finalize() {
    OnFinalize();
    ReleaseBindings();
}

uint32_t RenderJob::SetInput(uint32_t index, IRenderResource* texture) {
    return index < kBindingCount ? Exchange(inputs_[index], texture, index) : kBindingCount;
}

uint32_t RenderJob::SetOutput(uint32_t index, IRenderResource* target) {
    return index < kBindingCount ? Exchange(outputs_[index], target, index) : kBindingCount;
}

void RenderJob::SetAttachment(uint64_t word, RefCountObject* object) {
    if (object != nullptr) object->AddRef();
    if (attachment_ != nullptr) attachment_->Release();
    attachmentWord_ = word;
    attachment_ = object;
}

bool RenderJob::DrawPass(const RenderTargetHandle& target, PostEffectDrawPass& pass,
                         const PostEffectBindings& bindings, bool setViewport) const {
    if (buffers_ == nullptr) return false;
    buffers_->GetTable().Bind(target, setViewport);
    return pass.Draw(buffers_->GetContext(), bindings, false);
}

bool RenderJob::DrawPassToTarget(ImplGpu::RenderingContextGpu* context, IRenderResource* target,
                                 PostEffectDrawPass& pass) {
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(target);
    if (context == nullptr || view == nullptr) return false;
    RenderTargetSetDesc targets;
    targets.Set(target, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    const Viewport viewport(view->Info().width, view->Info().height);
    context->SetViewports(&viewport, 1);
    return pass.Draw(context, PostEffectBindings{}, false);
}

}  // namespace rk::vadrel
