#pragma once

namespace app::ui {

// Puts the replay posting screen in the main-menu sequence's places of its least screens
// (from the online top menu and from the broadcast replay list).
void RegisterReplayPostingScreens();

}  // namespace app::ui
