#include "src/overlay/internet_menu/replay_posting_registration.h"

#include "engine/framework/game/game_manager.h"
#include "src/overlay/internet_menu/gumogumo_bs_task.h"
#include "src/overlay/internet_menu/internet_toukou_task.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/topmenu/object_menu_screen.h"

namespace app::ui {
namespace {

template <typename Screen>
CommonMenuTask* CreateReplayScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*id*/,
                                   const MenuScreenSetup& /*setup*/) {
    if (manager == nullptr) return nullptr;
    rk::game::GameObject* screen = Screen::Create(manager->GetAllocator());
    if (screen == nullptr) return nullptr;
    manager->AddGameObject(screen);
    return new ObjectMenuScreen(parent, screen);
}

}  // namespace

void RegisterReplayPostingScreens() {
    (void)MainMenuSeq::SetScreenCreator(InternetToukouTask::kMenuId, &CreateReplayScreen<InternetToukouTask>);
    (void)MainMenuSeq::SetScreenCreator(InternetToukouTask::kMenuIdFromBroadcast, &CreateReplayScreen<InternetToukouTask>);
    (void)MainMenuSeq::SetScreenCreator(GumogumoBSTask::kMenuId, &CreateReplayScreen<GumogumoBSTask>);
}

}  // namespace app::ui
