#include "src/ui/topmenu/top_menus.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/outgame_context.h"
#include "src/ui/topmenu/later_menu_screen.h"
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

// The sequence's record holds the first byte (the returning flag, or the endless menu's
// origin) and the first panel or item.
uint16_t SetupU16(const MenuScreenSetup& setup) { return static_cast<uint16_t>(setup.record[0] | (setup.record[1] << 8)); }

CommonMenuTask* Hold(TaskBase* parent, rk::game::GameManager* manager, rk::game::GameObject* object) {
    if (manager == nullptr || object == nullptr) return nullptr;
    manager->AddGameObject(object);
    return new ObjectMenuScreen(parent, object);
}

CommonMenuTask* CreateMainMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                               const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* menu = static_cast<ObjMainMenu*>(ObjMainMenu::Create(manager->GetAllocator()));
    menu->SetSetup(SetupU16(setup));
    return Hold(parent, manager, menu);
}

void StoreSetup(ObjHitorideMenu* menu, const MenuScreenSetup& setup) { menu->StoreSetupU16(SetupU16(setup)); }
void StoreSetup(ObjMinnadeMenu* menu, const MenuScreenSetup& setup) { menu->StoreSetupU16(SetupU16(setup)); }
void StoreSetup(ObjTokotonMenu* menu, const MenuScreenSetup& setup) {
    menu->StoreSetupQword(setup.record[0] | (uint64_t{setup.record[1]} << ObjTokotonMenu::kPanelShift));
}

template <typename Menu>
CommonMenuTask* CreatePanelMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* menu = static_cast<Menu*>(Menu::Create(manager->GetAllocator()));
    StoreSetup(menu, setup);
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
    // Every other menu screen, until it is built: the "not ready" notice, then back.
    OutgameContext::Current().unbuiltMenuScreen = &CreateLaterMenuScreen;
}

}  // namespace app::ui
