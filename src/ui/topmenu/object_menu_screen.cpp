#include "src/ui/topmenu/object_menu_screen.h"

#include "engine/framework/game/game_object.h"

namespace app::ui {

ObjectMenuScreen::ObjectMenuScreen(TaskBase* parent, rk::game::GameObject* object)
    : CommonMenuTask(parent), object_(object) {
    if (object != nullptr) TaskBase::AddChildObject(this, object);
}

}  // namespace app::ui
