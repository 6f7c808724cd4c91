#include "engine/render/vadrel/scene/sc_post_effect_resource.h"

#include <algorithm>

#include "engine/render/device/rendering_device_gpu.h"

namespace rk::vadrel {
namespace {

void Hold(IRenderResource* object) {
    if (object != nullptr) object->AddRef();
}

void Drop(IRenderResource* object) {
    if (object != nullptr) object->Release();
}

}  // namespace

SCPostEffectResource::~SCPostEffectResource() {
    for (ViewEntry& entry : views_) {
        Drop(entry.view);
        Drop(entry.texture);
    }
    Drop(shared_);
    if (device_ != nullptr) device_->Release();
}

void SCPostEffectResource::Initialize(const SceneComponentContext& context) {
    Hold(context.device);
    if (device_ != nullptr) device_->Release();
    device_ = context.device;
    views_.reserve(kInlineViews);
}

void SCPostEffectResource::OnViewAttached(const char* viewName) {
    ViewEntry entry;
    entry.name = viewName != nullptr ? viewName : "";
    if (device_ != nullptr) {
        TextureDesc desc;
        desc.dimension = kDimensionTexture2D;
        desc.surfaceFormat = kViewTextureFormat;
        desc.width = 1;
        desc.height = 1;
        desc.bindFlags = kEngineBindShaderResource | kEngineBindRenderTarget;
        entry.texture = device_->CreateRenderTarget(desc);
        Hold(entry.texture);
        ViewDesc view;
        view.surfaceFormat = kViewTextureFormat;
        view.kind = kDimensionTexture2D;
        entry.view = entry.texture != nullptr ? device_->CreateTextureView(view, entry.texture) : nullptr;
        Hold(entry.view);
    }
    views_.push_back(std::move(entry));
}

void SCPostEffectResource::OnViewDetached(const char* viewName) {
    const std::string name = viewName != nullptr ? viewName : "";
    auto found = std::find_if(views_.begin(), views_.end(), [&](const ViewEntry& e) { return e.name == name; });
    if (found == views_.end()) return;
    Drop(found->view);
    Drop(found->texture);
    *found = std::move(views_.back());
    views_.pop_back();
}

const SCPostEffectResource::ViewEntry* SCPostEffectResource::FindView(const char* viewName) const {
    if (viewName == nullptr) return nullptr;
    for (const ViewEntry& entry : views_) {
        if (entry.name == viewName) return &entry;
    }
    return nullptr;
}

IRenderResource* SCPostEffectResource::GetViewTexture(const char* viewName) const {
    const ViewEntry* entry = FindView(viewName);
    return entry != nullptr ? entry->texture : nullptr;
}

IRenderResource* SCPostEffectResource::GetViewTextureView(const char* viewName) const {
    const ViewEntry* entry = FindView(viewName);
    return entry != nullptr ? entry->view : nullptr;
}

void SCPostEffectResource::SetSharedTexture(IRenderResource* texture) {
    Hold(texture);
    Drop(shared_);
    shared_ = texture;
}

}  // namespace rk::vadrel
