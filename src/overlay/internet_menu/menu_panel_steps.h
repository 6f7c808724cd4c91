#pragma once
#include <cstdint>

#include "engine/framework/game/game_object_handle.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace qel::fnd {
class IAllocator;
}  // namespace qel::fnd
namespace rk::game {
class GameManager;
}  // namespace rk::game
namespace rk::ui {
class LayerController;
}  // namespace rk::ui

// Steps the online menus' panel screens take alike: the cursor's way between panels, the
// waits for their animations, and the help windows they open over themselves.
namespace app::ui::menu_panel_steps {

// The panel an arrow leads to from `item`, which names its neighbour in each direction.
template <typename Item>
[[nodiscard]] int32_t ArrowNeighbour(const Item& item, uint32_t slot) {
    return slot == menu_action::kUp     ? item.up
           : slot == menu_action::kDown ? item.down
           : slot == menu_action::kLeft ? item.left
                                        : item.right;
}

// Whether `message` and every one of the `count` panels have played their animations out.
[[nodiscard]] bool AreAllEnded(const rk::ui::LayerController* message, const rk::ui::LayerController* const* panels,
                               int32_t count);

// The loops never end: only the panels a cursor move lit ("on") or put out ("off") are
// waited for, so a cursor animation never holds the keys.
[[nodiscard]] bool AreCursorMovesEnded(const rk::ui::LayerController* const* panels, const char* const* animations,
                                       int32_t count);

// Opens a help window with the text under `key` on the first player's input; an empty handle
// without a game.
[[nodiscard]] rk::game::GameObjectHandle OpenHelpPopup(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator,
                                                       const char* key);

}  // namespace app::ui::menu_panel_steps
