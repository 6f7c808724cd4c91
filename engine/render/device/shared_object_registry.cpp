#include "engine/render/device/shared_object_registry.h"

#include <cstring>
#include <new>

#include "engine/render/base/lock_stripe.h"
#include "engine/render/base/name_symbol.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/device/device_tags.h"
#include "engine/render/device/surface_format_table.h"

namespace rk::vadrel::ImplGpu {

namespace gpu = platform::gpu;

namespace {

constexpr uint32_t kVertexFormats = 0;
constexpr uint32_t kInputLayouts = 1;
constexpr uint32_t kSharedBuffers = 2;
constexpr uint32_t kGuard = 0x12121212u;
constexpr const char* kSemanticNames[] = {"POSITION", "BLENDWEIGHT", "BLENDINDICES", "NORMAL",
                                          "TANGENT",  "BINORMAL",    "COLOR",        "TEXCOORD"};

uint32_t Stripe(uint32_t hash) { return hash & (SharedObjectRegistry::kBucketCount - 1); }

template <class T>
T* FromNode(IntrusiveListNode* node) {
    return static_cast<T*>(node);
}

}  // namespace

// --- Registered objects ---------------------------------------------------------------

VertexFormatGpu::VertexFormatGpu(uint32_t hash, uint32_t count)
    : hash_(hash), record_{count, reinterpret_cast<const VertexElement*>(this + 1)} {}

VertexFormatGpu::~VertexFormatGpu() = default;

void* VertexFormatGpu::QueryInterface(uint64_t tag) {
    if (tag == kTagVertexFormat || tag == kTagDeviceResource) return this;
    if (tag == kTagVertexElements) return &record_;
    return nullptr;
}

// Lookups take their references under the stripe, so once it is held nobody can find the
// object any more: either someone did meanwhile and it stays with their reference, or it
// leaves its bucket now.
void VertexFormatGpu::DestroyThis() {
    if (IsLinked()) {
        StripeLock lock(Stripe(hash_));
        if (DropReferenceIfShared()) return;
        IntrusiveListNode::Unlink(*this);
    }
    IRenderResource::DestroyThis();
}

InputLayoutGpu::InputLayoutGpu(uint32_t hash, VertexFormatGpu* format, IRenderResource* shader)
    : hash_(hash), format_(format), shader_(shader) {
    format_->AddRef();
    if (shader_ != nullptr) shader_->AddRef();
}

InputLayoutGpu::~InputLayoutGpu() {
    gpu::ReleaseObject(native_);
    if (shader_ != nullptr) shader_->Release();
    format_->Release();
}

void* InputLayoutGpu::QueryInterface(uint64_t tag) {
    if (tag == kTagInputLayout || tag == kTagDeviceResource) return this;
    if (tag == kTagInputLayoutRecord) return native_;
    return nullptr;
}

void InputLayoutGpu::DestroyThis() {
    if (IsLinked()) {
        StripeLock lock(Stripe(hash_));
        if (DropReferenceIfShared()) return;
        IntrusiveListNode::Unlink(*this);
    }
    IRenderResource::DestroyThis();
}

SharedBufferGpu::SharedBufferGpu(uint32_t hash, uint8_t* data, uint64_t size)
    : BufferObjectGpu(Kind::kConstant), hash_(hash), data_(data), size_(size) {}

SharedBufferGpu::~SharedBufferGpu() { Free(data_); }

void SharedBufferGpu::DestroyThis() {
    if (IsLinked()) {
        StripeLock lock(Stripe(hash_));
        if (DropReferenceIfShared()) return;
        IntrusiveListNode::Unlink(*this);
    }
    BufferObjectGpu::DestroyThis();
}

// --- The registry ---------------------------------------------------------------------

SharedObjectRegistry::SharedObjectRegistry(gpu::Device* device) : device_(device) {
    if (device_ != nullptr) device_->AddRef();
}

SharedObjectRegistry::~SharedObjectRegistry() {
    // Objects may outlive the registry: each leaves its bucket here, so that its own last
    // release finds it unlinked and touches no neighbour.
    for (Table& table : tables_) {
        for (uint32_t b = 0; b < kBucketCount; ++b) {
            StripeLock lock(b);
            IntrusiveListNode& head = table.buckets[b];
            while (head.next != nullptr) IntrusiveListNode::Unlink(*head.next);
        }
    }
    gpu::ReleaseObject(device_);
}

void SharedObjectRegistry::Link(Table& table, IntrusiveListNode& node, uint32_t hash) {
    IntrusiveListNode::InsertAfter(table.buckets[Stripe(hash)], node);
    table.counters.creations.fetch_add(1, std::memory_order_relaxed);
}

bool SharedObjectRegistry::FindOrCreateVertexFormat(const VertexElement* elements, uint32_t count,
                                                    VertexFormatGpu** out) {
    *out = nullptr;
    const uint64_t bytes = uint64_t{sizeof(VertexElement)} * count;
    if (elements == nullptr && count != 0) return false;
    const uint32_t hash = HashNameString(elements, bytes);
    Table& table = tables_[kVertexFormats];
    StripeLock lock(Stripe(hash));
    table.counters.lookups.fetch_add(1, std::memory_order_relaxed);
    for (IntrusiveListNode* node = table.buckets[Stripe(hash)].next; node != nullptr; node = node->next) {
        auto* format = FromNode<VertexFormatGpu>(node);
        if (format->hash_ == hash && format->record_.count == count &&
            (bytes == 0 || std::memcmp(format->record_.elements, elements, bytes) == 0)) {
            format->AddRef();
            *out = format;
            return true;
        }
    }
    static_assert(sizeof(VertexFormatGpu) % alignof(VertexElement) == 0);
    void* block = Allocate(sizeof(VertexFormatGpu) + bytes + sizeof(kGuard));
    if (block == nullptr) return false;
    auto* format = new (block) VertexFormatGpu(hash, count);
    auto* copy = reinterpret_cast<uint8_t*>(format + 1);
    if (bytes != 0) std::memcpy(copy, elements, bytes);
    std::memcpy(copy + bytes, &kGuard, sizeof(kGuard));
    Link(table, *format, hash);
    format->AddRef();
    *out = format;
    return true;
}

bool SharedObjectRegistry::FindOrCreateInputLayout(VertexFormatGpu* format, IRenderResource* vertexShader,
                                                   InputLayoutGpu** out) {
    *out = nullptr;
    if (format == nullptr) return false;
    const void* key[2] = {format, vertexShader};
    const uint32_t hash = HashNameString(key, sizeof(key));
    Table& table = tables_[kInputLayouts];
    StripeLock lock(Stripe(hash));
    table.counters.lookups.fetch_add(1, std::memory_order_relaxed);
    for (IntrusiveListNode* node = table.buckets[Stripe(hash)].next; node != nullptr; node = node->next) {
        auto* layout = FromNode<InputLayoutGpu>(node);
        if (layout->hash_ == hash && layout->format_ == format && layout->shader_ == vertexShader) {
            layout->AddRef();
            *out = layout;
            return true;
        }
    }
    auto* layout = new InputLayoutGpu(hash, format, vertexShader);
    if (layout == nullptr) return false;
    const VertexFormatGpu::Elements& record = format->GetElements();
    gpu::InputElementDesc descs[64];
    if (device_ != nullptr && record.count <= 64) {
        bool known = true;
        for (uint32_t i = 0; i < record.count; ++i) {
            const VertexElement& e = record.elements[i];
            known = known && e.semantic < 8;
            descs[i].semanticName = known ? kSemanticNames[e.semantic] : nullptr;
            descs[i].semanticIndex = e.semanticIndex;
            descs[i].format = GetSurfaceFormatInfo(e.surfaceFormat).shaderResourceFormat;
            descs[i].inputSlot = e.inputSlot;
            descs[i].alignedByteOffset = e.offset;
            descs[i].perInstance = e.perInstance != 0;
            descs[i].instanceStepRate = e.perInstance != 0 ? e.stepRate : 0;
        }
        if (known && !gpu::IsOk(device_->CreateInputLayout(descs, record.count, &layout->native_))) {
            layout->native_ = nullptr;
        }
    }
    Link(table, *layout, hash);
    layout->AddRef();
    *out = layout;
    return true;
}

bool SharedObjectRegistry::FindOrCreateSharedBuffer(const void* data, uint32_t size, SharedBufferGpu** out) {
    *out = nullptr;
    if (data == nullptr || size == 0 || device_ == nullptr) return false;
    const uint32_t hash = HashNameWords(data, size);
    Table& table = tables_[kSharedBuffers];
    StripeLock lock(Stripe(hash));
    table.counters.lookups.fetch_add(1, std::memory_order_relaxed);
    for (IntrusiveListNode* node = table.buckets[Stripe(hash)].next; node != nullptr; node = node->next) {
        auto* buffer = FromNode<SharedBufferGpu>(node);
        if (buffer->hash_ == hash && buffer->size_ == size && std::memcmp(buffer->data_, data, size) == 0) {
            buffer->AddRef();
            *out = buffer;
            return true;
        }
    }
    auto* copy = static_cast<uint8_t*>(Allocate(size));
    if (copy == nullptr) return false;
    std::memcpy(copy, data, size);
    auto* buffer = new SharedBufferGpu(hash, copy, size);
    if (buffer == nullptr) {
        Free(copy);
        return false;
    }
    gpu::BufferDesc desc;
    desc.byteWidth = size;
    desc.usage = gpu::Usage::kImmutable;
    desc.bindFlags = gpu::kBindConstantBuffer;
    const gpu::SubresourceData initial{copy, size, size};
    gpu::Buffer* native = nullptr;
    if (!gpu::IsOk(device_->CreateBuffer(desc, &initial, &native))) {
        buffer->AddRef();
        buffer->Release();
        return false;
    }
    buffer->SetNative(native, 0);
    native->Release();
    Link(table, *buffer, hash);
    buffer->AddRef();
    *out = buffer;
    return true;
}

}  // namespace rk::vadrel::ImplGpu
