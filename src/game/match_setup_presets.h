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

inline constexpr uint32_t kLocalSeats = 4;
// Per seat, a byte whose non-zero value sets the seat's option flag.
using SeatOptionFlags = std::array<uint8_t, kLocalSeats>;

// A local match (play context 0): seat 0 the primary user with its favourite character and
// skin, seats 1.. computers numbered by their seat with the characters of the four-player
// table and their levels.
void SetLocalMatchSetup(int32_t gameKind, uint32_t playerCount, const SeatOptionFlags* optionFlags);
// A solo match (play context 1): as the local one, but only the last `computers` seats after
// seat 0 are computers; the others are people.
void SetMatchSetupKind1(int32_t gameKind, uint32_t playerCount, uint32_t computers,
                        const SeatOptionFlags* optionFlags);
// One person against computer 1 playing character 1 in the second seat (play context 2).
void SetMatchSetupKind2(int32_t gameKind);

}  // namespace MatchSetupPresets
