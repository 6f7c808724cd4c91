#include "src/ui/topmenu/menu_environment.h"

#include "src/system/input.h"
#include "src/ui/outgame_context.h"

namespace app::ui {

// The keyboard player and one player per connected pad.
uint32_t MenuEnvironment::LocalPlayers() const {
    if (localPlayerCount != nullptr) return localPlayerCount();
    if (!Input::IsInitialized()) return 1;
    return 1 + Input::GetInstance()->GetConnectedPadCount();
}

// The program's answer is whether its settings name an online hub.
bool MenuEnvironment::IsOnline() const {
    if (online != nullptr) return online();
    return OutgameContext::Current().onlineHubNamed != 0;
}

}  // namespace app::ui
