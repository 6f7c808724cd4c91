#include "src/ui/topmenu/later_menu_screen.h"

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object.h"
#include "src/ui/topmenu/later_notice.h"

namespace app::ui {

LaterMenuScreen::LaterMenuScreen(TaskBase* parent, rk::game::GameManager* manager)
    : CommonMenuTask(parent), manager_(manager) {}

void LaterMenuScreen::Update() {
    if (left_) return;
    if (!opened_) {
        opened_ = true;
        notice_ = rk::game::GameObjectHandle(CreateLaterNotice(manager_));
    }
    const rk::game::GameObject* notice = notice_.Get();
    if (notice != nullptr && !notice->IsKilled()) return;
    left_ = true;
    MainMenuSeq::RequestScreen(MainMenuSeq::kScreenBack);
}

CommonMenuTask* CreateLaterMenuScreen(TaskBase* parent, rk::game::GameManager* manager, uint32_t /*screenId*/,
                                      const MenuScreenSetup& /*setup*/) {
    return new LaterMenuScreen(parent, manager);
}

}  // namespace app::ui
