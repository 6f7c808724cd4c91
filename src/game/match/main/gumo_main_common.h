#pragma once
// What the files of the main task share: the services and settings it reads, the replay it
// plays back and the player bits of the end menus.
#include <cstdint>

#include "src/game/match/main/main_services.h"
#include "src/game/match/main/replay_link.h"
#include "src/game/state/game_state.h"

namespace Gumo::Main {

inline constexpr uint16_t kComputerBits = 0x78;
inline constexpr uint16_t kAbsentBit = 0x200;
inline constexpr uint16_t kWinnerBit = 0x4000;

inline Services& Svc() { return Services::Get(); }
inline GameState::MatchSettings& Settings() { return *GetGameState(); }

// The replay link when it plays a replay back; null while recording or with no replay.
inline ReplayLink* Playback() {
    ReplayLink* link = ReplayLink::GetCurrent();
    return link != nullptr && link->IsPlayback() ? link : nullptr;
}

}  // namespace Gumo::Main
