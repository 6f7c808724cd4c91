#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gpu/gpu_types.h"

// The objects a GPU device makes. One set of classes serves every backend: an object keeps
// its description, the backend's names for it (`handle`, `auxHandle`) and, where the
// backend keeps the contents in memory, its bytes. The backend that made an object is told
// when it goes, so that it can free what the handles name.
namespace platform::gpu {

class ObjectOwner;

enum class ObjectKind : uint32_t {
    kBuffer, kTexture, kShaderResourceView, kRenderTargetView, kDepthStencilView,
    kUnorderedAccessView, kSamplerState, kRasterizerState, kDepthStencilState, kBlendState,
    kShader, kInputLayout, kQuery, kCommandList, kDevice, kDeviceContext, kSwapChain,
};
inline constexpr uint32_t kObjectKindCount = static_cast<uint32_t>(ObjectKind::kSwapChain) + 1;

// How many objects of a kind the process has destroyed so far (diagnostics only).
[[nodiscard]] uint64_t GetDestroyedObjectCount(ObjectKind kind);

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t AddRef() { return refCount_.fetch_add(1, std::memory_order_relaxed) + 1; }
    // A reference for a holder that only knows of the object (a cache): none once the last
    // reference has gone, so an object on its way out is never handed out again.
    [[nodiscard]] bool TryAddRef() {
        uint32_t count = refCount_.load(std::memory_order_relaxed);
        while (count != 0) {
            if (refCount_.compare_exchange_weak(count, count + 1, std::memory_order_acq_rel)) return true;
        }
        return false;
    }
    // Destroys the object with the last reference and returns the count left.
    uint32_t Release();
    [[nodiscard]] uint32_t GetRefCount() const { return refCount_.load(std::memory_order_acquire); }
    [[nodiscard]] ObjectKind GetKind() const { return kind_; }
    [[nodiscard]] ObjectOwner* GetOwner() const { return owner_; }

    // The backend's names for the object (a GL object name and a second one where the
    // object needs two, such as a texture view over another texture's storage).
    uint32_t handle = 0;
    uint32_t auxHandle = 0;

protected:
    // A new object holds one reference, taken by its creator.
    Object(ObjectKind kind, ObjectOwner* owner);
    virtual ~Object();
    // What happens when the last reference goes: the object is deleted, unless a kind
    // keeps its objects for reuse.
    virtual void OnLastRelease() { delete this; }
    // Gives a kept object its one reference again before it is handed out anew.
    void Revive() { refCount_.store(1, std::memory_order_relaxed); }

private:
    std::atomic<uint32_t> refCount_{1};
    ObjectKind kind_;
    ObjectOwner* owner_;
};

// The backend side of an object's life: called from the object's destructor.
class ObjectOwner {
public:
    virtual void OnObjectCreated() {}
    virtual void OnObjectDestroyed(Object& object) = 0;

protected:
    ~ObjectOwner() = default;
};

// Takes a reference on `object` (null allowed) and drops the one `slot` held.
template <class T>
void AssignObject(T*& slot, T* object) {
    if (object != nullptr) object->AddRef();
    T* old = slot;
    slot = object;
    if (old != nullptr) old->Release();
}

template <class T>
void ReleaseObject(T*& slot) {
    if (slot != nullptr) slot->Release();
    slot = nullptr;
}

class Resource : public Object {
public:
    [[nodiscard]] ResourceDimension GetDimension() const { return dimension_; }
    // Contents the backend keeps in memory: a staging copy, a dynamic buffer's shadow, or
    // everything on a device without a GPU.
    std::vector<uint8_t> bytes;

protected:
    Resource(ObjectKind kind, ObjectOwner* owner, ResourceDimension dimension)
        : Object(kind, owner), dimension_(dimension) {}

private:
    ResourceDimension dimension_;
};

class Buffer final : public Resource {
public:
    Buffer(ObjectOwner* owner, const BufferDesc& desc)
        : Resource(ObjectKind::kBuffer, owner, ResourceDimension::kBuffer), desc_(desc) {}
    [[nodiscard]] const BufferDesc& GetDesc() const { return desc_; }

private:
    BufferDesc desc_;
};

