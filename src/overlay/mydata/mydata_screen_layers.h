#pragma once
#include <cstdint>
#include <span>
#include <string_view>

#include "src/overlay/main_menu/main_menu_seq.h"

namespace qel::fnd {
class IAllocator;
}
namespace rk::game {
class GameManager;
class GameObject;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUICollider;
class GOCUIComposition;
class LayerController;
class UIShape;
}  // namespace rk::ui

namespace app::ui {

// A layer of a player-data screen's layout and whether it shows from the start.
struct MydataScreenLayer {
    const char* name;
    bool visible;
};

// The screen's layers in table order, each layer's id its place in the table.
void MakeMydataScreenLayers(rk::ui::GOCSprite* sprite, const char* scene, std::span<const MydataScreenLayer> table,
                            std::span<rk::ui::LayerController*> made);
// The made layer of the named table entry, or null.
[[nodiscard]] rk::ui::LayerController* FindMydataScreenLayer(std::span<const MydataScreenLayer> table,
                                                             std::span<rk::ui::LayerController* const> made,
                                                             const char* name);
// A hit shape of `priority` on the named cast of the layer, whose user value is `id`; null
// without the collider, the layer or the cast.
[[nodiscard]] rk::ui::UIShape* AddMydataPointerShape(rk::ui::GOCUICollider* collider, rk::ui::LayerController* layer,
                                                     const char* cast, uint32_t priority, uint32_t id);
// A variable of a text element of the composition set to a value or to a text key's text;
// nothing without the composition or the element.
void SetMydataTextVariable(rk::ui::GOCUIComposition* composition, const char* element, const char* variable,
                           std::string_view value);
void SetMydataTextVariableKey(rk::ui::GOCUIComposition* composition, const char* element, const char* variable,
                              const char* key);
// The menu screen running a player-data screen object the manager adds, or null without one.
[[nodiscard]] CommonMenuTask* AddMydataScreen(TaskBase* parent, rk::game::GameManager* manager,
                                              rk::game::GameObject* (*create)(qel::fnd::IAllocator*));

}  // namespace app::ui
