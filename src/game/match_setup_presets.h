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
// Play context 5: seat 0 the primary user with its names, the others from the four-player
// table, the last `computers` of them computers numbered by their seat; no levels.
void SetMatchSetupKind5(int32_t gameKind, uint32_t playerCount, uint32_t computers);
// Play context 6: as context 5 on a link, with the local player's index.
void SetMatchSetupKind6(int32_t link, int32_t gameKind, uint32_t playerCount, uint8_t localIndex,
                        uint32_t computers);
// An online room of game kind 1 (play context 1): seats from the online table with their
// levels and no flags; the local index only on a link.
void SetMatchSetupKind1Online(int32_t link, uint32_t playerCount, uint8_t localIndex);
// An online pair of game kind 6: no rule words set, four seats from the pair table with levels.
void SetOnlinePairSetup(int32_t link, uint8_t localIndex);

inline constexpr uint32_t kEightSeats = 8;
// Play context 4: the eight-player block holds the count and the computers (the last seats,
// numbered by their seat) and the eight seats' characters and names; the header says 2.
void SetEightPlayerSetup(int32_t gameKind, uint32_t playerCount, uint32_t computers);
// Play context 7: one seat without character, the game kind and option word of the lesson
// kind; the set counter's mirrors are kept.
void SetLessonMatchSetup();

// Names of seats 0..3: a computer the text of "com_numNN" counted over the computers from 0,
// a person its pad's user name and second name.
void AssignPlayerNames();
// The primary user's league profile into seat 0: the league record of the match's league kind
// (or, without one, the best rated of the first three), its rating, grade step, games played
// and profile byte, the rule, the region and the network settings of the rule's kind.
void ApplyPrimaryOnlineProfile();

}  // namespace MatchSetupPresets
