#include "src/ui/topmenu/top_menus.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/obj_main_menu.h"
#include "src/ui/topmenu/object_menu_screen.h"
#include "src/ui/topmenu/panel_menu.h"

namespace app::ui {
namespace {

constexpr uint32_t kScreenMain = 1;
constexpr uint32_t kScreenSolo = 3;
constexpr uint32_t kScreenSoloEndless = 4;
constexpr uint32_t kScreenTogether = 5;
constexpr uint32_t kScreenTogetherEndless = 6;
constexpr uint32_t kScreenOnlineEndless = 30;

CommonMenuTask* Hold(TaskBase* parent, rk::game::GameManager* manager, rk::game::GameObject* object) {
    if (manager == nullptr || object == nullptr) return nullptr;
    manager->AddGameObject(object);
    return new ObjectMenuScreen(parent, object);
}

CommonMenuTask* CreateMainMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                               const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* menu = static_cast<ObjMainMenu*>(ObjMainMenu::Create(manager->GetAllocator()));
    menu->SetSetup(static_cast<uint16_t>(setup.record[0] | (setup.record[1] << 8)));
    return Hold(parent, manager, menu);
}

template <typename Menu>
CommonMenuTask* CreatePanelMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* menu = static_cast<Menu*>(Menu::Create(manager->GetAllocator()));
    menu->SetSetup(setup.record[0], setup.record[1]);
    return Hold(parent, manager, menu);
}

}  // namespace

void RegisterTopMenus() {
    (void)MainMenuSeq::SetScreenCreator(kScreenMain, &CreateMainMenu);
    (void)MainMenuSeq::SetScreenCreator(kScreenSolo, &CreatePanelMenu<ObjHitorideMenu>);
    (void)MainMenuSeq::SetScreenCreator(kScreenTogether, &CreatePanelMenu<ObjMinnadeMenu>);
    for (uint32_t id : {kScreenSoloEndless, kScreenTogetherEndless, kScreenOnlineEndless}) {
        (void)MainMenuSeq::SetScreenCreator(id, &CreatePanelMenu<ObjTokotonMenu>);
    }
}

}  // namespace app::ui
