#include "src/overlay/gumo2p/watching_list_port_2p.h"

#include "src/game/match/main/main_services.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/match_sound.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/network/platform/utf_convert.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/ui/mainmenu/menu_layers.h"

namespace Gumo::P2P {
namespace {

// A member record's name: UTF-16 units, little-endian, up to its terminator.
std::string MemberName(const app::net::UserRecord& record) {
    std::u16string name;
    for (uint32_t unit = 0; unit < app::net::user::kNameUnits; ++unit) {
        const uint32_t at = app::net::user::kName + unit * 2;
        const auto code = static_cast<char16_t>(record.bytes[at] | (record.bytes[at + 1] << 8));
        if (code == u'\0') break;
        name.push_back(code);
    }
    return Platform::WideStringToUtf8(name);
}

}  // namespace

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

bool SpectatorListPort2P::GetSpectatorNames(std::vector<std::string>* names) const {
    const app::net::BaseMatching* session = GetRunningSession();
    if (session == nullptr) return false;
    for (uint32_t number = 0; number < session->GetMaxMembers(); ++number) {
        app::net::UserRecord record{};
        if (!session->GetMemberData(static_cast<int32_t>(number), &record)) continue;
        if (record.bytes[app::net::user::kSpectator] != 0) names->push_back(MemberName(record));
    }
    return true;
}

bool SpectatorListPort2P::IsMatchSoundEnabled() const { return Gumo::IsMatchSoundEnabled(); }

void SpectatorListPort2P::PlaySystemSound(uint32_t sound) {
    const bool opening = sound == Game::SpectatorListController::kOpenSound;
    Main::Services::Get().PlaySeByName(opening ? app::ui::kCueDecide : app::ui::kCueCancel);
}

}  // namespace Gumo::P2P
