#include "src/overlay/internet_menu/menu_panel_steps.h"

#include <string_view>

#include "engine/framework/game/game_manager.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/popup/obj_popup.h"

namespace app::ui::menu_panel_steps {

bool AreAllEnded(const rk::ui::LayerController* message, const rk::ui::LayerController* const* panels, int32_t count) {
    if (!menu_layers::IsEnded(message)) return false;
    for (int32_t i = 0; i < count; ++i) {
        if (!menu_layers::IsEnded(panels[i])) return false;
    }
    return true;
}

bool AreCursorMovesEnded(const rk::ui::LayerController* const* panels, const char* const* animations, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const std::string_view animation = animations[i];
        if ((animation == "on" || animation == "off") && !menu_layers::IsEnded(panels[i])) return false;
    }
    return true;
}

rk::game::GameObjectHandle OpenHelpPopup(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator,
                                         const char* key) {
    auto* popup = manager != nullptr ? static_cast<ObjPopup*>(ObjPopup::Create(allocator)) : nullptr;
    if (popup == nullptr) return {};
    popup->SetHelpText(key);
    popup->SetInputSlot(0);
    manager->AddGameObject(popup);
    return rk::game::GameObjectHandle(popup);
}

}  // namespace app::ui::menu_panel_steps
