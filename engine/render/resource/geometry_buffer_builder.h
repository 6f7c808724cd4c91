#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/ref_count_object.h"

namespace rk::vadrel {

class BlobObject;
class IRenderResource;
struct GeometryDrawItem;
namespace ImplGpu {
class RenderingDeviceGpu;
}

// The memory of one built model: its CPU-side model data, which follows this object in
// the same allocation, and the GPU vertex and index buffers made from the filled streams.
// A mesh resource keeps it alive through its owner list; when it goes it gives back the
// buffer references its geometry draw items hold, then its buffers.
class alignas(16) GeometryBuffer final : public RefCountObject {
public:
    ~GeometryBuffer() override;

    [[nodiscard]] uint64_t GetDataSize() const { return dataSize_; }
    [[nodiscard]] uint8_t* GetData() const { return data_; }
    [[nodiscard]] IRenderResource* GetVertexBuffer() const { return vertexBuffer_; }
    [[nodiscard]] IRenderResource* GetIndexBuffer() const { return indexBuffer_; }
    // Draw items placed in the data whose buffer references the geometry buffer gives back.
    void Track(GeometryDrawItem* item) { items_.push_back(item); }

private:
    friend class GeometryBufferBuilder;
    explicit GeometryBuffer(uint64_t dataSize);
    // Takes a reference on the new buffer before the old one goes.
    static void Replace(IRenderResource*& held, IRenderResource* next);

    uint64_t dataSize_;
    uint8_t* data_;
    IRenderResource* vertexBuffer_ = nullptr;  // counted
    IRenderResource* indexBuffer_ = nullptr;   // counted
    std::vector<GeometryDrawItem*> items_;
};

static_assert(sizeof(GeometryBuffer) % 16 == 0, "the model data after the object must stay 16-byte aligned");

// Lays out a model's three streams in two passes over the same description: a measuring
// pass adds up sizes, one allocation per stream follows, and a filling pass takes the
// places in the same order. The filled vertex and index streams then become GPU buffers.
class GeometryBufferBuilder {
public:
    enum Stream : uint32_t { kModelData = 0, kVertices = 1, kIndices = 2, kStreamCount = 3 };
    enum Phase : uint32_t { kMeasuring = 0, kFilling = 1, kDone = 2 };

    GeometryBufferBuilder() = default;
    ~GeometryBufferBuilder();
    GeometryBufferBuilder(const GeometryBufferBuilder&) = delete;
    GeometryBufferBuilder& operator=(const GeometryBufferBuilder&) = delete;

    // Gives back every held object and starts measuring again.
    void Reset();
    // Measuring: the stream grows by `size` bytes placed at `alignment` (a power of two).
    void Reserve(uint32_t stream, uint64_t size, uint64_t alignment);
    // Makes the geometry buffer and the stream blobs from the measured sizes; false when
    // memory runs out, a size overflowed, or the builder is not measuring.
    bool Allocate();
    // Filling: the next `size` bytes of the stream at `alignment`; null when they lie
    // beyond what the measuring pass asked for.
    [[nodiscard]] void* AllocateFrom(uint32_t stream, uint64_t size, uint64_t alignment);
    [[nodiscard]] uint64_t OffsetOf(uint32_t stream, const void* pointer) const;
    // Makes the vertex and index buffers of the filled streams; a failed creation leaves
    // that buffer null (callers look for null buffers). False when not filling.
    bool CreateGpuBuffers(ImplGpu::RenderingDeviceGpu* device);
    // Puts buffers made elsewhere in place of the created ones (a reference is taken on each).
    void SetGpuBuffers(IRenderResource* vertices, IRenderResource* indices);

    void SetDynamic(bool dynamic) { dynamic_ = dynamic; }
    [[nodiscard]] Phase GetPhase() const { return phase_; }
    [[nodiscard]] GeometryBuffer* GetGeometryBuffer() const { return geometry_; }
    [[nodiscard]] IRenderResource* GetVertexBuffer() const;
    [[nodiscard]] IRenderResource* GetIndexBuffer() const;
    [[nodiscard]] uint64_t GetStreamSize(uint32_t stream) const { return stream < kStreamCount ? sizes_[stream] : 0; }
    [[nodiscard]] uint64_t GetStreamCursor(uint32_t stream) const {
        return stream < kStreamCount ? cursors_[stream] : 0;
    }
    [[nodiscard]] uint8_t* GetStreamData(uint32_t stream) const {
        return stream < kStreamCount ? data_[stream] : nullptr;
    }

private:
    void ReleaseHeld();

    Phase phase_ = kMeasuring;
    bool dynamic_ = false;
    bool overflowed_ = false;
    GeometryBuffer* geometry_ = nullptr;             // counted
    BlobObject* blobs_[kStreamCount] = {};           // counted; stream 0 has none
    uint64_t sizes_[kStreamCount] = {};
    uint8_t* data_[kStreamCount] = {};
    uint64_t cursors_[kStreamCount] = {};
};

}  // namespace rk::vadrel
