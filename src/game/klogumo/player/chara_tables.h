#pragma once
#include <cstdint>

namespace KloGumo {

constexpr uint32_t kCharaCount = 40;
constexpr uint32_t kCharaRuleRecordSize = 27;
constexpr uint32_t kMarginStepCount = 27;

// The computer-player type of a character: bits 0..2 the style, bit 3 always set, bit 4
// clears one option of the mixed computer player. Character -1 (or any unknown one) reads
// character 0.
[[nodiscard]] uint8_t GetCharaComType(int32_t character);

// The ring of 27 piece codes a character's next queue deals from.
[[nodiscard]] const int32_t* GetCharaRuleRecord(int32_t character);

// The ring every player uses unless the rule block asks for the characters' own.
[[nodiscard]] const int32_t* GetDefaultRuleRecord();

// Garbage rate factor (/256) by margin step 0..26; later steps read step 26.
[[nodiscard]] uint16_t GetMarginFactor(int32_t step);

// The rate of garbage points per garbage unit after the margin time: the rule rate at step
// -1, else scaled by the margin table, never below 1.
[[nodiscard]] uint16_t MarginOjamaRate(uint16_t ruleRate, int32_t marginStep);

// The one match size whose attack rate follows the players left.
inline constexpr uint32_t kAliveWeighedPlayerCount = 4;

// The rate a player's attacks use: in a four-player match it follows the players left
// (two: about seven twelfths; four: seven sixths), never below 1.
[[nodiscard]] uint16_t PlayerCountOjamaRate(uint16_t rate, uint32_t playerCount, uint32_t alivePlayers);

}  // namespace KloGumo
