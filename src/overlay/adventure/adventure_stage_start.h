#pragma once
#include <cstdint>

#include "src/overlay/adventure/adventure_stage.h"

namespace app::adventure {

// Turns a story stage into the match set-up of the game state: play context 8, the stage's
// game kind, one player for the one-player challenges or two with the computer opponent, the
// characters, the computer's levels, the four-block and dark-form bits, the default rule
// settings of every versus rule and the primary user's names for player 0. Null takes the
// current stage. Answers the scene the match set-up continues in: 9 (team select) for a
// skill battle, else 12 (the match set-up screen); the caller changes to it.
uint32_t SetupStageMatch(AdventureBook& book, const AdventureStage* stage);
// The same, then the change to that scene.
void StartStage(AdventureBook& book, const AdventureStage* stage);

// Whether a game kind is a one-player challenge (no computer opponent).
[[nodiscard]] bool IsOnePlayerChallenge(int32_t gameKind);

}  // namespace app::adventure
