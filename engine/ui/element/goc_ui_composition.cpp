#include "engine/ui/element/goc_ui_composition.h"

#include <algorithm>
#include <utility>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/go_component_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/ui/element/ui_element_type_registry.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/manager/ui_manager.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace rk::ui {
namespace {

const rk::game::GOComponentClass kCompositionClass{"GOCUIComposition", &GOCUIComposition::kClassNode, nullptr,
                                                   &rk::game::kEngineComponentFamily, sizeof(GOCUIComposition),
                                                   &GOCUIComposition::Create, 16, nullptr};

constexpr std::string_view kHitCastName = UIElement::kHitCastName;
constexpr uint32_t kNullCastKind = 0;

bool IsReference(const Orvanite::Cast* cast) { return cast->GetKind() == Orvanite::kCastKindReference; }

// Finds a named element below `from` (depth first, `from` excluded).
class NamedElementSearch final : public UIElementVisitor {
public:
    NamedElementSearch(std::string_view name, const UIElement* from) : name_(name), from_(from) {}
    void Enter(UIElement& element) override {
        if (found == nullptr && &element != from_ && element.GetName() == name_) found = &element;
    }
    void Leave(UIElement& /*element*/) override {}
    UIElement* found = nullptr;

private:
    std::string_view name_;
    const UIElement* from_;
};

UIElement* FindBelow(UIElement* from, std::string_view name) {
    if (from == nullptr) return nullptr;
    NamedElementSearch search(name, from);
    from->Visit(search);
    return search.found;
}

}  // namespace

// Layer element.

UILayerElement::UILayerElement(qel::fnd::IAllocator* allocator, std::string_view name, rk::game::GOComponent* owner,
                               Orvanite::Layer* shown)
    : UIElement(allocator, name, owner), shown_(shown) {
    SetTypeName(kTypeName);
}

UILayerElement::~UILayerElement() {
    for (UIGroupElement* group : groups_) group->Release();
}

void UILayerElement::AddGroup(UIGroupElement* group) {
    group->AddRef();
    groups_.push_back(group);
}

// Composition.

const rk::game::ClassNode GOCUIComposition::kClassNode{&rk::game::GOComponent::kClassNode};
const rk::game::GOComponentClass* GOCUIComposition::GetStaticClass() { return &kCompositionClass; }

rk::game::GOComponent* GOCUIComposition::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) GOCUIComposition(allocator) : nullptr;
}

GOCUIComposition::GOCUIComposition(qel::fnd::IAllocator* allocator) : GOComponent(allocator) {
    SetClassRecord(&kCompositionClass);
    SetFlags(kFlagAttachEvent | kFlagDetachEvent);
    SetUpdatePhase(kUpdatePhase, true);
    // Pointer and button messages of every kind reach the elements.
    SetMessageMask(rk::fnd::Message::kAllTargets);
}

GOCUIComposition::~GOCUIComposition() {
    Clear();
    for (UIElement* item : items_) item->Release();
}

void GOCUIComposition::Setup(const SetupDesc& desc) {
    SetUpdatePriority(kUpdatePhase, static_cast<int8_t>(desc.updatePriority));
    inputExtra_ = desc.inputExtra;
    groupParameter_ = desc.groupParameter;
}

void GOCUIComposition::BuildElements(Orvanite::Project* project) {
    std::vector<std::string_view> names;
    if (project != nullptr) {
        for (const auto& scene : project->GetScenes()) names.push_back(scene->GetName());
    }
    BuildElementsFromScenes(project, names);
}

void GOCUIComposition::BuildSceneElements(Orvanite::Project* project, std::string_view sceneName) {
    BuildElementsFromScenes(project, {sceneName});
}

void GOCUIComposition::BuildElementsFromScenes(Orvanite::Project* project, const std::vector<std::string_view>& sceneNames) {
    Clear();
    project_ = project;
    root_ = new (GetAllocator()) UILayerElement(GetAllocator(), "", this, nullptr);
    root_->AddRef();
    if (project_ != nullptr) {
        for (const auto& scene : project_->GetScenes()) {
            if (std::find(sceneNames.begin(), sceneNames.end(), scene->GetName()) == sceneNames.end()) continue;
            // A copy: building may not change the scene's list, but it must not depend on that.
            const std::vector<std::shared_ptr<Orvanite::Layer>> layers = scene->GetLayers();
            for (const auto& layer : layers) {
                if (layer->GetName().starts_with(kSkippedLayerPrefix)) continue;
                auto* layerElement = new (GetAllocator()) UILayerElement(GetAllocator(), layer->GetName(), this, layer.get());
                root_->AddChild(layerElement);
                BuildLayerCasts(layer.get(), layerElement, nullptr, layerElement);
            }
        }
    }
    CollectGroups(root_);
    RegisterInput(true);
    if (inputExtra_ != nullptr) {
        // The extra is the caller's; groups receive it through their input handlers.
        for (UIGroupElement* group : elements_) group->AddInputHandler(static_cast<UIElementInputHandler*>(inputExtra_));
    }
    SelectIndex(0);
}

