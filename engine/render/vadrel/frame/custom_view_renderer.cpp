#include "engine/render/vadrel/frame/custom_view_renderer.h"

#include <algorithm>

#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/thread_context_slot.h"
#include "engine/render/vadrel/frame/render_manager_base.h"
#include "engine/render/vadrel/frame/render_target_table.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "engine/render/vadrel/scene/sc_renderable.h"

namespace rk::vadrel {
namespace {

constexpr const char* kDefaultViewNames[CustomViewRenderer::kDefaultNames] = {
    "RenderTextureScene0", "RenderTextureScene1", "RenderTextureScene2", "RenderTextureScene3",
    "RenderTextureScene4", "RenderTextureScene5", "RenderTextureScene6", "RenderTextureScene7",
    "RenderTextureScene8", "RenderTextureScene9"};
constexpr uint32_t kBindColor = kEngineBindShaderResource | kEngineBindRenderTarget;
constexpr uint32_t kBindDepth = kEngineBindShaderResource | kEngineBindDepthStencil;
constexpr uint8_t kFormatDepth24Stencil8 = 5;
constexpr uint8_t kFormatDepth24Read = 6;
constexpr int32_t kFourSamples = 2;
constexpr uint32_t kClearDepthOnly = 1;
constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

void Hold(IRenderResource*& slot, IRenderResource* object) {
    if (object != nullptr) object->AddRef();
    if (slot != nullptr) slot->Release();
    slot = object;
}

IRenderResource* MakeTarget(ImplGpu::RenderingDeviceGpu* device, TextureDesc desc, bool depth) {
    return depth ? static_cast<IRenderResource*>(device->CreateDepthStencil(desc))
                 : static_cast<IRenderResource*>(device->CreateRenderTarget(desc));
}

IRenderResource* MakeView(ImplGpu::RenderingDeviceGpu* device, IRenderResource* target, uint8_t format,
                          uint32_t mips, uint32_t srgb) {
    if (target == nullptr) return nullptr;
    ViewDesc view;
    view.surfaceFormat = format;
    view.kind = kDimensionTexture2D;
    view.mipCount = mips;
    view.srgb = srgb;
    return device->CreateTextureView(view, target);
}

}  // namespace

CustomViewCamera::CustomViewCamera() {
    std::copy(kIdentity, kIdentity + 16, viewMatrix);
    std::copy(kIdentity, kIdentity + 16, projectionMatrix);
}

void CustomViewCamera::GetNearFar(float* nearPlane, float* farPlane) const {
    const float p22 = projectionMatrix[10];
    const float p32 = projectionMatrix[14];
    *nearPlane = p22 == 0.0f ? 0.0f : p32 / p22;
    *farPlane = p22 == -1.0f ? 0.0f : p32 / (p22 + 1.0f);
}

const char* CustomViewRenderer::PickViewName(const CustomViewRendererDesc& desc, RenderManagerBase* manager) {
    if (desc.viewName != nullptr) return desc.viewName;
    for (const char* name : kDefaultViewNames) {
        if (manager == nullptr || manager->FindScene(name) == nullptr) return name;
    }
    return kDefaultViewNames[0];
}

CustomViewRenderer::CustomViewRenderer(const CustomViewRendererDesc& desc, RenderManagerBase* manager)
    : ViewRenderer(PickViewName(desc, manager), manager),
      width_(desc.width),
      height_(desc.height),
      colorTargetCount_(std::min(desc.colorTargetCount, kMaxColorTargets)),
      flags_(desc.flags) {
    camera_ = new CustomViewCamera();
    if (camera_ != nullptr) camera_->AddRef();
    const char* sceneName = desc.sceneName != nullptr ? desc.sceneName : GetName()->GetText();
    if (manager != nullptr && manager->FindScene(sceneName) == nullptr) {
        RefPtr<DefaultRenderScene> scene(new DefaultRenderScene(sceneName, manager));
        ownsScene_ = scene && manager->AddScene(scene.Get());
    }
    SetScene(sceneName);
    Setup();
    if (manager != nullptr) CreateTargets(desc, manager->GetRenderingDevice());
    SetRenderingPipeline(desc.pipeline);
    SetSizes({width_, height_}, {width_, height_});
}

CustomViewRenderer::~CustomViewRenderer() {
    if (ownsScene_ && GetManager() != nullptr && GetSceneName() != nullptr) {
        GetManager()->RemoveScene(GetSceneName()->GetText());
    }
    if (camera_ != nullptr) camera_->Release();
    Hold(extraView_, nullptr);
    Hold(extraTarget_, nullptr);
    Hold(depthView_, nullptr);
    Hold(depthTarget_, nullptr);
    for (uint32_t i = kMaxColorTargets; i-- > 0;) Hold(colorViews_[i], nullptr);
    for (uint32_t i = kMaxColorTargets; i-- > 0;) Hold(colorTargets_[i], nullptr);
    for (uint32_t i = kMaxColorTargets; i-- > 0;) Hold(multisampledViews_[i], nullptr);
    for (uint32_t i = kMaxColorTargets; i-- > 0;) Hold(multisampledTargets_[i], nullptr);
}

bool CustomViewRenderer::CreateTargets(const CustomViewRendererDesc& desc, ImplGpu::RenderingDeviceGpu* device) {
    if (device == nullptr || (colorTargetCount_ != 0 && desc.formats == nullptr)) return false;
    const bool multisample = HasFlags(CustomViewRendererDesc::kMultisample);
    const uint32_t srgb = (flags_ & CustomViewRendererDesc::kSrgb) != 0;
    const uint32_t colorSrgb = HasFlags(CustomViewRendererDesc::kExtraTarget) ? srgb ^ 1u : srgb;
    bool complete = true;
    for (uint32_t i = 0; i < colorTargetCount_; ++i) {
        TextureDesc color;
        color.surfaceFormat = desc.formats[i].surfaceFormat;
        color.width = width_;
        color.height = height_;
        color.mipLevels = desc.formats[i].mipLevels;
        color.bindFlags = kBindColor;
        color.srgb = colorSrgb;
        Hold(colorTargets_[i], MakeTarget(device, color, false));
        Hold(colorViews_[i], MakeView(device, colorTargets_[i], color.surfaceFormat, color.mipLevels, colorSrgb));
        complete = complete && colorViews_[i] != nullptr;
        if (multisample) {
            color.multisampleLevel = kFourSamples;
            Hold(multisampledTargets_[i], MakeTarget(device, color, false));
            complete = complete && multisampledTargets_[i] != nullptr;
        }
    }
    TextureDesc depth;
    depth.surfaceFormat = kFormatDepth24Stencil8;
    depth.width = width_;
    depth.height = height_;
    depth.bindFlags = kBindDepth;
    depth.multisampleLevel = multisample ? kFourSamples : 0;
    Hold(depthTarget_, MakeTarget(device, depth, true));
    Hold(depthView_, MakeView(device, depthTarget_, kFormatDepth24Read, 1, 0));
    complete = complete && depthTarget_ != nullptr;
    if (HasFlags(CustomViewRendererDesc::kExtraTarget) && colorTargetCount_ != 0) {
        TextureDesc extra;
        extra.surfaceFormat = desc.formats[0].surfaceFormat;
        extra.width = width_;
        extra.height = height_;
        extra.mipLevels = desc.formats[0].mipLevels;
        extra.bindFlags = kBindColor;
        extra.srgb = srgb;
        Hold(extraTarget_, MakeTarget(device, extra, false));
        Hold(extraView_, MakeView(device, extraTarget_, extra.surfaceFormat, extra.mipLevels, srgb));
        complete = complete && extraView_ != nullptr;
    }
    return complete;
}

IRenderResource* CustomViewRenderer::GetColorTarget(uint32_t i) const {
    if (i >= kMaxColorTargets) return nullptr;
    return HasFlags(CustomViewRendererDesc::kMultisample) ? multisampledTargets_[i] : colorTargets_[i];
}

IRenderResource* CustomViewRenderer::GetColorView(uint32_t i) const {
    return i < kMaxColorTargets ? colorViews_[i] : nullptr;
}

void CustomViewRenderer::ResolveMultisample(ImplGpu::RenderingContextGpu* context) {
    if (context == nullptr || !HasFlags(CustomViewRendererDesc::kMultisample)) return;
    for (uint32_t i = 0; i < colorTargetCount_; ++i) {
        if (multisampledTargets_[i] != nullptr && colorTargets_[i] != nullptr) {
            (void)context->CopyTargetTop(multisampledTargets_[i], colorTargets_[i]);
        }
    }
}

void CustomViewRenderer::SetCamera(const float view[16], const float projection[16]) {
    if (camera_ == nullptr) return;
    float* v = camera_->viewMatrix;
    std::copy(view, view + 16, v);
    v[3] = v[7] = v[11] = 0.0f;
    v[15] = 1.0f;
    // Row vectors: p' = p * V, so the origin's preimage is -t * inverse(R).
    const float a = v[0], b = v[1], c = v[2], d = v[4], e = v[5], f = v[6], g = v[8], h = v[9], k = v[10];
    const float det = a * (e * k - f * h) - b * (d * k - f * g) + c * (d * h - e * g);
    float position[3] = {0.0f, 0.0f, 0.0f};
    if (det != 0.0f) {
        const float inv[9] = {(e * k - f * h) / det, (c * h - b * k) / det, (b * f - c * e) / det,
                              (f * g - d * k) / det, (a * k - c * g) / det, (c * d - a * f) / det,
                              (d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det};
        const float t[3] = {-v[12], -v[13], -v[14]};
        for (uint32_t col = 0; col < 3; ++col) {
            position[col] = t[0] * inv[col] + t[1] * inv[3 + col] + t[2] * inv[6 + col];
        }
    }
    camera_->position[0] = position[0];
    camera_->position[1] = position[1];
    camera_->position[2] = position[2];
    camera_->position[3] = 1.0f;
    std::copy(projection, projection + 16, camera_->projectionMatrix);
}

void CustomViewRenderer::SetViewSize(uint32_t width, uint32_t height) { SetSizes({width, height}, {width, height}); }

RefCountObject* CustomViewRenderer::GetFirstRenderable(int32_t group) const {
    RenderScene* scene = GetScene();
    auto* renderables = scene != nullptr ? scene->Find<SCRenderable>() : nullptr;
    if (renderables == nullptr || group < 0) return nullptr;
    const auto& entries = renderables->GetGroup(static_cast<uint32_t>(group));
    return entries.empty() ? nullptr : entries.front();
}

void CustomViewRenderer::BeginRender() {
    ++renderCount_;
    if (renderCount_ == kNoLimit) renderCount_ = 1;  // never equal to the default limit
    lastFrame_ = GetManager() != nullptr ? GetManager()->GetFrameCount() : 0;
    ImplGpu::RenderingContextGpu* context = GetCurrentThreadContext();
    if (context == nullptr) return;
    for (uint32_t i = 0; i < colorTargetCount_; ++i) context->ClearRenderTarget(GetColorTarget(i), clearColor_);
    context->ClearDepthStencil(depthTarget_, kClearDepthOnly, IsReverseDepth() ? 0.0f : 1.0f, 0);
}

void CustomViewRenderer::EndRender() {
    if (endCallback_ != nullptr) endCallback_(this, endArgument_);
}

}  // namespace rk::vadrel
