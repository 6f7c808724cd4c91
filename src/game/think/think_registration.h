#pragma once
#include <cstdint>

#include "src/game/mode/think_factory.h"
#include "src/game/mode/think_params.h"

namespace Gumo {
namespace Player {
class GumoPlayerBase;
}
namespace Think {
class IBase;

// The brains of the rule sets as the game modes make them. Each one is a work of its
// player and dies with it; null when it cannot be made.
[[nodiscard]] IBase* MakeBlobBrain(Player::GumoPlayerBase* player, const ThinkParams& params, uint32_t seed);
[[nodiscard]] IBase* MakeKlotanBrain(Player::GumoPlayerBase* player, const KlotanThinkParams& params, uint32_t seed);
// The four-block brain of a big-bang player: it reads the stages of the player's rush field.
[[nodiscard]] IBase* MakeKlotanBigBangBrain(Player::GumoPlayerBase* player, const KlotanThinkParams& params,
                                            uint32_t seed);
// The mixed field's two-sided brain.
[[nodiscard]] IBase* MakeMixedBrain(Player::GumoPlayerBase* player, const ThinkParams& blobParams,
                                    const KlotanThinkParams& blockLevel, uint32_t seed);
// The live tuning record of a blob brain made by MakeBlobBrain, null for other brains.
[[nodiscard]] ThinkParams* GetBlobBrainParams(IBase* brain);

// These makers, for a match that carries its own in its mode context.
[[nodiscard]] ThinkMakers BrainMakers();
// Installs these makers as the ones the game modes use.
void RegisterBrains();

}  // namespace Think
}  // namespace Gumo
