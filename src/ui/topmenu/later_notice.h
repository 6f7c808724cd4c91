#pragma once

namespace rk::game {
class GameManager;
class GameObject;
}

namespace app::ui {

// The text key of the notice a menu shows for an entry whose screens come in a later build.
inline constexpr const char* kLaterNoticeKey = "MENU_later_notice";

// A one-button message window with that notice, added to the owner's game; it closes and
// goes by itself. Null without a game.
[[nodiscard]] rk::game::GameObject* CreateLaterNotice(rk::game::GameObject* owner);
// The same notice added to a game directly (a task screen has no game object of its own).
[[nodiscard]] rk::game::GameObject* CreateLaterNotice(rk::game::GameManager* manager);

}  // namespace app::ui
