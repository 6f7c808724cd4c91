#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/main_menu/main_menu_seq.h"
#include "src/ui/outgameobject/common_menu_task.h"

namespace app::ui {

// The menu screen of an id whose screen is not built yet: it shows the "not ready" notice
// and, once the player has closed it, goes back to the screen it came from, so that no entry
// leaves the player on an empty screen.
class LaterMenuScreen final : public CommonMenuTask {
public:
    LaterMenuScreen(TaskBase* parent, rk::game::GameManager* manager);
    void Update() override;

private:
    rk::game::GameManager* manager_;
    rk::game::GameObjectHandle notice_;
    bool opened_ = false;
    bool left_ = false;
};

// A `MenuScreenCreator` that makes a LaterMenuScreen.
[[nodiscard]] CommonMenuTask* CreateLaterMenuScreen(TaskBase* parent, rk::game::GameManager* manager,
                                                    uint32_t screenId, const MenuScreenSetup& setup);

}  // namespace app::ui
