#include "src/overlay/mydata/mydata_screen_layers.h"

#include <cstdint>
#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {

void MakeMydataScreenLayers(rk::ui::GOCSprite* sprite, const char* scene, std::span<const MydataScreenLayer> table,
                            std::span<rk::ui::LayerController*> made) {
    for (size_t i = 0; i < table.size() && i < made.size(); ++i) {
        made[i] = menu_layers::MakeLayer(sprite, scene, table[i].name, static_cast<uint16_t>(i), table[i].visible);
    }
}

rk::ui::LayerController* FindMydataScreenLayer(std::span<const MydataScreenLayer> table,
                                               std::span<rk::ui::LayerController* const> made, const char* name) {
    for (size_t i = 0; i < table.size() && i < made.size(); ++i) {
        if (std::string_view(table[i].name) == name) return made[i];
    }
    return nullptr;
}

rk::ui::UIShape* AddMydataPointerShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer,
                                       const char* cast, uint32_t priority, uint32_t id) {
    if (collider == nullptr || layer == nullptr) return nullptr;
    Orvanite::Cast* found = layer->FindCastDeep(cast);
    rk::ui::UIShape* shape = found != nullptr ? collider->AddCastQuadShape(priority, found) : nullptr;
    if (shape != nullptr) shape->SetUserValue(reinterpret_cast<const void*>(static_cast<uintptr_t>(id)));
    return shape;
}

namespace {

rk::ui::UITextElement* FindMydataText(rk::ui::GOCUIComposition* composition, const char* element) {
    if (composition == nullptr) return nullptr;
    return dynamic_cast<rk::ui::UITextElement*>(composition->FindElement(element));
}

}  // namespace

void SetMydataTextVariable(rk::ui::GOCUIComposition* composition, const char* element, const char* variable,
                           std::string_view value) {
    if (rk::ui::UITextElement* text = FindMydataText(composition, element)) text->SetVariable(variable, value);
}

void SetMydataTextVariableKey(rk::ui::GOCUIComposition* composition, const char* element, const char* variable,
                              const char* key) {
    if (rk::ui::UITextElement* text = FindMydataText(composition, element)) text->SetVariableKey(variable, key);
}

CommonMenuTask* AddMydataScreen(TaskBase* parent, rk::game::GameManager* manager,
                                rk::game::GameObject* (*create)(qel::fnd::IAllocator*)) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace app::ui