class Texture final : public Resource {
public:
    Texture(ObjectOwner* owner, const TextureDesc& desc)
        : Resource(ObjectKind::kTexture, owner, desc.dimension), desc_(desc) {}
    [[nodiscard]] const TextureDesc& GetDesc() const { return desc_; }
    [[nodiscard]] uint32_t GetSubresourceCount() const;
    // Width, height and depth of a mip level, never below 1.
    [[nodiscard]] uint32_t MipWidth(uint32_t mip) const;
    [[nodiscard]] uint32_t MipHeight(uint32_t mip) const;
    [[nodiscard]] uint32_t MipDepth(uint32_t mip) const;

private:
    TextureDesc desc_;
};

// A view holds a reference on the resource it sees.
class View : public Object {
public:
    [[nodiscard]] Resource* GetResource() const { return resource_; }
    [[nodiscard]] const ViewDesc& GetDesc() const { return desc_; }

protected:
    View(ObjectKind kind, ObjectOwner* owner, Resource* resource, const ViewDesc& desc);
    ~View() override;

private:
    Resource* resource_;
    ViewDesc desc_;
};

class ShaderResourceView final : public View {
public:
    ShaderResourceView(ObjectOwner* owner, Resource* resource, const ViewDesc& desc)
        : View(ObjectKind::kShaderResourceView, owner, resource, desc) {}
};
class RenderTargetView final : public View {
public:
    RenderTargetView(ObjectOwner* owner, Resource* resource, const ViewDesc& desc)
        : View(ObjectKind::kRenderTargetView, owner, resource, desc) {}
};
class DepthStencilView final : public View {
public:
    DepthStencilView(ObjectOwner* owner, Resource* resource, const ViewDesc& desc)
        : View(ObjectKind::kDepthStencilView, owner, resource, desc) {}
};
class UnorderedAccessView final : public View {
public:
    UnorderedAccessView(ObjectOwner* owner, Resource* resource, const ViewDesc& desc)
        : View(ObjectKind::kUnorderedAccessView, owner, resource, desc) {}
};

template <class Desc, ObjectKind Kind>
class StateObject final : public Object {
public:
    StateObject(ObjectOwner* owner, const Desc& desc) : Object(Kind, owner), desc_(desc) {}
    [[nodiscard]] const Desc& GetDesc() const { return desc_; }

private:
    Desc desc_;
};
using SamplerState = StateObject<SamplerDesc, ObjectKind::kSamplerState>;
using RasterizerState = StateObject<RasterizerDesc, ObjectKind::kRasterizerState>;
using DepthStencilState = StateObject<DepthStencilDesc, ObjectKind::kDepthStencilState>;
using BlendState = StateObject<BlendDesc, ObjectKind::kBlendState>;

// A program of one stage. Its code is GLSL 4.50 text.
class Shader final : public Object {
public:
    Shader(ObjectOwner* owner, ShaderStage stage, std::string code)
        : Object(ObjectKind::kShader, owner), stage_(stage), code_(std::move(code)) {}
    [[nodiscard]] ShaderStage GetStage() const { return stage_; }
    [[nodiscard]] const std::string& GetCode() const { return code_; }

private:
    ShaderStage stage_;
    std::string code_;
};

class InputLayout final : public Object {
public:
    InputLayout(ObjectOwner* owner, const InputElementDesc* elements, uint32_t count);
    [[nodiscard]] uint32_t GetElementCount() const { return static_cast<uint32_t>(elements_.size()); }
    [[nodiscard]] const InputElementDesc& GetElement(uint32_t index) const { return elements_[index]; }

private:
    std::vector<InputElementDesc> elements_;
    std::vector<std::string> semanticNames_;  // the elements point here
};

class Query final : public Object {
public:
    Query(ObjectOwner* owner, const QueryDesc& desc) : Object(ObjectKind::kQuery, owner), desc_(desc) {}
    [[nodiscard]] const QueryDesc& GetDesc() const { return desc_; }
    // Results kept by backends that answer at End.
    uint64_t result = 0;
    uint64_t result2 = 0;
    bool ended = false;

private:
    QueryDesc desc_;
};

}  // namespace platform::gpu
