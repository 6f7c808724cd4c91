#include "src/overlay/mydata/mydata_screen_layers.h"

#include <string_view>

#include "engine/framework/game/game_manager.h"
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

CommonMenuTask* AddMydataScreen(TaskBase* parent, rk::game::GameManager* manager,
                                rk::game::GameObject* (*create)(qel::fnd::IAllocator*)) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace app::ui
