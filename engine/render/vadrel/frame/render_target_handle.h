#pragma once
#include <cstdint>

#include "engine/render/base/render_resource.h"

namespace rk::vadrel {

// Names a target for a render job: an index into the render target table (kind 1) or a
// target object held directly (kind 2). Any other kind is an empty handle.
class RenderTargetHandle {
public:
    static constexpr uint32_t kKindIndex = 1;
    static constexpr uint32_t kKindObject = 2;
    static constexpr uint32_t kNoIndex = 0xFFFFFFFFu;

    RenderTargetHandle() = default;
    explicit RenderTargetHandle(uint32_t index) : kind_(kKindIndex), index_(index) {}
    [[nodiscard]] static RenderTargetHandle FromObject(IRenderResource* object) {
        RenderTargetHandle handle;
        handle.kind_ = kKindObject;
        handle.index_ = kNoIndex;
        handle.object_ = object;
        if (object != nullptr) object->AddRef();
        return handle;
    }
    RenderTargetHandle(const RenderTargetHandle& other)
        : kind_(other.kind_), index_(other.index_), object_(other.object_) {
        if (object_ != nullptr) object_->AddRef();
    }
    RenderTargetHandle& operator=(const RenderTargetHandle& other) {
        if (other.object_ != nullptr) other.object_->AddRef();
        if (object_ != nullptr) object_->Release();
        kind_ = other.kind_;
        index_ = other.index_;
        object_ = other.object_;
        return *this;
    }
    ~RenderTargetHandle() {
        if (object_ != nullptr) object_->Release();
    }

    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] uint32_t GetIndex() const { return index_; }
    [[nodiscard]] IRenderResource* GetObject() const { return object_; }

private:
    uint32_t kind_ = 0;
    uint32_t index_ = kNoIndex;
    IRenderResource* object_ = nullptr;
};

}  // namespace rk::vadrel
