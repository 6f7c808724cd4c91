#include "src/overlay/internet_menu/league_registration.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/internet_menu/internet_matching_task.h"
#include "src/overlay/internet_menu/internet_standby_puzzle_league_task.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league.h"
#include "src/overlay/internet_menu/obj_internet_puzzle_league_select.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

template <typename Screen>
CommonMenuTask* CreateLeagueScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                   const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = Screen::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace

void RegisterLeagueScreens() {
    (void)MainMenuSeq::SetScreenCreator(ObjInternetPuzzleLeagueSelect::kMenuId,
                                        &CreateLeagueScreen<ObjInternetPuzzleLeagueSelect>);
    (void)MainMenuSeq::SetScreenCreator(ObjInternetPuzzleLeague::kMenuId, &CreateLeagueScreen<ObjInternetPuzzleLeague>);
    (void)MainMenuSeq::SetScreenCreator(InternetMatchingTask::kMenuId, &CreateLeagueScreen<InternetMatchingTask>);
    (void)MainMenuSeq::SetScreenCreator(InternetStandbyPuzzleLeagueTask::kMenuId,
                                        &CreateLeagueScreen<InternetStandbyPuzzleLeagueTask>);
}

}  // namespace app::ui
