#pragma once

namespace app::ui {

// Puts the league screens in the main-menu sequence's places of their least screens.
void RegisterLeagueScreens();

}  // namespace app::ui
