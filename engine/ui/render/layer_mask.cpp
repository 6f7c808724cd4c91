#include "engine/ui/render/layer_mask.h"

#include "platform/gpu/gpu_device.h"

namespace Orvanite {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kInvertedMaskMode = 2;

}  // namespace

LayerMask::LayerMask(gpu::Device* device, uint32_t slotCount, uint32_t width, uint32_t height)
    : device_(device), entries_(slotCount) {
    Recreate(width, height);
}

LayerMask::~LayerMask() {
    for (Entry& entry : entries_) {
        ReleaseEntry(entry);
    }
}

void LayerMask::ReleaseEntry(Entry& entry) {
    if (entry.view != nullptr) entry.view->Release();
    if (entry.target != nullptr) entry.target->Release();
    if (entry.texture != nullptr) entry.texture->Release();
    entry = {};
}

void LayerMask::Recreate(uint32_t width, uint32_t height) {
    width_ = width;
    height_ = height;
    for (Entry& entry : entries_) {
        ReleaseEntry(entry);
        if (device_ == nullptr || width == 0 || height == 0) {
            continue;
        }
        gpu::TextureDesc desc;
        desc.width = width;
        desc.height = height;
        desc.format = gpu::kFormatR8Unorm;
        desc.bindFlags = gpu::kBindShaderResource | gpu::kBindRenderTarget;
        if (!gpu::IsOk(device_->CreateTexture(desc, nullptr, &entry.texture)) ||
            !gpu::IsOk(device_->CreateRenderTargetView(entry.texture, nullptr, &entry.target)) ||
            !gpu::IsOk(device_->CreateShaderResourceView(entry.texture, nullptr, &entry.view))) {
            ReleaseEntry(entry);
        }
    }
}

bool LayerMask::BindTarget(gpu::DeviceContext* context, uint32_t slot, uint32_t mode, bool clear) const {
    const Entry* entry = GetEntry(slot);
    if (context == nullptr || entry == nullptr || entry->target == nullptr) {
        return false;
    }
    if (clear) {
        const float value = mode == kInvertedMaskMode ? 1.0f : 0.0f;
        const float colour[4] = {value, 0.0f, 0.0f, 0.0f};
        context->ClearRenderTargetView(entry->target, colour);
    }
    gpu::RenderTargetView* targets[1] = {entry->target};
    context->SetRenderTargets(1, targets, nullptr);
    return true;
}

}  // namespace Orvanite
