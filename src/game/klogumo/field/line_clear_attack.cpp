#include "src/game/klogumo/field/line_clear_attack.h"

namespace KloGumo::Field {
namespace {

constexpr uint32_t kRowValues[16] = {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 14, 15, 16, 17};
constexpr uint32_t kSpinRowValues[4] = {0, 2, 4, 6};
constexpr uint32_t kLargestSpinRows = 3;
constexpr uint32_t kPointsOfOne = 320;
constexpr uint32_t kPointsPerValue = 640;

uint32_t RowValue(uint32_t rows) {
    constexpr uint32_t last = 15;
    return rows <= last ? kRowValues[rows] : kRowValues[last] + (rows - last);
}

}  // namespace

uint32_t ChainCountBonus(uint32_t count) { return count < 2 ? 0 : count - 1; }

uint32_t LineAttackValue(uint16_t rows, uint8_t spin, uint8_t backToBack, uint16_t combo, int32_t flag) {
    if (flag != 0) return 0;
    const uint32_t base = spin != 0 ? kSpinRowValues[rows < kLargestSpinRows ? rows : kLargestSpinRows] : RowValue(rows);
    return base + ChainCountBonus(combo) + backToBack;
}

uint32_t LineAttackBasePoints(uint32_t value) {
    if (value == 0) return 0;
    return value == 1 ? kPointsOfOne : kPointsPerValue * (value - 1);
}

uint32_t LineAttackPoints(uint32_t value, uint32_t handicapPercent) {
    return static_cast<uint32_t>(static_cast<uint64_t>(handicapPercent) * LineAttackBasePoints(value) / 100);
}

}  // namespace KloGumo::Field
