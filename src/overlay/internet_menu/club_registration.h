#pragma once

namespace app::ui {

// Puts the club screens in the main-menu sequence's places of their least screens.
void RegisterClubScreens();

}  // namespace app::ui
