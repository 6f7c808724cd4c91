#include "src/overlay/gumo2p/watching_list_port_2p.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
const app::net::BaseMatching* SpectatorListPort2P::GetRunningSession() {
    const app::net::NetworkManager* network = app::net::NetworkManager::GetInstance();
    if (network == nullptr || network->GetState() != app::net::NetworkManager::State::kRunning) return nullptr;
    return network->GetMatching();
}

bool SpectatorListPort2P::IsMatchOpen() const {
    return scene_.GetManager() != nullptr && !Main::Services::Get().IsPauseMenuOpen();
}

bool SpectatorListPort2P::IsPlaying() const {
    const Manager* manager = scene_.GetManager();
    return manager != nullptr && manager->IsPlaying();
}

uint32_t SpectatorListPort2P::ReadRepeatButtons() {
    const Main::Services& services = Main::Services::Get();
    constexpr uint32_t kStart = Game::SpectatorListController::kStartButton;
    uint32_t buttons = services.IsPadRepeat(services.GetCurrentPointerPad(), kStart) ? kStart : 0;
    if (services.IsKeyPressed(kStartKey)) buttons |= kStart;
    if (services.IsKeyPressed(kEscapeKey)) buttons &= ~kStart;
    return buttons;
}

// The list reads the room only while the session runs.
bool SpectatorListPort2P::ReadSpectators(app::ui::SpectatorListView* view) const {
    if (GetRunningSession() == nullptr) return false;
    return app::ui::SessionSpectatorSource().ReadSpectators(view);
}

bool SpectatorListPort2P::IsMatchSoundEnabled() const { return Gumo::IsMatchSoundEnabled(); }

void SpectatorListPort2P::PlaySystemSound(uint32_t sound) {
    const bool opening = sound == Game::SpectatorListController::kOpenSound;
    Main::Services::Get().PlaySeByName(opening ? app::ui::kCueDecide : app::ui::kCueCancel);
}

}  // namespace Gumo::P2P
