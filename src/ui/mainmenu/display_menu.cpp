#include "src/ui/mainmenu/display_menu.h"

#include <algorithm>

#include "engine/framework/game/game_object.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/manager/ui_object_setup.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"

namespace app::ui {
namespace {

constexpr const char* kMenuObjectName = "Menu";
constexpr const char* kMenuActionNames[] = {"MenuAdvance", "MenuBack", "MenuUp", "MenuDown", "MenuLeft", "MenuRight"};

bool IsNestedId(const std::vector<DisplayMenu::NestedLayer>& nested, uint32_t index) {
    return std::any_of(nested.begin(), nested.end(),
                       [index](const DisplayMenu::NestedLayer& entry) { return entry.id == index; });
}

rk::ui::LayerController* FindController(const rk::ui::GOCSprite* sprite, uint32_t id) {
    for (rk::ui::LayerController* controller : sprite->GetControllers()) {
        if (controller != nullptr && controller->GetId() == id) return controller;
    }
    return nullptr;
}

}  // namespace

bool DisplayMenu::Setup(const Description& description) {
    owner = description.owner;
    packageName = description.packageName;
    layerNames = description.layerNames;
    nested = description.nested;
    layerCount = description.layerCount;
    rk::ui::ResOrvaniteProject* project = packageName != nullptr ? rk::ui::GetProjectResource(packageName) : nullptr;
    if (owner == nullptr || project == nullptr || (layerCount > 0 && layerNames == nullptr)) return false;

    rk::ui::UIObjectDesc desc;
    desc.gameObject = owner;
    desc.sprite.project = project;
    desc.sprite.name = kMenuObjectName;
    desc.sprite.drawPriority = kDrawPriority;
    desc.inputBinder = [](std::vector<const char*>& actions, std::vector<const char*>& /*axes*/) {
        for (const char* action : kMenuActionNames) actions.push_back(action);
    };
    sprite = rk::ui::SetupUIObject(desc);
    if (sprite == nullptr) return false;
    for (uint32_t i = 0; i < layerCount; ++i) {
        if (IsNestedId(nested, i) || layerNames[i] == nullptr) continue;
        (void)sprite->CreateLayerController(packageName, layerNames[i], static_cast<uint16_t>(i));
    }
    for (const NestedLayer& entry : nested) {
        rk::ui::LayerController* parent = FindController(sprite, entry.layerIndex);
        Orvanite::Cast* cast = parent != nullptr && entry.castName != nullptr ? parent->FindCastDeep(entry.castName) : nullptr;
        if (cast != nullptr) (void)parent->GetRefCastLayerOf(cast, entry.id);
    }
    composition = static_cast<rk::ui::GOCUIComposition*>(owner->CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
    if (composition != nullptr) {
        composition->Setup(rk::ui::GOCUIComposition::SetupDesc{});
        owner->AddComponent(composition);
        composition->BuildElements(sprite->GetProject());
        composition->StartElements();
    }
    return true;
}

bool DisplayMenu::AreAnimationsDone() const {
    if (sprite == nullptr) return true;
    const auto& controllers = sprite->GetControllers();
    return std::all_of(controllers.begin(), controllers.end(), [](const rk::ui::LayerController* controller) {
        return controller == nullptr || controller->IsAnimationEnd();
    });
}

}  // namespace app::ui
