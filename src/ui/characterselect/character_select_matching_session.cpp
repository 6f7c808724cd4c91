#include "src/ui/characterselect/character_select_matching_session.h"

#include <chrono>

#include "src/network/matching/base_matching.h"
#include "src/network/network_manager.h"

namespace app::ui {

bool CharacterSelectMatchingSession::IsOnlineSession() {
    const app::net::NetworkManager* manager = app::net::NetworkManager::GetInstance();
    return manager != nullptr && manager->IsActive() && manager->IsInternetMode() && manager->GetMatching() != nullptr;
}

bool CharacterSelectMatchingSession::IsInternetMode() const { return manager_ == nullptr || manager_->IsInternetMode(); }

bool CharacterSelectMatchingSession::IsLobbyOwner() const { return matching_->IsHost(); }

int32_t CharacterSelectMatchingSession::GetLobbyOwnerSlot() const { return matching_->GetHostPlayerNo(); }

uint8_t* CharacterSelectMatchingSession::GetLocalSlot() { return matching_->GetLocalShareData(); }

const uint8_t* CharacterSelectMatchingSession::GetPlayerSlot(uint32_t player) const {
    return matching_->GetPlayerShareData(static_cast<int32_t>(player));
}

void CharacterSelectMatchingSession::ResetLocalSlot() { matching_->ClearLocalShareData(); }

bool CharacterSelectMatchingSession::Barrier(uint8_t code) { return matching_->AgreeShareValue(code); }

void CharacterSelectMatchingSession::NotifyTimeout() {
    if (manager_ != nullptr) manager_->NotifyTimeout();
}

int64_t CharacterSelectMatchingSession::GetClock() const {
    // The start wait is measured in wall time: it is a session time-out, never part of a match.
    constexpr int64_t kTicksPerMicrosecond = 10;
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::microseconds>(since).count() * kTicksPerMicrosecond;
}

}  // namespace app::ui
