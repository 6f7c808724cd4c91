#include "engine/render/vadrel/frame/blit_helper.h"

#include "engine/render/base/sampler_description.h"
#include "engine/render/device/device_resources.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/vadrel/frame/post_effect_draw_pass.h"

namespace rk::vadrel {
namespace {

constexpr SamplerDescription kLinearClamp{1, 1, 1, 2, 2, 2, 0, 0.0f};
constexpr float kHalfTexel = 0.5f;

const TextureInfo* InfoOf(const IRenderResource* object) {
    const auto* view = dynamic_cast<const ImplGpu::ViewObjectGpu*>(object);
    return view != nullptr ? &view->Info() : nullptr;
}

}  // namespace

BlitHelper::~BlitHelper() {
    if (pass_ != nullptr) pass_->Release();
}

bool BlitHelper::Initialize(ImplGpu::RenderingDeviceGpu* device, ImplGpu::ShaderObjectGpu* vertexShader,
                            ImplGpu::ShaderObjectGpu* pixelShader) {
    if (pass_ == nullptr) {
        pass_ = new PostEffectDrawPass();
        if (pass_ == nullptr) return false;
        pass_->AddRef();
    }
    return pass_->Setup(device, vertexShader, pixelShader);
}

void BlitHelper::InsetSourceRect(const TexelRect& rect, uint32_t width, uint32_t height, float out[4]) {
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    out[0] = static_cast<float>(rect.left) / w;
    out[1] = static_cast<float>(rect.top) / h;
    out[2] = (static_cast<float>(rect.right - rect.left) - kHalfTexel) / w;
    out[3] = (static_cast<float>(rect.bottom - rect.top) - kHalfTexel) / h;
}

bool BlitHelper::BlitInset(ImplGpu::RenderingContextGpu* context, IRenderResource* source,
                           IRenderResource* destination, const TexelRect& sourceRect,
                           const TexelRect& destinationRect) {
    const TextureInfo* info = InfoOf(source);
    if (info == nullptr || info->width == 0 || info->height == 0) return false;
    float rect[4];
    InsetSourceRect(sourceRect, info->width, info->height, rect);
    return Draw(context, source, destination, rect, destinationRect);
}

bool BlitHelper::Blit(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
                      const TexelRect& sourceRect, const TexelRect& destinationRect) {
    const TextureInfo* info = InfoOf(source);
    if (info == nullptr || info->width == 0 || info->height == 0) return false;
    const auto w = static_cast<float>(info->width);
    const auto h = static_cast<float>(info->height);
    const float rect[4] = {static_cast<float>(sourceRect.left) / w, static_cast<float>(sourceRect.top) / h,
                           static_cast<float>(sourceRect.right - sourceRect.left) / w,
                           static_cast<float>(sourceRect.bottom - sourceRect.top) / h};
    return Draw(context, source, destination, rect, destinationRect);
}

bool BlitHelper::CopyColor(ImplGpu::RenderingContextGpu* context, IRenderResource* source,
                           IRenderResource* destination, uint32_t width, uint32_t height) {
    const float whole[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    return Draw(context, source, destination, whole, {0, 0, width, height});
}

bool BlitHelper::Draw(ImplGpu::RenderingContextGpu* context, IRenderResource* source, IRenderResource* destination,
                      const float sourceRect[4], const TexelRect& destinationRect) {
    if (context == nullptr || pass_ == nullptr || destination == nullptr ||
        destinationRect.right <= destinationRect.left || destinationRect.bottom <= destinationRect.top) {
        return false;
    }
    RenderTargetSetDesc targets;
    targets.Set(destination, nullptr);
    targets.colorTargetCount = 1;
    context->SetRenderTargets(targets);
    Viewport viewport(destinationRect.right - destinationRect.left, destinationRect.bottom - destinationRect.top);
    viewport.x = destinationRect.left;
    viewport.y = destinationRect.top;
    context->SetViewports(&viewport, 1);
    PostEffectBindings bindings;
    bindings.constants = sourceRect;
    bindings.constantBytes = 4 * sizeof(float);
    bindings.textures[0] = source;
    bindings.samplers[0] = &kLinearClamp;
    bindings.textureCount = 1;
    return pass_->Draw(context, bindings, false);
}

}  // namespace rk::vadrel
