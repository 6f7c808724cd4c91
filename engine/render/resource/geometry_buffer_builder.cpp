#include "engine/render/resource/geometry_buffer_builder.h"

#include <cstring>
#include <limits>
#include <new>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/device/device_types.h"
#include "engine/render/device/rendering_device_gpu.h"
#include "engine/render/resource/mesh_resource.h"

namespace rk::vadrel {

namespace {

constexpr uint64_t kGeometryDataAlignment = 16;

// align(c, a) for a power of two a; false when the sum no longer fits 64 bits.
bool GeometryAlignedEnd(uint64_t cursor, uint64_t size, uint64_t alignment, uint64_t& start, uint64_t& end) {
    const uint64_t mask = alignment == 0 ? 0 : alignment - 1;
    if (cursor > std::numeric_limits<uint64_t>::max() - mask) return false;
    start = (cursor + mask) & ~mask;
    if (size > std::numeric_limits<uint64_t>::max() - start) return false;
    end = start + size;
    return true;
}

void GeometryReleaseHeld(IRenderResource*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

}  // namespace

GeometryBuffer::GeometryBuffer(uint64_t dataSize)
    : dataSize_(dataSize), data_(reinterpret_cast<uint8_t*>(this) + sizeof(GeometryBuffer)) {}

GeometryBuffer::~GeometryBuffer() {
    for (GeometryDrawItem* item : items_) {
        GeometryReleaseHeld(item->indexBuffer);
        GeometryReleaseHeld(item->secondBuffer);
        for (GeometryDrawItem::VertexSlot& slot : item->vertexSlots) GeometryReleaseHeld(slot.buffer);
    }
    GeometryReleaseHeld(indexBuffer_);
    GeometryReleaseHeld(vertexBuffer_);
}

void GeometryBuffer::Replace(IRenderResource*& held, IRenderResource* next) {
    if (next != nullptr) next->AddRef();
    IRenderResource* old = held;
    held = next;
    if (old != nullptr) old->Release();
}

GeometryBufferBuilder::~GeometryBufferBuilder() { ReleaseHeld(); }

void GeometryBufferBuilder::ReleaseHeld() {
    for (BlobObject*& blob : blobs_) {
        if (blob != nullptr) blob->Release();
        blob = nullptr;
    }
    if (geometry_ != nullptr) geometry_->Release();
    geometry_ = nullptr;
}

void GeometryBufferBuilder::Reset() {
    ReleaseHeld();
    phase_ = kMeasuring;
    dynamic_ = false;
    overflowed_ = false;
    for (uint32_t s = 0; s < kStreamCount; ++s) {
        sizes_[s] = 0;
        data_[s] = nullptr;
        cursors_[s] = 0;
    }
}

void GeometryBufferBuilder::Reserve(uint32_t stream, uint64_t size, uint64_t alignment) {
    if (stream >= kStreamCount || phase_ != kMeasuring) return;
    uint64_t start = 0;
    uint64_t end = 0;
    if (!GeometryAlignedEnd(cursors_[stream], size, alignment, start, end)) {
        overflowed_ = true;
        return;
    }
    cursors_[stream] = end;
}

bool GeometryBufferBuilder::Allocate() {
    if (phase_ != kMeasuring || overflowed_) return false;
    const uint64_t dataSize = cursors_[kModelData];
    if (dataSize > std::numeric_limits<uint64_t>::max() - sizeof(GeometryBuffer)) return false;
    void* block = AllocateAligned(sizeof(GeometryBuffer) + dataSize, kGeometryDataAlignment);
    if (block == nullptr) return false;
    auto* geometry = new (block) GeometryBuffer(dataSize);
    geometry->AddRef();
    if (geometry_ != nullptr) geometry_->Release();
    geometry_ = geometry;
    data_[kModelData] = geometry->GetData();
    sizes_[kModelData] = dataSize;
    cursors_[kModelData] = 0;
    std::memset(geometry->GetData(), 0, dataSize);

    for (uint32_t s = kVertices; s < kStreamCount; ++s) {
        if (cursors_[s] == 0) continue;
        BlobObject* blob = BlobObject::Create(cursors_[s]);
        if (blob == nullptr) return false;
        blob->AddRef();
        if (blobs_[s] != nullptr) blobs_[s]->Release();
        blobs_[s] = blob;
        data_[s] = static_cast<uint8_t*>(blob->Data());
    }
    for (uint32_t s = kVertices; s < kStreamCount; ++s) {
        sizes_[s] = cursors_[s];
        cursors_[s] = 0;
    }
    phase_ = kFilling;
    return true;
}

void* GeometryBufferBuilder::AllocateFrom(uint32_t stream, uint64_t size, uint64_t alignment) {
    if (stream >= kStreamCount || phase_ != kFilling) return nullptr;
    uint64_t start = 0;
    uint64_t end = 0;
    // A filling pass that asks for more than was measured gets nothing rather than
    // memory past its stream.
    if (!GeometryAlignedEnd(cursors_[stream], size, alignment, start, end) || end > sizes_[stream]) return nullptr;
    cursors_[stream] = end;
    return data_[stream] + start;
}

uint64_t GeometryBufferBuilder::OffsetOf(uint32_t stream, const void* pointer) const {
    if (stream >= kStreamCount || data_[stream] == nullptr) return 0;
    return static_cast<uint64_t>(static_cast<const uint8_t*>(pointer) - data_[stream]);
}

bool GeometryBufferBuilder::CreateGpuBuffers(ImplGpu::RenderingDeviceGpu* device) {
    if (phase_ != kFilling || geometry_ == nullptr) return false;
    const int32_t usage = dynamic_ ? kEngineUsageDynamicWithCopy : kEngineUsageImmutable;
    for (uint32_t s = kVertices; s < kStreamCount; ++s) {
        if (device == nullptr || blobs_[s] == nullptr || sizes_[s] == 0) continue;
        BufferDesc desc;
        // The device's buffer sizes are 32-bit; a larger stream gets no buffer.
        if (sizes_[s] > std::numeric_limits<uint32_t>::max()) continue;
        desc.size = static_cast<uint32_t>(sizes_[s]);
        desc.initialData = reinterpret_cast<uintptr_t>(data_[s]);
        desc.usage = usage;
        IRenderResource* made = s == kVertices ? static_cast<IRenderResource*>(device->CreateVertexBuffer(desc))
                                               : static_cast<IRenderResource*>(device->CreateIndexBuffer(desc));
        GeometryBuffer::Replace(s == kVertices ? geometry_->vertexBuffer_ : geometry_->indexBuffer_, made);
    }
    phase_ = kDone;
    return true;
}

void GeometryBufferBuilder::SetGpuBuffers(IRenderResource* vertices, IRenderResource* indices) {
    if (geometry_ == nullptr) return;
    GeometryBuffer::Replace(geometry_->vertexBuffer_, vertices);
    GeometryBuffer::Replace(geometry_->indexBuffer_, indices);
}

IRenderResource* GeometryBufferBuilder::GetVertexBuffer() const {
    return geometry_ != nullptr ? geometry_->GetVertexBuffer() : nullptr;
}

IRenderResource* GeometryBufferBuilder::GetIndexBuffer() const {
    return geometry_ != nullptr ? geometry_->GetIndexBuffer() : nullptr;
}

}  // namespace rk::vadrel
