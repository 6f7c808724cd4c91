#include "engine/render/device/device_resources.h"

#include "engine/render/base/render_allocator.h"
#include "engine/render/device/device_tags.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

ViewObjectGpu::~ViewObjectGpu() { SetNative(nullptr, nullptr); }

void ViewObjectGpu::SetNative(gpu::Resource* resource, gpu::View* view) {
    gpu::AssignObject(pair_.resource, resource);
    gpu::AssignObject(pair_.view, view);
}

void* ViewObjectGpu::QueryInterface(uint64_t tag) {
    if (tag == tags_.self || tag == kTagDeviceResource) return this;
    if (tag == tags_.pair || tag == kTagNativeResource) return &pair_;
    if (tag == tags_.view) return pair_.view;
    if (tag == kTagDebugName) return name_.text;
    return nullptr;
}

TextureViewGpu::TextureViewGpu() : ViewObjectGpu({kTagTexture, kTagNativeTexture, kTagTextureView}) {}

gpu::ShaderResourceView* TextureViewGpu::GetBindableView() const {
    return static_cast<gpu::ShaderResourceView*>(pair_.view);
}

bool TextureViewGpu::CopyFrom(IRenderResource* other) {
    if (other == nullptr) {
        SetNative(nullptr, nullptr);
        return true;
    }
    auto* pair = static_cast<NativeViewPair*>(other->QueryInterface(kTagNativeTexture));
    if (pair == nullptr) return false;
    SetNative(pair->resource, pair->view);
    return true;
}

RenderTargetGpu::RenderTargetGpu()
    : ViewObjectGpu({kTagRenderTarget, kTagNativeRenderTarget, kTagRenderTargetView}) {}

gpu::RenderTargetView* RenderTargetGpu::GetTargetView() const {
    return static_cast<gpu::RenderTargetView*>(pair_.view);
}

DepthStencilGpu::DepthStencilGpu() : ViewObjectGpu({kTagDepthTarget, kTagNativeDepthTarget, kTagDepthTargetView}) {}

gpu::DepthStencilView* DepthStencilGpu::GetTargetView() const {
    return static_cast<gpu::DepthStencilView*>(pair_.view);
}

UnorderedAccessGpu::UnorderedAccessGpu()
    : ViewObjectGpu({kTagUnorderedAccess, kTagNativeUnorderedAccess, kTagUnorderedAccessView}) {}

gpu::UnorderedAccessView* UnorderedAccessGpu::GetAccessView() const {
    return static_cast<gpu::UnorderedAccessView*>(pair_.view);
}

BufferObjectGpu::~BufferObjectGpu() {
    gpu::ReleaseObject(native_.buffer);
    SetCpuCopy(nullptr);
}

void* BufferObjectGpu::QueryInterface(uint64_t tag) {
    switch (kind_) {
    case Kind::kVertex:
        if (tag == kTagCommonBuffer) return this;
        if (tag == kTagNativeVertexBuffer) return &native_;
        break;
    case Kind::kIndex:
        if (tag == kTagCommonBuffer) return this;
        if (tag == kTagNativeIndexBuffer) return &native_;
        break;
    case Kind::kConstant:
        if (tag == kTagConstantBuffer) return this;
        if (tag == kTagNativeConstantBuffer) return &native_;
        break;
    }
    if (tag == kTagDeviceResource) return this;
    if (tag == kTagNativeBuffer) return &native_;
    if (tag == kTagDebugName) return name_.text;
    return nullptr;
}

void BufferObjectGpu::SetNative(gpu::Buffer* buffer, uint32_t format) {
    gpu::AssignObject(native_.buffer, buffer);
    native_.format = format;
}

void BufferObjectGpu::SetCpuCopy(BlobObject* copy) {
    if (copy != nullptr) copy->AddRef();
    if (cpuCopy_ != nullptr) cpuCopy_->Release();
    cpuCopy_ = copy;
}

QueryArrayGpu::QueryArrayGpu(uint32_t count, uint32_t kind)
    : count_(count),
      kind_(kind),
      queries_(static_cast<gpu::Query**>(Allocate(sizeof(gpu::Query*) * (count == 0 ? 1 : count)))) {
    for (uint32_t i = 0; queries_ != nullptr && i < count_; ++i) queries_[i] = nullptr;
    if (queries_ == nullptr) count_ = 0;
}

QueryArrayGpu::~QueryArrayGpu() {
    for (uint32_t i = 0; i < count_; ++i) gpu::ReleaseObject(queries_[i]);
    Free(queries_);
}

void QueryArrayGpu::SetQuery(uint32_t index, gpu::Query* query) {
    if (index < count_) gpu::AssignObject(queries_[index], query);
}

bool QueryArrayGpu::GetQueries(uint32_t first, uint32_t count, Entry* out) const {
    if (static_cast<uint64_t>(first) + count > count_) return false;
    for (uint32_t i = 0; i < count; ++i) out[i].query = queries_[first + i];
    return true;
}

}  // namespace rk::vadrel::ImplGpu
