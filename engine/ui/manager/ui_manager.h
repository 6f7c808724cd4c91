#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/render/orvanite_renderer.h"

namespace Orvanite {
class LayerMask;
class Project;
}

namespace rk::fnd {
class ReferencedObject;
}

namespace rk::game {
class GameServiceClass;
}

namespace rk::ui {

class GOCSprite;
class OrvaniteShaderSet;
class ResOrvaniteProject;
class TextObject;
class UIManagerItem;
class UITextInterface;
struct ProjectInstance;

// The UI's input actions, in the order of their numbers.
enum UIAction : uint32_t {
    kUIActionCursorUp = 0,
    kUIActionCursorDown = 1,
    kUIActionCursorLeft = 2,
    kUIActionCursorRight = 3,
    kUIActionDecide = 4,
    kUIActionCancel = 5,
    kUIActionPageUp = 6,
    kUIActionPageDown = 7,
    kUIActionCount = 8,
};

// What a listener is handed before a project draws.
struct UIDrawContext {
    const OrvaniteDrawTarget* target = nullptr;
    OrvaniteRenderer* renderer = nullptr;
};

class UIManagerListener {
public:
    virtual ~UIManagerListener() = default;
    virtual void OnItemAdded(rk::fnd::ReferencedObject* /*item*/) {}
    virtual void OnSpriteAdded(GOCSprite* /*sprite*/) {}
    virtual void OnSpriteRemoved(GOCSprite* /*sprite*/) {}
    virtual void OnTextObjectAdded(TextObject* /*text*/) {}
    virtual void OnTextObjectRemoved(TextObject* /*text*/) {}
    virtual void OnPreDraw(const UIDrawContext& /*context*/) {}
};

// What the UI module holds for every project draw: the layout renderer's programs, and the
// layer masks (optional).
class OrvaniteModule {
public:
    OrvaniteModule() = default;
    ~OrvaniteModule();
    OrvaniteModule(const OrvaniteModule&) = delete;
    OrvaniteModule& operator=(const OrvaniteModule&) = delete;

    // Makes the programs on the device and keeps the screen size it starts the display at
    // (handed to the UI manager the module is set on). False when the programs cannot be made
    // (projects then draw nothing).
    bool Initialize(platform::gpu::Device* device, uint32_t screenWidth, uint32_t screenHeight);
    void Shutdown();
    [[nodiscard]] Orvanite::ScreenSize GetScreenSize() const { return screen_; }
    [[nodiscard]] const OrvaniteShaderSet* GetShaders() const { return ready_ ? shaders_.get() : nullptr; }
    void SetLayerMasks(const Orvanite::LayerMask* masks) { masks_ = masks; }
    [[nodiscard]] const Orvanite::LayerMask* GetLayerMasks() const { return masks_; }

private:
    std::unique_ptr<OrvaniteShaderSet> shaders_;
    const Orvanite::LayerMask* masks_ = nullptr;
    Orvanite::ScreenSize screen_;
    bool ready_ = false;
};

// The UI-wide service: the input action names, the text interface and the defaults UI
// objects take, project instances for sprites and their drawing, and the listeners that
// hear of sprites and text objects. It owns the display its layouts are drawn on, shared
// with the projects it makes: a started module sets its screen size, and before each game
// step it follows the graphics object's render size.
class UIManager final : public rk::game::GameService, public rk::game::GameStepListener {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GameServiceClass* GetStaticClass();
    static constexpr uint32_t kDefaultRenderGroup = 7;
    static constexpr uint32_t kDefaultGroupSetting = 2;
    static constexpr uint32_t kFlagScissor = 0x1;
    static constexpr uint32_t kFlagDrawProjects = 0x2;
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    struct SetupDesc {
        uint32_t settingA = 0;
        uint32_t settingB = 0;
        uint32_t renderGroup = kDefaultRenderGroup;
        std::shared_ptr<UITextInterface> textInterface;
        uint32_t settingC = kDefaultGroupSetting;
        std::array<const char*, kUIActionCount> actionNames{};
        const char* extraActionName = nullptr;
    };
    // The names the application binds: "UICursorUp" ... "UIPageDown".
    [[nodiscard]] static SetupDesc MakeDefaultSetup();

    explicit UIManager(qel::fnd::IAllocator* allocator);
    ~UIManager() override;
    [[nodiscard]] const void* GetClass() const override;
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;
    void PreGameStep(rk::game::GameManager* manager, const rk::game::GameStepContext& context) override;

    void Setup(const SetupDesc& desc);
    // A started module also sets the display's screen size.
    void SetModule(const OrvaniteModule* module);
    // Where text casts made from now on find their texts and fonts (null: nowhere).
    void SetTextInterface(std::shared_ptr<UITextInterface> texts) { textInterface_ = std::move(texts); }
    [[nodiscard]] const OrvaniteModule* GetModule() const { return module_; }

