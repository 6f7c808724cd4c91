#pragma once
#include <cstdint>

// Table look-ups that the garbage gauges and the swap mode's fields share. They keep no
// state.
namespace Gumo {

// Grade 0..10 of a garbage amount over the thresholds 0, 3, 9, 15, 25, 50, 100, 200, 400,
// 800, 1600; base receives the grade's threshold and remainder the rest. Either may be null.
uint32_t GetRateGrade(uint32_t value, uint32_t* base, uint32_t* remainder);
// Level 0..99 of a garbage amount over the hundred level thresholds.
uint32_t GetGarbageLevel(uint32_t value, uint32_t* base, uint32_t* remainder);
// The threshold of a level (levels above 99 answer level 99's).
uint32_t GetLevelAmount(uint32_t level);
// The threshold of min(index, 60) from the short copy of the level table.
uint32_t GetLevelAmount60(uint32_t index);
// The swap mode's four-block attack of its two kinds (both kinds hold the same values).
int32_t GetSwapKlotanAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo);
int32_t GetSwapKlotanAttack2(uint32_t lines, bool spin, int32_t bonus, uint32_t combo);
// The swap mode's blob field keeps this in one of its settings.
uint32_t ReturnThirty();

}  // namespace Gumo
