#include "engine/devtools/ui/orvanite_viewer_control.h"

#include <algorithm>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/framework/game/goc_input.h"
#include "engine/framework/game/input_manager.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_group_element.h"
#include "engine/ui/manager/ui_object_setup.h"
#include "engine/ui/sprite/goc_sprite.h"

namespace rk::ui {
namespace {

constexpr int32_t kLowestPriority = 0;
constexpr int32_t kHighestPriority = 255;

const rk::game::GameObjectClass kClass(OrvaniteViewerControl::kClassName, sizeof(OrvaniteViewerControl),
                                       &OrvaniteViewerControl::Create);

}  // namespace

const rk::game::GameObjectClass* OrvaniteViewerControl::GetStaticClass() { return &kClass; }

rk::game::GameObject* OrvaniteViewerControl::Create(qel::fnd::IAllocator* allocator) {
    // A failed allocation gives null and constructs nothing.
    return allocator != nullptr ? new (allocator) OrvaniteViewerControl(allocator) : nullptr;
}

OrvaniteViewerControl::OrvaniteViewerControl(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {}

OrvaniteViewerControl::~OrvaniteViewerControl() = default;

void OrvaniteViewerControl::SetDrawPriority(int32_t priority) {
    drawPriority_ = static_cast<uint8_t>(std::clamp(priority, kLowestPriority, kHighestPriority));
    if (sprite_ != nullptr) sprite_->SetDrawPriority(drawPriority_);
}

void OrvaniteViewerControl::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    uiData_ = std::make_shared<UIObjectData>();
    UIObjectDesc desc;
    desc.gameObject = this;
    desc.sprite.project = project_;
    desc.sprite.name = kClassName;
    desc.sprite.drawPriority = drawPriority_;
    desc.input.enabled = 1;
    sprite_ = SetupUIObject(desc);
    if (sprite_ == nullptr || sprite_->GetProject() == nullptr) return;
    auto* composition = static_cast<GOCUIComposition*>(CreateComponent(GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    AddComponent(composition);
    composition->BuildElements(sprite_->GetProject());
}

void OrvaniteViewerControl::EarlyUpdate(const rk::game::StepTiming& /*timing*/) { CycleSelection(); }

void OrvaniteViewerControl::CycleSelection() {
    const auto* input = static_cast<const rk::game::GOCInput*>(GetComponent(rk::game::GOCInput::GetStaticClass()));
    const rk::game::InputReceiver* receiver = input != nullptr ? input->GetReceiver() : nullptr;
    if (receiver == nullptr || (receiver->GetActionValue(kCycleActionSlot) & rk::game::kActionPressed) == 0) return;
    auto* composition = static_cast<GOCUIComposition*>(GetComponent(GOCUIComposition::GetStaticClass()));
    if (composition == nullptr) return;
    const auto count = static_cast<int32_t>(composition->GetElements().size());
    if (count <= 0) return;
    int32_t index = composition->GetSelectedIndex();
    for (int32_t tried = 0; tried < count; ++tried) {
        // From no selection (-1) the first candidate is element 0.
        index = (index + 1) % count;
        const UIGroupElement* element = composition->GetElements()[static_cast<size_t>(index)];
        if (element != nullptr && element->CountSelectable() > 0) {
            composition->SelectIndex(index);
            return;
        }
    }
}

}  // namespace rk::ui
