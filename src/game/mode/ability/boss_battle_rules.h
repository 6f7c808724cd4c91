#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace app::ability {

constexpr std::size_t kRevivalTimerCount = 5;
using RevivalTimers = std::array<float, kRevivalTimerCount>;

// Seconds a knocked-out player waits before its n-th revival (the fifth and later share one).
float GetRevivalTime(const RevivalTimers& timers, int32_t revival);

// The share of the boss's maximum HP a topped-out boss field costs: fewer players in the relay
// make it dearer. Four players are counted when there is no relay (relayPlayers below 1).
float BossDeathPenaltyRate(int32_t relayPlayers, float hpLossCorrection);

}  // namespace app::ability
