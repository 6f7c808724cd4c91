#pragma once
#include <cstdint>

namespace KloGumo::Field {

// The attack value of a line clear in the mixed field: rows (or the rows of a spin), plus
// one per chain step beyond the first, plus one for an open back-to-back run. A non-zero
// flag asks for the scaled variant, which the mixed rules value at 0.
[[nodiscard]] uint32_t LineAttackValue(uint16_t rows, uint8_t spin, uint8_t backToBack, uint16_t combo, int32_t flag);

// The chain-step part of a line-clear attack: count - 1 from two steps on.
[[nodiscard]] uint32_t ChainCountBonus(uint32_t count);

// Points of an attack value before the handicap percentage: 320 for 1, 640 per value above.
[[nodiscard]] uint32_t LineAttackBasePoints(uint32_t value);

// Points of an attack value at a handicap percentage.
[[nodiscard]] uint32_t LineAttackPoints(uint32_t value, uint32_t handicapPercent);

}  // namespace KloGumo::Field
