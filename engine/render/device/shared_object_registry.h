#pragma once
#include <atomic>
#include <cstdint>

#include "engine/render/base/intrusive_list_node.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/base/type_tag.h"
#include "engine/render/device/device_resources.h"
#include "platform/gpu/gpu_device.h"

namespace rk::vadrel::ImplGpu {

// One element of a vertex format.
struct VertexElement {
    uint16_t offset;         // aligned byte offset
    uint8_t semantic;        // 0 position, 1 blend weight, 2 blend indices, 3 normal, 4 tangent,
                             // 5 binormal, 6 colour, 7 texture coordinate
    uint8_t semanticIndex;
    uint8_t surfaceFormat;   // surface format id
    uint8_t inputSlot;
    uint8_t perInstance;
    uint8_t stepRate;
};
static_assert(sizeof(VertexElement) == 8);

inline constexpr uint64_t kTagVertexFormat = MakeTypeTag("VTXLAYO0");
inline constexpr uint64_t kTagVertexElements = MakeTypeTag("GPU_VLO0");
inline constexpr uint64_t kTagInputLayout = MakeTypeTag("VTXLAYA1");
inline constexpr uint64_t kTagInputLayoutRecord = MakeTypeTag("GPU_IAV0");

class SharedObjectRegistry;

// A vertex format: a copy of its elements. Identical element arrays share one object.
class VertexFormatGpu final : public IRenderResource, public IntrusiveListNode {
public:
    struct Elements {
        uint32_t count;
        const VertexElement* elements;
    };
    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void DestroyThis() override;
    [[nodiscard]] const Elements& GetElements() const { return record_; }

private:
    friend class SharedObjectRegistry;
    VertexFormatGpu(uint32_t hash, uint32_t count);
    ~VertexFormatGpu() override;
    uint32_t hash_;
    Elements record_;
};

// The native layout of a vertex format for one vertex shader, keyed by the two objects.
class InputLayoutGpu final : public IRenderResource, public IntrusiveListNode {
public:
    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void DestroyThis() override;
    // Null when the device refused the description.
    [[nodiscard]] platform::gpu::InputLayout* GetNative() const { return native_; }
    [[nodiscard]] VertexFormatGpu* GetVertexFormat() const { return format_; }

private:
    friend class SharedObjectRegistry;
    InputLayoutGpu(uint32_t hash, VertexFormatGpu* format, IRenderResource* shader);
    ~InputLayoutGpu() override;
    uint32_t hash_;
    VertexFormatGpu* format_;
    IRenderResource* shader_;
    platform::gpu::InputLayout* native_ = nullptr;
};

// An immutable constant buffer shared by everyone asking for the same contents.
class SharedBufferGpu final : public BufferObjectGpu, public IntrusiveListNode {
public:
    void DestroyThis() override;
    [[nodiscard]] uint64_t GetDataSize() const { return size_; }

private:
    friend class SharedObjectRegistry;
    SharedBufferGpu(uint32_t hash, uint8_t* data, uint64_t size);
    ~SharedBufferGpu() override;
    uint32_t hash_;
    uint8_t* data_;
    uint64_t size_;
};

// Interns vertex formats, input layouts and immutable constant buffers by content, so each
// exists once. Lookups and insertions hold the bucket's lock stripe; an object leaves its
// table on its last release.
class SharedObjectRegistry final : public RefCountObject {
public:
    static constexpr uint32_t kBucketCount = 32;

    explicit SharedObjectRegistry(platform::gpu::Device* device);
    ~SharedObjectRegistry() override;

    // Each gives the found or new object with one reference for the caller, or false and
    // null when nothing could be made.
    bool FindOrCreateVertexFormat(const VertexElement* elements, uint32_t count, VertexFormatGpu** out);
    // The native layout stays null when the device refuses it; the object still registers.
    bool FindOrCreateInputLayout(VertexFormatGpu* format, IRenderResource* vertexShader, InputLayoutGpu** out);
    bool FindOrCreateSharedBuffer(const void* data, uint32_t size, SharedBufferGpu** out);

    struct Counters {
        std::atomic<uint32_t> lookups{0};
        std::atomic<uint32_t> creations{0};
    };
    // 0 vertex formats, 1 input layouts, 2 shared buffers.
    [[nodiscard]] const Counters& GetCounters(uint32_t table) const { return tables_[table % 3].counters; }

private:
    struct Table {
        IntrusiveListNode buckets[kBucketCount];
        Counters counters;
    };
    static void Link(Table& table, IntrusiveListNode& node, uint32_t hash);

    platform::gpu::Device* device_;
    Table tables_[3];
};

}  // namespace rk::vadrel::ImplGpu
