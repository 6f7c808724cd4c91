#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/outgameobject/watching_list_controller.h"

namespace app::net {
class BaseMatching;
}

namespace Gumo::P2P {

class cGumo2P;

// The match's side of the list of the people watching an online match: the scene's manager and
// pause menu, the pointer player's start button (the keyboard's start key adds it, Escape takes
// it away), the session's spectators and the menus' sounds.
class SpectatorListPort2P final : public Game::SpectatorListPort {
public:
    static constexpr uint32_t kStartKey = 0x42;
    static constexpr uint32_t kEscapeKey = 0x01;

    explicit SpectatorListPort2P(const cGumo2P& scene) : scene_(scene) {}

    // The matching object of the network's running session; null when none runs.
    [[nodiscard]] static const app::net::BaseMatching* GetRunningSession();

    [[nodiscard]] bool IsMatchOpen() const override;
    [[nodiscard]] bool IsPlaying() const override;
    [[nodiscard]] uint32_t ReadRepeatButtons() override;
    bool ReadSpectators(app::ui::SpectatorListView* view) const override;
    [[nodiscard]] bool IsMatchSoundEnabled() const override;
    void PlaySystemSound(uint32_t sound) override;

private:
    const cGumo2P& scene_;
};

}  // namespace Gumo::P2P
