#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/framework/game/go_component.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/element/ui_element.h"

namespace Orvanite {
class Layer;
class Project;
}  // namespace Orvanite

namespace rk::gfnd {
class ResTexture;
}

namespace rk::game {
class GOComponentClass;
class GOCInput;
}  // namespace rk::game

namespace rk::ui {

class UIGroupElement;
class UITextInterface;
struct ProjectInstance;

// The element of one layer (or of a reference cast's shown layer): its groups and the
// element trees built from its casts.
class UILayerElement final : public UIElement {
public:
    static constexpr std::string_view kTypeName = "layer";
    UILayerElement(qel::fnd::IAllocator* allocator, std::string_view name, rk::game::GOComponent* owner, Orvanite::Layer* shown);
    ~UILayerElement() override;

    void AddGroup(UIGroupElement* group);
    [[nodiscard]] const std::vector<UIGroupElement*>& GetGroups() const { return groups_; }
    [[nodiscard]] Orvanite::Layer* GetShownLayer() const { return shown_; }

private:
    std::vector<UIGroupElement*> groups_;
    Orvanite::Layer* shown_;
};

// Builds a game object's tree of UI elements from the cast names of its sprite's project:
// "cnt_" null casts become groups, the casts inside them become the elements their prefix
// names, reference casts become layer elements. It keeps the groups as its selectable
// top-level elements, routes updates, messages and the object's UI input to them, and
// selects one at a time.
class GOCUIComposition final : public rk::game::GOComponent, public rk::game::InputListener {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GOComponentClass* GetStaticClass();
    [[nodiscard]] static rk::game::GOComponent* Create(qel::fnd::IAllocator* allocator);
    static constexpr uint32_t kUpdatePhase = 1;
    static constexpr std::string_view kGroupPrefix = "cnt_";
    static constexpr std::string_view kSkippedLayerPrefix = "ref_";

    struct SetupDesc {
        uint32_t updatePriority = 0;
        void* inputExtra = nullptr;
        uint32_t groupParameter = 0;
    };

    explicit GOCUIComposition(qel::fnd::IAllocator* allocator);
    ~GOCUIComposition() override;
    [[nodiscard]] const rk::game::ClassNode* GetClass() const override { return &kClassNode; }

    using GOComponent::Setup;
    void Setup(const SetupDesc& desc);

    void BuildElements(Orvanite::Project* project);
    void BuildSceneElements(Orvanite::Project* project, std::string_view sceneName);
    void BuildElementsFromScenes(Orvanite::Project* project, const std::vector<std::string_view>& sceneNames);
    void Clear();
    // Every group's Start, in order.
    void StartElements();
    [[nodiscard]] bool AreElementsReady() const;
    void SelectIndex(int32_t index);
    void SelectElement(std::string_view name) { SelectIndex(IndexOf(name)); }
    [[nodiscard]] int32_t IndexOf(std::string_view name) const;
    [[nodiscard]] UIElement* GetElementAt(int32_t index) const;
    [[nodiscard]] UIElement* FindTopElement(std::string_view name) const { return GetElementAt(IndexOf(name)); }
    // The same two operations under the names the layout viewer steps through them with.
    [[nodiscard]] UIElement* GetTopElement(int32_t index) const { return GetElementAt(index); }
    void SelectElementAt(int32_t index) { SelectIndex(index); }
    [[nodiscard]] UIElement* FindElement(std::string_view name) const;
    [[nodiscard]] UIElement* FindElementIn(std::string_view first, std::string_view name) const;
    // Element names separated by "/"; below a layer element the rest are cast names.
    [[nodiscard]] UIElement* FindElementByPath(std::string_view path) const;

    [[nodiscard]] int32_t GetSelectedIndex() const { return selected_; }
    [[nodiscard]] const std::vector<UIGroupElement*>& GetElements() const { return elements_; }
    [[nodiscard]] UIElement* GetRoot() const { return root_; }
    [[nodiscard]] const std::shared_ptr<UITextInterface>& GetTextInterface() const { return textInterface_; }
    // Puts a texture into an entry of a texture list of a sprite's project instance (the
    // project's first list for an empty name): the first entry whose name begins with
    // `entryName`, or entry `index`. False, with nothing changed, when the list, the entry or
    // the texture's view is missing.
    static bool SetCastTexture(const rk::gfnd::ResTexture* texture, ProjectInstance& project, std::string_view listName,
                               std::string_view entryName);
    static bool SetCastTextureByIndex(const rk::gfnd::ResTexture* texture, ProjectInstance& project,
                                      std::string_view listName, uint16_t index);

    // Objects handed over by elements: updated and given messages after the elements.
    void AddItem(UIElement* item);

    std::function<void(GOCUIComposition&)> onSelectionChanged;

    void Update(uint32_t phase, const rk::game::StepTiming& timing) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void OnGOCEvent(uint32_t event, rk::game::GameObject* object, void* argument) override;
    // The object's UI actions (the UI manager's action slots) reach the selected group.
    void OnAction(const rk::game::InputActionEvent& event) override;

private:
    void BuildCast(Orvanite::Cast* cast, UIElement* parent, UIGroupElement* group, UILayerElement* layerElement);
    void BuildLayerCasts(Orvanite::Layer* layer, UIElement* parent, UIGroupElement* group, UILayerElement* layerElement);
    void CollectGroups(UIElement* element);
    void RegisterInput(bool on);

    bool built_ = false;
    int32_t selected_ = -1;
    UIElement* root_ = nullptr;
    std::vector<UIGroupElement*> elements_;
    // OnAction's copy of the groups, kept so that an action allocates nothing.
    std::vector<UIGroupElement*> actionGroups_;
    std::vector<UIElement*> items_;
    Orvanite::Project* project_ = nullptr;
    void* inputExtra_ = nullptr;
    uint32_t groupParameter_ = 0;
    std::shared_ptr<UITextInterface> textInterface_;
    std::vector<rk::game::InputReceiver*> receivers_;
};

}  // namespace rk::ui
