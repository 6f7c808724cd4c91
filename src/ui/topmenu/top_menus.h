#pragma once

namespace app::ui {

// Puts the top main menu and the solo, together and endless menus in the main-menu
// sequence's place of their least screens.
void RegisterTopMenus();

}  // namespace app::ui
