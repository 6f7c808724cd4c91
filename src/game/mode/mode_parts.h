#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/gumo/game_mode_interface.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Field {
class GumoFieldBase;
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

// The modes' per-drop garbage setting goes to the field operation that decides what a
// garbage drop is made of: the object kind of every unit dropped (6 plain garbage, 7 hard
// garbage; the default 6 drops plain garbage as the field does without it). A value that
// names no garbage kind (a damaged or foreign record) keeps plain garbage.
void ApplyDropSetting(Field::GumoFieldBase* field, uint32_t setting);

}  // namespace GameMode
}  // namespace Gumo
