#pragma once

namespace app::ui {

// Puts the score ranking menu, the score ranking and the rate ranking in the main-menu
// sequence's place of their least screens.
void RegisterRankingScreens();

}  // namespace app::ui
