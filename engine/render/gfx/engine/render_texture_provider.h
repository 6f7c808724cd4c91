#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"
#include "engine/render/gfx/engine/engine_component.h"
#include "engine/render/vadrel/frame/render_job_base.h"

namespace rk::vadrel {
class RefCountObject;
}

namespace rk::gfx {

// Answers, for a render-texture group and a category, the instance list model instances of
// that group go into: the world item pools of the rendering engine. One group exists once
// the graphics object has started it.
class RenderTextureProvider : public fnd::ReferencedObject {
public:
    static constexpr uint32_t kCategoryCount = 10;

    // Where the world item pools come from (the rendering engine through the graphics
    // object); null answers no pools.
    using PoolSource = vadrel::RefCountObject* const* (*)(void* owner, int32_t group);

    explicit RenderTextureProvider(qel::fnd::IAllocator* allocator = nullptr) noexcept
        : fnd::ReferencedObject(allocator) {}
    ~RenderTextureProvider() override = default;

    void SetPoolSource(PoolSource source, void* owner) {
        source_ = source;
        owner_ = owner;
    }
    // Null when the engine has no pools or the category is past the last.
    [[nodiscard]] virtual vadrel::RefCountObject* GetInstanceList(int32_t group, uint32_t category) const;
    [[nodiscard]] virtual uint32_t GetGroupCount() const { return groupCount_; }
    // 0 for a group not below the group count or without pools, else kCategoryCount.
    [[nodiscard]] virtual uint32_t GetCategoryCount(int32_t group) const;
    virtual void Start() { groupCount_ = 1; }
    virtual void Stop() {}

private:
    [[nodiscard]] vadrel::RefCountObject* const* Pools(int32_t group) const {
        return source_ != nullptr ? source_(owner_, group) : nullptr;
    }

    uint32_t groupCount_ = 0;
    PoolSource source_ = nullptr;
    void* owner_ = nullptr;
};

// Image-based lighting as an engine component: found by type id, started and stopped with
// the others; its feature lives in the renderer, so it does nothing of its own.
class IBLComponent final : public EngineComponent {
public:
    static constexpr const char* kName = "IBLComponent";
    static constexpr uint32_t kTypeId = vadrel::ClassNameHash("IBLComponent");

    using EngineComponent::EngineComponent;

    void Start() override {}
    void Stop() override {}
    uint32_t GetTypeId() const override { return kTypeId; }
    const char* GetName() const override { return kName; }
};

}  // namespace rk::gfx
