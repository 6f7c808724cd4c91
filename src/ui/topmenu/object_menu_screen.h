#pragma once
#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/main_menu/main_menu_seq.h"

namespace rk::game {
class GameObject;
}

namespace app::ui {

// A menu screen object as the main-menu sequence holds its screens: a task the object dies
// with. The screen has asked for the change itself when the sequence closes it, so it may be
// left at once.
class ObjectMenuScreen final : public CommonMenuTask {
public:
    ObjectMenuScreen(TaskBase* parent, rk::game::GameObject* object);
    void Update() override {}
    [[nodiscard]] bool CanLeave() override { return true; }
    [[nodiscard]] rk::game::GameObject* GetObject() const { return object_.Get(); }

private:
    rk::game::GameObjectHandle object_;
};

}  // namespace app::ui
