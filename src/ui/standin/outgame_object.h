#pragma once

#include "engine/framework/game/game_object.h"

namespace app::ui {

// The game-object screen base as task code sees it: whether the screen may be left.
class OutgameObject : public rk::game::GameObject {
public:
    using rk::game::GameObject::GameObject;
    [[nodiscard]] virtual bool CanLeave() { return true; }
};

}  // namespace app::ui
