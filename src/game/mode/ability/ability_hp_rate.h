#pragma once

#include <cstdint>

namespace Gumo::Player {
class GumoPlayerBase;
}

namespace Ability {
namespace GameMode {
class AbilityManager;
}

// The damage the garbage still waiting in a player's gauge would deal once `offset` units of it
// are cancelled, at the power each source sent it with; 0 for a gauge that keeps no powers.
[[nodiscard]] int64_t GetQueuedDamage(const GameMode::AbilityManager& manager, uint8_t side,
                                      const Gumo::Player::GumoPlayerBase* player, uint32_t offset);

// A side's (0 or 1) HP as a fraction of its maximum, 0..1; 0 outside a skill battle.
[[nodiscard]] float GetHpRate(uint32_t player);
// The same once the garbage waiting in the side's gauge has fallen.
[[nodiscard]] float GetHpRateAfterPending(uint32_t player);

}  // namespace Ability
