#pragma once
#include <cstdint>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/render_resource.h"
#include "engine/render/device/device_types.h"
#include "platform/gpu/gpu_object.h"

// The reference-counted wrappers around GPU resources that the rendering device hands
// out. Each answers QueryInterface with its own tags, the {resource, view} pair of its
// native objects and its debug name.
namespace rk::vadrel::ImplGpu {

struct NativeViewPair {
    platform::gpu::Resource* resource = nullptr;
    platform::gpu::View* view = nullptr;
};

struct NativeBuffer {
    platform::gpu::Buffer* buffer = nullptr;
    uint32_t format = 0;  // the element format's view format (index buffers bind with it)
};

// Texture, render target, depth-stencil target and unordered-access target: a size
// record, a native resource and one view of it.
class ViewObjectGpu : public IRenderResource {
public:
    ~ViewObjectGpu() override;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void SetDebugName(const char* name) override { name_.Set(name); }

    // Takes references on both (replacing and releasing what was held).
    void SetNative(platform::gpu::Resource* resource, platform::gpu::View* view);
    [[nodiscard]] platform::gpu::Resource* GetResource() const { return pair_.resource; }
    [[nodiscard]] platform::gpu::View* GetView() const { return pair_.view; }
    [[nodiscard]] TextureInfo& Info() { return info_; }
    [[nodiscard]] const TextureInfo& Info() const { return info_; }
    [[nodiscard]] const char* GetDebugName() const { return name_.text; }

protected:
    struct Tags {
        uint64_t self;
        uint64_t pair;
        uint64_t view;
    };
    explicit ViewObjectGpu(const Tags& tags) : tags_(tags) {}

    NativeViewPair pair_;

private:
    Tags tags_;
    TextureInfo info_;
    DebugName name_;
};

class TextureViewGpu final : public ViewObjectGpu {
public:
    TextureViewGpu();
    // The view bound when a program samples this texture.
    [[nodiscard]] platform::gpu::ShaderResourceView* GetBindableView() const;
    // Shares another texture's resource and view; null empties this one. False when the
    // other object is not a texture.
    [[nodiscard]] bool CopyFrom(IRenderResource* other) override;
};

class RenderTargetGpu final : public ViewObjectGpu {
public:
    RenderTargetGpu();
    [[nodiscard]] platform::gpu::RenderTargetView* GetTargetView() const;
};

class DepthStencilGpu final : public ViewObjectGpu {
public:
    DepthStencilGpu();
    [[nodiscard]] platform::gpu::DepthStencilView* GetTargetView() const;
};

class UnorderedAccessGpu final : public ViewObjectGpu {
public:
    UnorderedAccessGpu();
    [[nodiscard]] platform::gpu::UnorderedAccessView* GetAccessView() const;
};

// Vertex, index and constant buffers.
class BufferObjectGpu : public IRenderResource {
public:
    enum class Kind { kVertex, kIndex, kConstant };
    explicit BufferObjectGpu(Kind kind) : kind_(kind) {}
    ~BufferObjectGpu() override;

    [[nodiscard]] void* QueryInterface(uint64_t tag) override;
    void SetDebugName(const char* name) override { name_.Set(name); }

    void SetNative(platform::gpu::Buffer* buffer, uint32_t format);
    [[nodiscard]] platform::gpu::Buffer* GetBuffer() const { return native_.buffer; }
    [[nodiscard]] const NativeBuffer& GetNative() const { return native_; }
    [[nodiscard]] Kind GetBufferKind() const { return kind_; }
    // The CPU copy of buffers made with usage 5 (takes the blob's reference).
    void SetCpuCopy(BlobObject* copy);
    [[nodiscard]] BlobObject* GetCpuCopy() const { return cpuCopy_; }

private:
    Kind kind_;
    NativeBuffer native_;
    BlobObject* cpuCopy_ = nullptr;
    DebugName name_;
};

// Occlusion queries or predicates.
class QueryArrayGpu final : public RefCountObject {
public:
    QueryArrayGpu(uint32_t count, uint32_t kind);
    ~QueryArrayGpu() override;

    struct Entry {
        platform::gpu::Query* query;
        uint64_t reserved;
    };
    static_assert(sizeof(Entry) == 16);
    // Writes queries first .. first + count - 1 into consecutive entries; false when the
    // range runs past the array.
    [[nodiscard]] bool GetQueries(uint32_t first, uint32_t count, Entry* out) const;
    void SetQuery(uint32_t index, platform::gpu::Query* query);
    [[nodiscard]] uint32_t GetCount() const { return count_; }
    [[nodiscard]] uint32_t GetQueryKind() const { return kind_; }

private:
    uint32_t count_;
    uint32_t kind_;
    platform::gpu::Query** queries_;
};

}  // namespace rk::vadrel::ImplGpu
