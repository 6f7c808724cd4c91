#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/game/go_component.h"
#include "engine/render/gfnd/renderable.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace Orvanite {
class Layer;
class Project;
}  // namespace Orvanite

namespace rk::fnd {
class ManagedResource;
}

namespace rk::game {
class GOComponentClass;
}

namespace rk::ui {

class GOCSpriteListener;
class LayerController;
class ResOrvaniteProject;
class UIManager;
struct ProjectInstance;

// Shows one instance of a layout project for its game object: it advances the project every
// frame, draws it through a render item, hands out layer controllers under 16-bit ids, copies
// layers, and makes the instance again (handles re-binding by name) when the project resource
// is reloaded.
class GOCSprite final : public rk::game::GOComponent {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    static constexpr uint32_t kUpdatePhase = 1;
    // Ids the automatic forms hand out, counting down.
    static constexpr uint16_t kFirstAutomaticId = 0xFFFE;
    // Flag bits.
    static constexpr uint8_t kFlagUpdate = 0x1;
    static constexpr uint8_t kFlagDraw = 0x2;
    static constexpr uint8_t kFlagUpdateOnce = 0x4;

    struct SetupDesc {
        ResOrvaniteProject* project = nullptr;
        const char* name = nullptr;
        uint32_t renderGroup = 0xFFFFFFFFu;  // the UI manager's group when left so
        uint8_t drawPriority = 128;
        uint32_t renderPriority = 2;
        uint32_t controllerCapacity = 0;
        uint32_t updatePriority = 2;
    };

    using DrawCallback = std::function<void(void* context)>;
    using DrawOverride = std::function<void(GOCSprite* sprite, const OrvaniteDrawTarget& target, void* context)>;

    explicit GOCSprite(qel::fnd::IAllocator* allocator);
    ~GOCSprite() override;
    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }

    using GOComponent::Setup;
    // Call once the component is attached: the instance is made through the UI manager.
    void Setup(const SetupDesc& desc);

    [[nodiscard]] LayerController* GetLayerController(uint16_t id) const;
    // Null without a project; an unbound controller for names the project lacks.
    LayerController* CreateLayerController(std::string_view sceneName, std::string_view layerName, uint16_t id);
    // The controller of that id (stopped) or a new one; null when the id is taken by a
    // controller of another layer.
    LayerController* GetOrCreateController(Orvanite::Layer* layer, uint16_t id);
    LayerController* GetOrCreateControllerAuto(Orvanite::Layer* layer) { return GetOrCreateController(layer, NextAutomaticId()); }
    // A copy of the layer drawn right after it, named "<name>__UID_<id>", with its controller.
    LayerController* DuplicateLayer(Orvanite::Layer* layer, uint16_t id);
    LayerController* DuplicateLayerOf(LayerController* controller, uint16_t id);
    LayerController* DuplicateLayerByName(std::string_view sceneName, std::string_view layerName, uint16_t id);
    LayerController* DuplicateLayerAuto(Orvanite::Layer* layer) { return DuplicateLayer(layer, NextAutomaticId()); }
    void DestroyDuplicatedLayer(LayerController* controller);
    void ReleaseController(LayerController* controller);
    // Removes every copied layer, releases every controller and the instance.
    void ReleaseControllers();
    [[nodiscard]] const std::vector<LayerController*>& GetControllers() const { return controllers_; }

    void SetSceneVisible(std::string_view sceneName, bool visible);
    [[nodiscard]] uint8_t GetDrawPriority() const;
    void SetDrawPriority(uint8_t priority);
    [[nodiscard]] uint8_t GetRenderGroup() const;
    void SetFlag(uint8_t bit) { flags_ |= bit; }
    void ClearFlag(uint8_t bit) { flags_ &= static_cast<uint8_t>(~bit); }
    void SetFlagValue(uint8_t bit, bool on) { on ? SetFlag(bit) : ClearFlag(bit); }
    [[nodiscard]] uint8_t GetFlags() const { return flags_; }

    void AddListener(GOCSpriteListener* listener);
    void RemoveListener(GOCSpriteListener* listener);
    void NotifyDestroyed();

    [[nodiscard]] Orvanite::Project* GetProject() const;
    [[nodiscard]] ProjectInstance* GetProjectInstance() const { return instance_.get(); }
    [[nodiscard]] const std::string& GetProjectName() const { return projectName_; }
    [[nodiscard]] bool IsProjectLoaded() const { return projectLoaded_; }
    [[nodiscard]] rk::gfnd::Renderable* GetRenderItem() const;

    void SetPreDrawCallback(DrawCallback callback) { preDraw_ = std::move(callback); }
    void SetPostDrawCallback(DrawCallback callback) { postDraw_ = std::move(callback); }
    void SetDrawOverride(DrawOverride draw) { drawOverride_ = std::move(draw); }
    void SetCallbackContext(void* context) { callbackContext_ = context; }

    // Draws the instance into a target when the sprite, its object's layer and the manager
    // allow it; the render item calls this for every pass of its group.
    void Draw(const OrvaniteDrawTarget& target);
    // One frame: queues, the project's time step, following, then the listeners.
    void Step(float deltaTime);

    void Update(uint32_t phase, const rk::game::StepTiming& timing) override;
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;

private:
    struct SceneStates;
    class SpriteRenderable;

    [[nodiscard]] uint16_t NextAutomaticId() { return nextAutomaticId_--; }
    [[nodiscard]] UIManager* GetUIManager() const;
    [[nodiscard]] Orvanite::Layer* FindLayer(std::string_view sceneName, std::string_view layerName) const;
    void DropRenderItem();
    void NotifyProjectChanged();
    static void WarmUpGlyphs(const UIManager& manager, ResOrvaniteProject& resource);
    void OnProjectUnloading(const ResOrvaniteProject& resource);
    void OnProjectLoaded(ResOrvaniteProject& resource);
    void OnTextureLoaded(const rk::fnd::ManagedResource& texture);

    std::unique_ptr<ProjectInstance> instance_;
    std::string projectName_;
    bool projectLoaded_ = false;
    std::unique_ptr<SceneStates> sceneStates_;
    std::vector<LayerController*> controllers_;
    SpriteRenderable* renderItem_ = nullptr;
    uint8_t flags_ = 0;
    uint16_t nextAutomaticId_ = kFirstAutomaticId;
    DrawCallback preDraw_;
    DrawCallback postDraw_;
    DrawOverride drawOverride_;
    void* callbackContext_ = nullptr;
    std::vector<GOCSpriteListener*> listeners_;
    // Step's copies of the two lists, kept so that a frame allocates nothing.
    std::vector<LayerController*> stepControllers_;
    std::vector<GOCSpriteListener*> stepListeners_;
};

}  // namespace rk::ui
