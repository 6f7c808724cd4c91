#pragma once
#include <cstdint>

#include "src/ui/characterselect/character_select_context.h"

namespace app::net {
class BaseMatching;
class NetworkManager;
}  // namespace app::net

namespace app::ui {

// The screen's view of an internet session over a matching object: its shared slots, lobby
// owner and barriers. The manager, when given, hears of a time-out.
class CharacterSelectMatchingSession final : public CharacterSelectSession {
public:
    CharacterSelectMatchingSession(app::net::BaseMatching* matching, app::net::NetworkManager* manager,
                                   bool spectator = false)
        : matching_(matching), manager_(manager), spectator_(spectator) {}

    // The session of the running network manager, when an internet session runs; else null.
    [[nodiscard]] static bool IsOnlineSession();

    [[nodiscard]] bool IsInternetMode() const override;
    [[nodiscard]] bool IsSpectator() const override { return spectator_; }
    [[nodiscard]] bool IsLobbyOwner() const override;
    [[nodiscard]] int32_t GetLobbyOwnerSlot() const override;
    [[nodiscard]] uint8_t* GetLocalSlot() override;
    [[nodiscard]] const uint8_t* GetPlayerSlot(uint32_t player) const override;
    void ResetLocalSlot() override;
    [[nodiscard]] bool Barrier(uint8_t code) override;
    void NotifyTimeout() override;
    [[nodiscard]] int64_t GetClock() const override;

private:
    app::net::BaseMatching* matching_;
    app::net::NetworkManager* manager_;
    bool spectator_;
};

}  // namespace app::ui
