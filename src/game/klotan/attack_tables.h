#pragma once
#include <cstdint>

// Conversions between four-block lines and blob garbage units, and the line, combo and
// perfect-clear attack tables of the four-block game.
namespace Klotan {

// Which combo attack table applies: A in matches of game kinds 1, 5 and 6 that hold a blob
// player, B everywhere else.
enum class ComboTable : uint8_t { kA, kB };

// Blob garbage units for a number of lines (entry min(lines, 60) of the unit step table).
uint32_t GetEntertainmentStep(uint32_t lines);
// Lines 0..10 for an amount of blob units over the thresholds 0, 3, 6, 10, 16, 32, 76, 180,
// 360, 800, 1600; base and remainder may be null.
uint32_t GetEntertainmentLevel(uint32_t units, uint32_t* base, uint32_t* remainder);
uint32_t GetEntertainmentThreshold(uint32_t level);
uint32_t GetEntertainmentLevelOfCount(uint32_t count);
// Perfect-clear attack: 6 lines (4 with the skill flag), against four-block players 10 (6).
uint32_t GetPerfectClearLines(uint32_t lines, bool skill);
uint32_t GetPerfectClearAltLines(uint32_t lines, bool skill);
// Line part of an attack: plain by min(lines, 4), spin by min(lines, 3).
int32_t GetLinePart(uint32_t lines, bool spin);
int32_t GetAltLinePart(uint32_t lines, bool spin);
// The combo attack entry min(combo, 20) of a table.
int32_t GetComboAttack(uint32_t combo, ComboTable table);
// Line part + combo entry + bonus.
int32_t GetLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table);
int32_t GetAltLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table);
// As GetLineAttack, with the line part supplied by the skill-battle rules when they give one.
int32_t GetSkillLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table,
                           const int32_t* suppliedLinePart);
// Combo score step of a combo count of at least 2: 50 x (min(combo - 2, 19) + 1).
uint32_t GetComboScoreStep(uint32_t combo);

struct Color {
    float r;
    float g;
    float b;
};
// Colour of a display entry; entry type + 1 is the colour of piece type 0..6.
Color GetEntertainmentColor(uint32_t index);
// Entry i (0..7, else 0) of a mode's row of display values.
uint32_t GetModeEffectValue(uint32_t mode, uint32_t i);

}  // namespace Klotan
