#pragma once
#include <array>
#include <cstdint>

// Complete match set-ups that screens pick before they request the match scene.
namespace MatchSetupPresets {

inline constexpr uint32_t kDemoSeats = 4;
inline constexpr int32_t kDemoPlayContext = 3;

// The first four of the unlocked characters 0..39 after a cyclic shuffle (for i from the last
// down to 1, swap with a j below i), so no character keeps its place. `random(n)` answers
// 0..n-1. Fewer than four unlocked characters leave the other seats at character 0.
using RandomBelow = uint32_t (*)(uint32_t n);
[[nodiscard]] std::array<uint8_t, kDemoSeats> ShuffleDemoCharacters(RandomBelow random);

// An unattended match of the demo entry's game kind and player count: every seat a computer
// numbered seat + 1 with a shuffled character, level and option value 5..7, the option flag
// for characters of content kind 2; the colour filter goes to its menu context first.
void SetupDemoMatch(uint32_t demoIndex, RandomBelow random);

}  // namespace MatchSetupPresets
