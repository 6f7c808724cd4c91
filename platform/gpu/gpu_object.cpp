#include "platform/gpu/gpu_object.h"

#include <algorithm>
#include <atomic>

namespace platform::gpu {
namespace {

std::atomic<uint64_t> g_destroyedGpuObjects[kObjectKindCount] = {};

}  // namespace

uint64_t GetDestroyedObjectCount(ObjectKind kind) {
    const auto index = static_cast<uint32_t>(kind);
    return index < kObjectKindCount ? g_destroyedGpuObjects[index].load(std::memory_order_relaxed) : 0;
}

uint32_t Object::Release() {
    const uint32_t left = refCount_.fetch_sub(1, std::memory_order_acq_rel) - 1;
    if (left == 0) {
        g_destroyedGpuObjects[static_cast<uint32_t>(kind_)].fetch_add(1, std::memory_order_relaxed);
        OnLastRelease();
    }
    return left;
}

Object::Object(ObjectKind kind, ObjectOwner* owner) : kind_(kind), owner_(owner) {
    if (owner_ != nullptr && kind_ != ObjectKind::kDeviceContext) owner_->OnObjectCreated();
}

Object::~Object() {
    if (owner_ != nullptr) {
        owner_->OnObjectDestroyed(*this);
    }
}

uint32_t Texture::GetSubresourceCount() const {
    const uint32_t slices = desc_.dimension == ResourceDimension::kTexture3D ? 1 : desc_.arraySize;
    return desc_.mipLevels * slices;
}

uint32_t Texture::MipWidth(uint32_t mip) const { return std::max(desc_.width >> mip, 1u); }
uint32_t Texture::MipHeight(uint32_t mip) const { return std::max(desc_.height >> mip, 1u); }
uint32_t Texture::MipDepth(uint32_t mip) const { return std::max(desc_.depth >> mip, 1u); }

View::View(ObjectKind kind, ObjectOwner* owner, Resource* resource, const ViewDesc& desc)
    : Object(kind, owner), resource_(resource), desc_(desc) {
    if (resource_ != nullptr) resource_->AddRef();
}

View::~View() {
    if (resource_ != nullptr) resource_->Release();
}

InputLayout::InputLayout(ObjectOwner* owner, const InputElementDesc* elements, uint32_t count)
    : Object(ObjectKind::kInputLayout, owner), elements_(elements, elements + count) {
    semanticNames_.reserve(count);
    for (InputElementDesc& element : elements_) {
        semanticNames_.emplace_back(element.semanticName != nullptr ? element.semanticName : "");
    }
    for (uint32_t i = 0; i < count; ++i) {
        elements_[i].semanticName = semanticNames_[i].c_str();
    }
}

}  // namespace platform::gpu
