#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/base/ref_count_object.h"
#include "engine/render/vadrel/scene/scene_component.h"

namespace rk::vadrel {

class PostEffectParameterBinder;

// A named container of scene components, which the pipelines' jobs read; and the list of
// per-view hooks those components register.
class RenderScene : public RefCountObject {
public:
    // A null name stands for "MainScene".
    RenderScene(const char* name, RenderManagerBase* manager);
    ~RenderScene() override;

    virtual void CreateComponents() = 0;
    virtual void Finalize() = 0;
    // Updates every component that asked for updates, in order.
    virtual void Update(const SceneUpdate& update);

    // Creates the components and initialises them with the record.
    void Initialize(const SceneComponentContext& context);
    // Holds the component; initialises it at once when the scene already is.
    void AddComponent(SceneComponent* component);
    [[nodiscard]] SceneComponent* FindSceneComponent(uint32_t typeId) const;
    template <class Component>
    [[nodiscard]] Component* Find() const {
        return static_cast<Component*>(FindSceneComponent(Component::TypeId()));
    }
    // Ignored until the scene is initialised.
    void UpdateScene(const SceneUpdate& update);
    void NotifyViewAttached(const char* viewName);
    void NotifyViewDetached(const char* viewName);

    // The binders post-effect passes run before they draw; the list holds a reference.
    void AddPostEffectBinder(PostEffectParameterBinder* binder);
    [[nodiscard]] const std::vector<PostEffectParameterBinder*>& GetPostEffectBinders() const { return binders_; }

    void AddHook(SceneViewHook* hook);
    [[nodiscard]] const std::vector<SceneViewHook*>& GetHooks() const { return hooks_; }
    [[nodiscard]] const std::vector<SceneComponent*>& GetComponents() const { return components_; }
    [[nodiscard]] NameSymbolEntry* GetName() const { return name_; }
    [[nodiscard]] bool IsInitialized() const { return initialized_; }
    [[nodiscard]] RenderManagerBase* GetManager() const { return manager_; }

private:
    std::vector<SceneComponent*> components_;
    NameSymbolEntry* name_;
    bool initialized_ = false;
    RenderManagerBase* manager_;
    std::vector<SceneViewHook*> hooks_;
    std::vector<PostEffectParameterBinder*> binders_;
    SceneComponentContext context_;
};

// The scene the render manager and custom views create: the default component set.
class DefaultRenderScene final : public RenderScene {
public:
    using RenderScene::RenderScene;
    void CreateComponents() override;
    void Finalize() override {}
};

// The entry of "MainScene", which stands for a missing scene name.
[[nodiscard]] NameSymbolEntry* MainSceneName();

}  // namespace rk::vadrel
