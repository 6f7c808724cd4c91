#include "engine/render/vadrel/frame/render_buffer_set.h"

#include <algorithm>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/renderer_type_id.h"
#include "engine/render/device/rendering_context_gpu.h"
#include "engine/render/resource/thread_context_slot.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kSuspendModeHalfFloat = 5;

}  // namespace

uint8_t FloatFormatForSuspendMode(uint32_t mode) {
    if (mode == 0) return 0;
    return mode == kSuspendModeHalfFloat ? kFormatRgba16Float : kFormatRgba32Float;
}

RenderResourceRegistry::RenderResourceRegistry()
    : typeIds_{RendererTypeId("RenderTarget"), RendererTypeId("DepthStencil"), RendererTypeId("Texture"),
               RendererTypeId("VertexShader"), RendererTypeId("PixelShader")} {}

RenderResourceRegistry::~RenderResourceRegistry() {
    for (const Entry& entry : entries_) {
        entry.object->Release();
        entry.name->Release();
    }
}

bool RenderResourceRegistry::Register(uint32_t typeId, NameSymbolEntry* name, RefCountObject* object) {
    if (name == nullptr || std::find(typeIds_.begin(), typeIds_.end(), typeId) == typeIds_.end()) return false;
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const Entry& e) { return e.typeId == typeId && e.name == name; });
    if (found != entries_.end()) {
        if (object != nullptr) object->AddRef();
        found->object->Release();
        if (object != nullptr) {
            found->object = object;
        } else {
            found->name->Release();
            entries_.erase(found);
        }
        return true;
    }
    if (object == nullptr) return true;
    object->AddRef();
    name->AddRef();
    entries_.push_back({typeId, name, object});
    return true;
}

RefCountObject* RenderResourceRegistry::Find(uint32_t typeId, const NameSymbolEntry* name) const {
    for (const Entry& entry : entries_) {
        if (entry.typeId == typeId && entry.name == name) return entry.object;
    }
    return nullptr;
}

RenderBufferSet::RenderBufferSet(uint32_t outputWidth, uint32_t outputHeight, uint32_t renderWidth,
                                 uint32_t renderHeight)
    : table_(outputWidth, outputHeight, renderWidth, renderHeight, &stack_) {
    registry_.Reset(new RenderResourceRegistry());
}

RenderBufferSet::~RenderBufferSet() {
    // A listener can outlive the set: it must not point at it afterwards.
    for (RenderFrameListener* listener : listeners_) {
        listener->registeredSet_ = nullptr;
        listener->Release();
    }
}

bool RenderBufferSet::AddFrameListener(RenderFrameListener* listener) {
    if (listener == nullptr || listener->registeredSet_ != nullptr) return false;
    listener->AddRef();
    listener->registeredSet_ = this;
    listeners_.push_back(listener);
    return true;
}

void RenderBufferSet::RemoveFrameListener(RenderFrameListener* listener) {
    const auto found = std::find(listeners_.begin(), listeners_.end(), listener);
    if (found == listeners_.end()) return;
    listeners_.erase(found);
    listener->registeredSet_ = nullptr;
    listener->Release();
}

RenderPassQuery RenderBufferSet::QueryPass(uint32_t pass) const {
    RenderPassQuery query;
    for (RenderFrameListener* listener : listeners_) listener->OnPassQuery(query, pass);
    return query;
}

ImplGpu::RenderingContextGpu* RenderBufferSet::GetContext() const {
    return context_ != nullptr ? context_ : GetCurrentThreadContext();
}

bool RenderBufferSet::Setup(ImplGpu::RenderingDeviceGpu* device, uint32_t outputWidth, uint32_t outputHeight,
                            uint32_t renderWidth, uint32_t renderHeight) {
    table_.SetFloatFormatOverride(FloatFormatForSuspendMode(stack_.GetSuspendMode()));
    return table_.Setup(device, context_, outputWidth, outputHeight, renderWidth, renderHeight);
}

bool RenderBufferSet::CopyTarget(uint32_t source, uint32_t destination, uint32_t x, uint32_t y) {
    ImplGpu::RenderingContextGpu* context = GetContext();
    IRenderResource* from = table_.Get(RenderTargetHandle(source));
    IRenderResource* to = table_.Get(RenderTargetHandle(destination));
    if (context == nullptr || from == nullptr || to == nullptr) return false;
    const uint32_t position[3] = {x, y, 0};
    return context->CopySubresourceRegion(to, 0, position, from, 0, nullptr);
}

}  // namespace rk::vadrel
