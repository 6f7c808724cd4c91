#pragma once
#include <cstdint>

// What the four-block displays share: the manager's player selectors they read through, the
// legacy blend modes they draw with, and the match's time step that paces their effects.
namespace Klotan::P2P {

// The rules player as the display shows it (in the swap kind, the side in play).
inline constexpr uint32_t kSelectorShown = 2;
// The four-block rules player itself, with its field, operate object and gauges.
inline constexpr uint32_t kSelectorRules = 3;
// The player's own rules task.
inline constexpr uint32_t kSelectorTask = 0;
inline constexpr uint32_t kBlendNormal = 1;
inline constexpr uint32_t kBlendAdd = 2;
// The task group the four-block effects and notices run in.
inline constexpr uint16_t kEffectTaskGroup = 6;
// The next and hold boxes beside a field are wells darker than the field around them.
inline constexpr float kNextWellColour[3] = {0.078f, 0.102f, 0.188f};
inline constexpr float kNextWellAlpha = 0.9f;

// The match manager's time step (1.0 at normal speed, and without a manager).
[[nodiscard]] float MatchSpeed();

}  // namespace Klotan::P2P
