#pragma once

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/outgameobject/main_menu_base_task.h"
#include "src/ui/outgameobject/outgame_object.h"

// Lets task code hold a game-object screen as a task: the object dies with the task, and
// the task may be left when the screen may (an out-game screen), when the object has been
// killed (a plain object), or once the object is gone.
class DeprecatedTask final : public MainMenuBaseTask {
public:
    // A plain object: the task passes through the close states first.
    DeprecatedTask(TaskBase* parent, rk::game::GameObject* object);
    // An out-game screen: the task asks the screen from its first update on.
    DeprecatedTask(TaskBase* parent, app::ui::OutgameObject* screen);

    [[nodiscard]] bool CanLeave() override;

private:
    rk::game::GameObjectHandle screen_;
    rk::game::GameObjectHandle object_;
};
