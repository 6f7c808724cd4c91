#include "src/game/mode/ability/boss_battle_rules.h"

#include <algorithm>
#include <cmath>

namespace app::ability {

namespace {

constexpr int32_t kPlayersWithoutRelay = 4;
constexpr float kPenaltyBase = 4.0f;
constexpr float kPenaltyFallback = 0.25f;

}  // namespace

float GetRevivalTime(const RevivalTimers& timers, int32_t revival) {
    const int32_t index = std::clamp(revival - 1, 0, static_cast<int32_t>(kRevivalTimerCount) - 1);
    return timers[static_cast<size_t>(index)];
}

float BossDeathPenaltyRate(int32_t relayPlayers, float hpLossCorrection) {
    const int32_t players = relayPlayers < 1 ? kPlayersWithoutRelay : relayPlayers;
    const float divisor = std::floor(static_cast<float>(players - 1) * hpLossCorrection + kPenaltyBase);
    // A divisor of 0 or below (bad data) would make the penalty infinite or a heal.
    if (!(divisor > 0.0f)) return kPenaltyFallback;
    return 1.0f / divisor;
}

}  // namespace app::ability
