#include "src/overlay/internet_menu/club_registration.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/internet_menu/internet_club_matching_task.h"
#include "src/overlay/internet_menu/internet_club_prev_task.h"
#include "src/overlay/internet_menu/internet_club_select_task.h"
#include "src/overlay/internet_menu/internet_club_standby_task.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

template <typename Screen>
CommonMenuTask* CreateClubScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                 const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = Screen::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

// Watching rooms is the club select in its spectate mode.
CommonMenuTask* CreateSpectateSelect(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                     const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    auto* screen = static_cast<InternetClubSelectTask*>(InternetClubSelectTask::Create(manager->GetAllocator()));
    if (screen == nullptr) return nullptr;
    screen->SetSpectateMode(true);
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace

void RegisterClubScreens() {
    (void)MainMenuSeq::SetScreenCreator(InternetClubPrevTask::kMenuId, &CreateClubScreen<InternetClubPrevTask>);
    (void)MainMenuSeq::SetScreenCreator(InternetClubSelectTask::kMenuId, &CreateClubScreen<InternetClubSelectTask>);
    (void)MainMenuSeq::SetScreenCreator(InternetClubSelectTask::kSpectateMenuId, &CreateSpectateSelect);
    (void)MainMenuSeq::SetScreenCreator(InternetClubMatchingTask::kMenuId, &CreateClubScreen<InternetClubMatchingTask>);
    (void)MainMenuSeq::SetScreenCreator(InternetClubStandByTask::kMenuId, &CreateClubScreen<InternetClubStandByTask>);
}

}  // namespace app::ui
