#pragma once
#include <cstdint>

#include "src/game/state/game_state.h"
#include "src/game/match/replay/replay_body.h"

namespace Gumo::Replay {

// How a seat is described beyond its setup record when the replay is finalised.
struct SeatPacking {
    uint8_t slot = 0;              // the player index, or its eight-player table slot
    uint8_t computerOrdinal = 0;   // see ComputeComputerOrdinals
    bool onWinningTeam = false;
};

// The computer number a seat shows in the replay (0 for a human seat or a brain-played one).
[[nodiscard]] uint8_t StoredComputerNumber(const GameState::PlayerSetup& setup);
// Per seat: counting in seat order only seats with a computer number, the count reached at
// the first seat with the same number as this one; 0 for a seat without.
void ComputeComputerOrdinals(const uint8_t (&computerNumbers)[kMaxPlayers], uint32_t count,
                             uint8_t (&ordinals)[kMaxPlayers]);

void PackPlayerEntry(const GameState::PlayerSetup& setup, const SeatPacking& packing,
                     PlayerEntry& entry);
void PackPlayerSummary(const GameState::PlayerSetup& setup, uint8_t computerOrdinal,
                       PlayerSummary& summary);
// Rebuilds a setup from its summary and header entry, with the same bit positions.
void UnpackPlayerSummary(const PlayerSummary& summary, const PlayerEntry& entry,
                         GameState::PlayerSetup& setup);

}  // namespace Gumo::Replay
