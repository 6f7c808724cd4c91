#pragma once

namespace app::ui {

// Puts the replay posting screen (from the online top menu and from the broadcast replay list)
// and the broadcast replay list in the main-menu sequence's places of their least screens.
void RegisterReplayPostingScreens();

}  // namespace app::ui
