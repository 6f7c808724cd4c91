#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace GameMode {

// Small helpers the modes share when they build players.

// The 4-bit team field and the character byte of a setup (0 and 255 without one).
[[nodiscard]] uint8_t TeamOf(const GameState::PlayerSetup* setup);
[[nodiscard]] uint8_t CharacterOf(const GameState::PlayerSetup* setup);

// The entry of a handicap 0..4; the default entry 2 for handicaps the tables do not hold.
[[nodiscard]] const HandicapEntry* HandicapOf(const HandicapEntry (&table)[5], uint32_t handicap);

// A blob player's score, chain simulator and chain seed (without a chain-seed manager).
void AddScoreAndChainParts(Player::GumoPlayerBase* player);

}  // namespace GameMode
}  // namespace Gumo
