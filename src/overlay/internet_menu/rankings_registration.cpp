#include "src/overlay/internet_menu/rankings_registration.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/internet_menu/obj_internet_rate_ranking.h"
#include "src/overlay/internet_menu/obj_internet_score_ranking.h"
#include "src/overlay/internet_menu/obj_internet_score_ranking_menu.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

CommonMenuTask* HoldRankingScreen(TaskBase* parent, rk::game::GameManager* manager, rk::game::GameObject* screen) {
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

CommonMenuTask* CreateScoreRankingMenu(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                       const MenuScreenSetup& setup) {
    if (manager == nullptr) return nullptr;
    auto* menu = static_cast<ObjInternetScoreRankingMenu*>(ObjInternetScoreRankingMenu::Create(manager->GetAllocator()));
    menu->SetEntryRecord({setup.record[0], setup.record[1]});
    return HoldRankingScreen(parent, manager, menu);
}

template <typename Screen>
CommonMenuTask* CreateRankingScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                    const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    return HoldRankingScreen(parent, manager, Screen::Create(manager->GetAllocator()));
}

}  // namespace

void RegisterRankingScreens() {
    (void)MainMenuSeq::SetScreenCreator(ObjInternetScoreRankingMenu::kMenuId, &CreateScoreRankingMenu);
    (void)MainMenuSeq::SetScreenCreator(ObjInternetScoreRanking::kMenuId, &CreateRankingScreen<ObjInternetScoreRanking>);
    (void)MainMenuSeq::SetScreenCreator(ObjInternetRateRanking::kMenuId, &CreateRankingScreen<ObjInternetRateRanking>);
}

}  // namespace app::ui
