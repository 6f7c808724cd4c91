#include "engine/render/fx/post_effect_job.h"

#include <cmath>

#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/vadrel/frame/render_buffer_set.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/view_renderer.h"

namespace rk::vadrel {

uint32_t DisplayTargetOf(FxAntiAliasing::AntiAliasingType aaType) {
    const bool antiAliased = aaType == FxAntiAliasing::AATYPE_TAA || aaType == FxAntiAliasing::AATYPE_FXAA ||
                             aaType == FxAntiAliasing::AATYPE_SMAA;
    return antiAliased ? kPostAntiAliasInputTarget : kPostFinalTarget;
}

PostEffectDrawPass* PostEffectJob::MakePass(const PipelineSetupDesc& desc, const char* pixel, const char* vertex) {
    if (desc.manager == nullptr || desc.device == nullptr) return nullptr;
    const BuiltinContainer vs = desc.manager->FindBuiltinContainer(vertex);
    const BuiltinContainer ps = desc.manager->FindBuiltinContainer(pixel);
    if (vs.data == nullptr || ps.data == nullptr) return nullptr;
    ShaderCache& cache = desc.manager->GetShaderCache();
    auto* pass = new PostEffectDrawPass();
    pass->AddRef();
    if (!pass->Setup(desc.device, cache.GetVertexShader(vs.data, vs.size), cache.GetPixelShader(ps.data, ps.size))) {
        pass->Release();
        return nullptr;
    }
    return pass;
}

void PostEffectJob::ReleasePass(PostEffectDrawPass*& pass) {
    if (pass != nullptr) pass->Release();
    pass = nullptr;
}

const FrameCamera& PostEffectJob::CameraOf(const RenderView& view) {
    return view.frame.cameras[view.cameraIndex < ViewFrameData::kMaxCameras ? view.cameraIndex : 0];
}

bool PostEffectJob::DepthParametersOf(const FrameCamera& camera, float out[4]) {
    const float n = camera.nearDistance;
    const float f = camera.farDistance;
    if (!(n > 0.0f) || !(f > n) || !std::isfinite(f)) return false;
    out[0] = n * f;
    out[1] = f;
    out[2] = n;
    out[3] = n - f;
    return true;
}

ImplGpu::RenderingContextGpu* PostEffectJob::Context() const {
    return GetRenderBuffers() != nullptr ? GetRenderBuffers()->GetContext() : nullptr;
}

RenderTargetTable* PostEffectJob::Table() const {
    return GetRenderBuffers() != nullptr ? &GetRenderBuffers()->GetTable() : nullptr;
}

TargetSize PostEffectJob::ViewSizeOf(const RenderView& view) const {
    if (view.viewRenderer != nullptr) {
        const ViewSize size = view.viewRenderer->GetViewSize();
        if (size.width != 0 && size.height != 0) return {size.width, size.height};
    }
    return Table() != nullptr ? Table()->GetRenderSize() : TargetSize{};
}

TargetSize PostEffectJob::ScaledToTarget(const RenderView& view, TargetSize size) const {
    const TargetSize render = Table() != nullptr ? Table()->GetRenderSize() : TargetSize{};
    if (render.width == 0 || render.height == 0) return {};
    const TargetSize viewSize = ViewSizeOf(view);
    return {static_cast<uint32_t>(static_cast<float>(viewSize.width) / static_cast<float>(render.width) *
                                  static_cast<float>(size.width)),
            static_cast<uint32_t>(static_cast<float>(viewSize.height) / static_cast<float>(render.height) *
                                  static_cast<float>(size.height))};
}

void PostEffectJob::SetScissor(uint32_t right, uint32_t bottom) const {
    ImplGpu::RenderingContextGpu* context = Context();
    if (context == nullptr) return;
    const ImplGpu::ScissorRect rect{0, 0, right, bottom};
    context->SetScissorRects(&rect, 1);
    context->SetScissorEnable(true);
}

void PostEffectJob::SetBlend(bool enabled, uint32_t source, uint32_t dest) const {
    if (ImplGpu::RenderingContextGpu* context = Context()) context->SetBlend(enabled, source, dest, PostBlend::kAdd);
}

bool PostEffectJob::DrawInto(uint32_t slot, PostEffectDrawPass* pass, const PostEffectBindings& bindings) const {
    return DrawInto(RenderTargetHandle(slot), pass, bindings);
}

bool PostEffectJob::DrawInto(const RenderTargetHandle& target, PostEffectDrawPass* pass,
                             const PostEffectBindings& bindings) const {
    if (pass == nullptr || Table() == nullptr || Table()->Get(target) == nullptr) return false;
    return DrawPass(target, *pass, bindings, true);
}

bool PostEffectJob::DrawIntoTexture(IRenderResource* target, PostEffectDrawPass* pass,
                                    const PostEffectBindings& bindings) const {
    if (target == nullptr) return false;
    return DrawInto(RenderTargetHandle::FromObject(target), pass, bindings);
}

bool PostEffectJob::MakeTexture(uint32_t width, uint32_t height, uint8_t format, IRenderResource** texture,
                                IRenderResource** view) const {
    ImplGpu::RenderingDeviceGpu* device = setup_.device;
    *texture = nullptr;
    *view = nullptr;
    if (device == nullptr || width == 0 || height == 0) return false;
    TextureDesc desc;
    desc.surfaceFormat = format;
    desc.width = width;
    desc.height = height;
    desc.bindFlags = kEngineBindRenderTarget | kEngineBindShaderResource;
    IRenderResource* made = device->CreateRenderTarget(desc);
    if (made == nullptr) return false;
    made->AddRef();
    ViewDesc viewDesc;
    viewDesc.surfaceFormat = format;
    viewDesc.kind = kDimensionTexture2D;
    IRenderResource* madeView = device->CreateTextureView(viewDesc, made);
    if (madeView == nullptr) {
        made->Release();
        return false;
    }
    madeView->AddRef();
    *texture = made;
    *view = madeView;
    return true;
}

void PostEffectJob::ReleaseTexture(IRenderResource*& texture, IRenderResource*& view) {
    if (view != nullptr) view->Release();
    if (texture != nullptr) texture->Release();
    view = nullptr;
    texture = nullptr;
}

IRenderResource* PostEffectJob::ViewOf(uint32_t slot) const {
    return Table() != nullptr ? Table()->GetView(RenderTargetHandle(slot)) : nullptr;
}

TargetSize PostEffectJob::SizeOf(uint32_t slot) const {
    return Table() != nullptr ? Table()->GetSize(RenderTargetHandle(slot)) : TargetSize{};
}

void PostEffectJob::AddTexture(PostEffectBindings& bindings, IRenderResource* texture,
                               const SamplerDescription* sampler) {
    if (bindings.textureCount >= PostEffectBindings::kMaxTextures) return;
    bindings.textures[bindings.textureCount] = texture;
    bindings.samplers[bindings.textureCount] = sampler;
    ++bindings.textureCount;
}

}  // namespace rk::vadrel
