#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"

namespace app::ui {

// The control type in a setup's voice byte (teamVoice); the settings and the character
// select screens read it alike.
inline constexpr uint8_t kControlTypeMask = GameState::PlayerSetup::kVoiceMask;

}  // namespace app::ui

// The fields of a player setup that the settings screen reads and writes.
namespace app::ui::PreGameSetting {

inline constexpr uint16_t kHandicapMask = 0x7;
inline constexpr uint16_t kComputerIdShift = 3;
inline constexpr uint16_t kComputerIdMask = 0xF;
inline constexpr uint16_t kTeamShift = 10;
inline constexpr uint16_t kTeamMask = 0xF;
inline constexpr uint16_t kFourBlockFlag = 0x4000;   // in the flags word (klotLevel)
inline constexpr uint16_t kVoiceChangeFlag = 0x8000;  // in the flags word
inline constexpr uint8_t kMaxHandicap = 4;

[[nodiscard]] inline uint8_t GetHandicap(const GameState::PlayerSetup& setup) {
    return static_cast<uint8_t>(setup.control & kHandicapMask);
}
inline void SetHandicap(GameState::PlayerSetup* setup, uint8_t level) {
    setup->control = static_cast<uint16_t>((setup->control & ~kHandicapMask) | (level & kHandicapMask));
}
[[nodiscard]] inline uint8_t GetComputerId(const GameState::PlayerSetup& setup) {
    return static_cast<uint8_t>((setup.control >> kComputerIdShift) & kComputerIdMask);
}
[[nodiscard]] inline bool IsComputer(const GameState::PlayerSetup& setup) { return GetComputerId(setup) != 0; }
[[nodiscard]] inline bool PlaysFourBlock(const GameState::PlayerSetup& setup) {
    return (setup.klotLevel & kFourBlockFlag) != 0;
}
[[nodiscard]] inline int32_t GetTeam(const GameState::PlayerSetup& setup) {
    return static_cast<int32_t>((setup.control >> kTeamShift) & kTeamMask);
}

[[nodiscard]] inline uint8_t GetControlType(const GameState::PlayerSetup& setup) {
    return static_cast<uint8_t>(setup.teamVoice & kControlTypeMask);
}

// The setup of a player: of the eight-player block in an eight-player match, else of the
// four-player table.
[[nodiscard]] inline GameState::PlayerSetup* SetupOf(uint32_t player, bool eightPlayer) {
    return eightPlayer ? GetPlayerSetup8P(&player) : GetPlayerSetup(&player);
}
inline void StoreSetup(uint32_t player, bool eightPlayer, const GameState::PlayerSetup& setup) {
    if (eightPlayer) {
        SetPlayerSetup8P(&player, &setup);
    } else {
        SetPlayerSetup(&player, &setup);
    }
}

}  // namespace app::ui::PreGameSetting
