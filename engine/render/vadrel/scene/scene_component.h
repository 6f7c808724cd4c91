#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/base/renderer_type_id.h"

namespace qel::fnd {
class IAllocator;
}

namespace rk::vadrel {

namespace ImplGpu {
class RenderingDeviceGpu;
}
class RenderManagerBase;
class RenderScene;

// What a component is given when its scene initialises it.
struct SceneComponentContext {
    ImplGpu::RenderingDeviceGpu* device = nullptr;
    qel::fnd::IAllocator* allocator = nullptr;
    RenderManagerBase* manager = nullptr;
};

// What the render manager hands every scene each frame.
struct SceneUpdate {
    float deltaTime = 0.0f;
    uint32_t itemCount = 0;
    void* const* items = nullptr;  // the engine's per-view items (its cameras)
};

// One kind of scene-wide rendering state, found in its scene by the 31-bit hash of its
// class name.
class SceneComponent : public RefCountObject {
public:
    static constexpr uint32_t kWantsUpdate = 0x2;

    virtual void Initialize(const SceneComponentContext& context) = 0;
    virtual void Shutdown() = 0;
    virtual void Update(const SceneUpdate& update) { (void)update; }
    virtual void OnViewAttached(const char* viewName) { (void)viewName; }
    virtual void OnViewDetached(const char* viewName) { (void)viewName; }
    [[nodiscard]] virtual uint32_t GetTypeId() const = 0;
    [[nodiscard]] virtual const char* GetTypeName() const = 0;

    [[nodiscard]] uint32_t GetFlags() const { return flags_; }
    [[nodiscard]] RenderScene* GetScene() const { return scene_; }
    void SetScene(RenderScene* scene) { scene_ = scene; }

protected:
    void SetFlags(uint32_t flags) { flags_ = flags; }

private:
    uint32_t flags_ = 0;
    RenderScene* scene_ = nullptr;
};

// Gives a component class its type name and id from `Derived::kTypeName`; the id is
// computed once, at compile time.
template <class Derived>
class NamedSceneComponent : public SceneComponent {
public:
    [[nodiscard]] static constexpr uint32_t TypeId() { return RendererTypeId(Derived::kTypeName); }
    [[nodiscard]] uint32_t GetTypeId() const override { return TypeId(); }
    [[nodiscard]] const char* GetTypeName() const override { return Derived::kTypeName; }
    void Initialize(const SceneComponentContext& context) override { (void)context; }
    void Shutdown() override {}
};

// A per-view hook of a component: it fills a view's shader parameters while the view is
// set up. Both operations do nothing unless a hook class overrides them.
class SceneViewHook : public RefCountObject {
public:
    explicit SceneViewHook(SceneComponent* component) : component_(component) {}
    virtual void ApplyToView(void* bindings, void* viewContext) {
        (void)bindings;
        (void)viewContext;
    }
    virtual void FillViewData(void* target, void* viewContext, uint32_t viewIndex) {
        (void)target;
        (void)viewContext;
        (void)viewIndex;
    }
    [[nodiscard]] SceneComponent* GetComponent() const { return component_; }

private:
    SceneComponent* component_;
};

// Appends a new hook of the component to its scene's hook list (when it has a scene).
void RegisterViewHook(SceneComponent& component);

}  // namespace rk::vadrel
