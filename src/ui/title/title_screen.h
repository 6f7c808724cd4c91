#pragma once

namespace app::ui {

// Makes the title object the scene sequence's title scene (in place of its least object).
void RegisterTitleScreen();

}  // namespace app::ui