    // Whether the projects made from now on will ever be drawn (a run that paints nothing
    // says no): see Orvanite::Project::SetDrawn.
    void SetProjectsDrawn(bool drawn) { projectsDrawn_ = drawn; }
    [[nodiscard]] bool AreProjectsDrawn() const { return projectsDrawn_; }

    // A new instance of the resource's project, scenes shown and every layer that writes no
    // mask hidden (reference casts show those), with copies of the resource's texture tables.
    // Null when the resource holds no layout.
    [[nodiscard]] std::unique_ptr<ProjectInstance> CreateProject(const ResOrvaniteProject& resource) const;
    // As CreateProject, with only the scene a player of `sceneName` plays built
    // (Orvanite::Project::CreateWithScene).
    [[nodiscard]] std::unique_ptr<ProjectInstance> CreateSceneProject(const ResOrvaniteProject& resource,
                                                                      std::string_view sceneName) const;
    // Draws one instance into the target; nothing while project drawing is off or without
    // the module's programs. The transform, when given, moves every 2D quad.
    void DrawProject(const OrvaniteDrawTarget& target, const ProjectInstance& instance,
                     const qel::math::Matrix44* transform = nullptr) const;

    // Takes a reference and attaches the item; the manager detaches and releases its items
    // when it goes.
    void AddItem(UIManagerItem* item);
    void AddListener(UIManagerListener* listener);
    void RemoveListener(UIManagerListener* listener);
    void NotifySpriteAdded(GOCSprite* sprite);
    void NotifySpriteRemoved(GOCSprite* sprite);
    void NotifyTextObjectAdded(TextObject* text);
    void NotifyTextObjectRemoved(TextObject* text);

    // Action name i (null when it has none).
    [[nodiscard]] const char* GetActionName(uint32_t action) const;
    [[nodiscard]] const char* GetExtraActionName() const;
    [[nodiscard]] uint32_t GetSettingA() const { return settingA_; }
    [[nodiscard]] uint32_t GetSettingB() const { return settingB_; }
    [[nodiscard]] uint32_t GetSettingC() const { return settingC_; }
    [[nodiscard]] uint32_t GetRenderGroup() const { return renderGroup_; }
    [[nodiscard]] const std::shared_ptr<UITextInterface>& GetTextInterface() const { return textInterface_; }

    // Bit n set: sprites of game objects on layer n draw.
    void SetDrawnLayers(uint32_t mask) { drawnLayers_ = mask; }
    [[nodiscard]] uint32_t GetDrawnLayers() const { return drawnLayers_; }
    [[nodiscard]] bool IsLayerDrawn(uint32_t layer) const { return layer < 32 && (drawnLayers_ & (1u << layer)) != 0; }
    // The layer masks project draws use (the layer-mask item's pool); the module's while none.
    void SetLayerMasks(const Orvanite::LayerMask* masks) { masks_ = masks; }
    [[nodiscard]] const Orvanite::LayerMask* GetLayerMasks() const {
        return masks_ != nullptr || module_ == nullptr ? masks_ : module_->GetLayerMasks();
    }
    // The screen this manager's layouts are drawn on.
    void SetScreenSize(Orvanite::ScreenSize size) { display_->screen = size; }
    [[nodiscard]] Orvanite::ScreenSize GetScreenSize() const { return display_->screen; }
    [[nodiscard]] const std::shared_ptr<Orvanite::DisplaySettings>& GetDisplay() const { return display_; }
    void SetFlags(uint32_t flags) { flags_ = flags; }
    [[nodiscard]] uint32_t GetFlags() const { return flags_; }

private:
    // The instance of the project built from the resource: its texture tables copied and its
    // layers hidden as CreateProject describes; null without a project.
    [[nodiscard]] std::unique_ptr<ProjectInstance> MakeInstance(const ResOrvaniteProject& resource,
                                                                std::unique_ptr<Orvanite::Project> project) const;

    uint32_t settingA_ = 0;
    uint32_t settingB_ = 0;
    uint32_t renderGroup_ = kDefaultRenderGroup;
    std::shared_ptr<UITextInterface> textInterface_;
    uint32_t settingC_ = kDefaultGroupSetting;
    std::array<std::string, kUIActionCount> actionNames_;
    std::string extraActionName_;
    std::vector<UIManagerItem*> items_;
    std::vector<UIManagerListener*> listeners_;
    uint32_t drawnLayers_ = kAllLayers;
    uint32_t flags_ = kFlagScissor | kFlagDrawProjects;
    bool projectsDrawn_ = true;
    const OrvaniteModule* module_ = nullptr;
    const Orvanite::LayerMask* masks_ = nullptr;
    std::shared_ptr<Orvanite::DisplaySettings> display_ = std::make_shared<Orvanite::DisplaySettings>();
};

}  // namespace rk::ui
