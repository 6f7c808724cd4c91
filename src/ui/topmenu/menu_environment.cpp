#include "src/ui/topmenu/menu_environment.h"

#include "src/system/input.h"

namespace app::ui {

// The keyboard player and one player per connected pad.
uint32_t MenuEnvironment::LocalPlayers() const {
    if (localPlayerCount != nullptr) return localPlayerCount();
    if (!Input::IsInitialized()) return 1;
    return 1 + Input::GetInstance()->GetConnectedPadCount();
}

// No online board reports a connection until the online screens exist.
bool MenuEnvironment::IsOnline() const { return online != nullptr && online(); }

}  // namespace app::ui