void GOCUIComposition::BuildLayerCasts(Orvanite::Layer* layer, UIElement* parent, UIGroupElement* group,
                                       UILayerElement* layerElement) {
    if (layer == nullptr) return;
    for (Orvanite::Cast* cast : layer->GetRootCasts()) BuildCast(cast, parent, group, layerElement);
}

void GOCUIComposition::BuildCast(Orvanite::Cast* cast, UIElement* parent, UIGroupElement* group, UILayerElement* layerElement) {
    if (cast == nullptr) return;
    const std::string_view name = cast->GetName();
    if (cast->GetKind() == kNullCastKind && name.starts_with(kGroupPrefix)) {
        const auto* manager = static_cast<const UIManager*>(GetService(UIManager::GetStaticClass()));
        const uint32_t wrap = manager != nullptr ? manager->GetSettingC() : UIGroupElement::kDefaultWrapMode;
        auto* made = new (GetAllocator()) UIGroupElement(GetAllocator(), cast, this, UIGroupElement::kLayoutDecideAtStart, wrap);
        parent->AddChild(made);
        layerElement->AddGroup(made);
        for (Orvanite::Cast* child : cast->GetChildren()) BuildCast(child, made, made, layerElement);
        return;
    }
    if (group != nullptr && name != kHitCastName) {
        if (UIElement* element = CreateElementFromCast(GetAllocator(), cast, this)) {
            parent->AddChild(element);
            group->AddItem(element);
            element->Release();  // the parent and the group hold it
            if (IsReference(cast)) BuildLayerCasts(cast->GetShownLayer(), element, group, layerElement);
            for (Orvanite::Cast* child : cast->GetChildren()) BuildCast(child, element, group, layerElement);
            return;
        }
    }
    if (!IsReference(cast)) {
        for (Orvanite::Cast* child : cast->GetChildren()) BuildCast(child, parent, group, layerElement);
        return;
    }
    if (cast->GetShownLayer() == nullptr) return;
    auto* shown = new (GetAllocator()) UILayerElement(GetAllocator(), name, this, cast->GetShownLayer());
    parent->AddChild(shown);
    BuildLayerCasts(cast->GetShownLayer(), shown, nullptr, shown);
    for (Orvanite::Cast* child : cast->GetChildren()) BuildCast(child, shown, nullptr, shown);
}

void GOCUIComposition::CollectGroups(UIElement* element) {
    if (auto* layerElement = dynamic_cast<UILayerElement*>(element)) {
        for (UIGroupElement* group : layerElement->GetGroups()) {
            group->AddRef();
            elements_.push_back(group);
        }
    }
    for (UIElement* child : element->GetChildren()) CollectGroups(child);
}

void GOCUIComposition::RegisterInput(bool on) {
    for (rk::game::InputReceiver* receiver : receivers_) {
        receiver->RemoveInputListener(this);
        receiver->Release();
    }
    receivers_.clear();
    built_ = false;
    const rk::game::GameObject* object = GetOwner();
    if (!on || object == nullptr) return;
    const auto* input = static_cast<rk::game::GOCInput*>(GetSiblingComponent(rk::game::GOCInput::GetStaticClass()));
    if (input == nullptr || input->GetReceiver() == nullptr) return;
    rk::game::InputReceiver* receiver = input->GetReceiver();
    receiver->AddRef();
    receiver->AddInputListener(this);
    receivers_.push_back(receiver);
    built_ = true;
}

void GOCUIComposition::Clear() {
    RegisterInput(false);
    for (UIGroupElement* group : elements_) group->Release();
    elements_.clear();
    selected_ = -1;
    if (root_ != nullptr) root_->Release();
    root_ = nullptr;
}

void GOCUIComposition::StartElements() {
    for (UIGroupElement* group : elements_) group->Start();
}

bool GOCUIComposition::AreElementsReady() const {
    return std::all_of(elements_.begin(), elements_.end(), [](const UIGroupElement* group) { return group->IsReady(); });
}

void GOCUIComposition::SelectIndex(int32_t index) {
    const auto count = static_cast<int32_t>(elements_.size());
    if (selected_ >= 0 && selected_ < count) elements_[static_cast<size_t>(selected_)]->SetSelectedMark(false);
    if (index != selected_) {
        selected_ = index;
        if (onSelectionChanged) onSelectionChanged(*this);
    }
    if (selected_ >= 0 && selected_ < count) elements_[static_cast<size_t>(selected_)]->SetSelectedMark(true);
}

int32_t GOCUIComposition::IndexOf(std::string_view name) const {
    const UIElement* found = FindElement(name);
    const auto at = std::find(elements_.begin(), elements_.end(), found);
    return found != nullptr && at != elements_.end() ? static_cast<int32_t>(at - elements_.begin()) : -1;
}

UIElement* GOCUIComposition::GetElementAt(int32_t index) const {
    return index >= 0 && index < static_cast<int32_t>(elements_.size()) ? elements_[static_cast<size_t>(index)] : nullptr;
}

UIElement* GOCUIComposition::FindElement(std::string_view name) const { return FindBelow(root_, name); }

UIElement* GOCUIComposition::FindElementIn(std::string_view first, std::string_view name) const {
    return FindBelow(FindBelow(root_, first), name);
}

UIElement* GOCUIComposition::FindElementByPath(std::string_view path) const {
    UIElement* at = root_;
    size_t start = 0;
    while (at != nullptr && start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == path.size()) break;
            continue;
        }
        at = FindBelow(at, part);
    }
    return at != root_ ? at : nullptr;
}

void GOCUIComposition::AddItem(UIElement* item) {
    if (item == nullptr) return;
    item->AddRef();
    items_.push_back(item);
}

void GOCUIComposition::Update(uint32_t phase, const rk::game::StepTiming& timing) {
    if (phase != kUpdatePhase) return;
    for (UIGroupElement* group : elements_) group->Update(timing.deltaTime);
    for (UIElement* item : items_) item->Update(timing.deltaTime);
}

bool GOCUIComposition::ProcessMessage(rk::fnd::Message& message) {
    bool handled = false;
    for (UIGroupElement* group : elements_) handled = group->OnMessage(message) || handled;
    for (UIElement* item : items_) handled = item->OnMessage(message) || handled;
    return handled;
}

void GOCUIComposition::OnAction(const rk::game::InputActionEvent& event) {
    if (event.slot < 0) return;
    UIElementInput input;
    input.action = static_cast<uint32_t>(event.slot);
    input.flags = event.bits;
    // Only the selected group takes input (its mark); the copy guards against a handler
    // that rebuilds the tree. It is made in a buffer kept from action to action, taken out
    // while in use, so an action within an action fills an empty one of its own.
    std::vector<UIGroupElement*> groups = std::exchange(actionGroups_, {});
    groups.assign(elements_.begin(), elements_.end());
    for (UIGroupElement* group : groups) {
        group->AddRef();
        group->OnInput(input);
        group->Release();
        if (input.handled) break;
    }
    groups.clear();
    actionGroups_ = std::move(groups);
}

void GOCUIComposition::OnGOCEvent(uint32_t event, rk::game::GameObject* /*object*/, void* /*argument*/) {
    if (event == kEventAttached) {
        const auto* manager = static_cast<const UIManager*>(GetService(UIManager::GetStaticClass()));
        textInterface_ = manager != nullptr ? manager->GetTextInterface() : nullptr;
    } else if (event == kEventDetached) {
        Clear();
        textInterface_.reset();
        for (UIElement* item : items_) item->Release();
        items_.clear();
    }
}

bool GOCUIComposition::SetCastTexture(const rk::gfnd::ResTexture* texture, ProjectInstance& project,
                                      std::string_view listName, std::string_view entryName) {
    return SetProjectTexture(texture, project, listName, entryName);
}

bool GOCUIComposition::SetCastTextureByIndex(const rk::gfnd::ResTexture* texture, ProjectInstance& project,
                                             std::string_view listName, uint16_t index) {
    return SetProjectTextureAt(texture, project, listName, index);
}

}  // namespace rk::ui
