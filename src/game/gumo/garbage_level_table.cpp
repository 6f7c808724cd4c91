#include "src/game/gumo/garbage_level_table.h"

#include <algorithm>
#include <iterator>

namespace Gumo {
namespace {

constexpr uint16_t kGradeThresholds[11] = {0, 3, 9, 15, 25, 50, 100, 200, 400, 800, 1600};

constexpr uint16_t kLevelThresholds[100] = {
    0,    4,    5,    6,    9,    15,   21,   27,   36,   45,   54,   66,   78,   90,   102,  114,  128,
    142,  156,  170,  184,  202,  220,  238,  256,  274,  292,  310,  328,  346,  364,  382,  403,  424,
    445,  466,  487,  508,  532,  556,  580,  604,  628,  652,  680,  708,  736,  764,  792,  820,  850,
    880,  910,  940,  970,  1000, 1034, 1068, 1102, 1136, 1170, 1204, 1240, 1276, 1312, 1348, 1384, 1420,
    1454, 1488, 1522, 1556, 1590, 1624, 1658, 1694, 1730, 1766, 1802, 1838, 1874, 1910, 1950, 1990, 2030,
    2070, 2110, 2150, 2190, 2232, 2274, 2316, 2358, 2400, 2442, 2484, 2528, 2572, 2616, 2660};

constexpr uint8_t kPlainLines[5] = {0, 0, 1, 2, 4};
constexpr uint8_t kSpinLines[4] = {0, 2, 4, 6};
constexpr uint8_t kComboBonus[21] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5};

// The last threshold not above the value, searched over a rising table.
template <size_t N>
uint32_t Search(const uint16_t (&table)[N], uint32_t value, uint32_t* base, uint32_t* remainder) {
    const auto it = std::upper_bound(std::begin(table), std::end(table), value);
    const uint32_t index = static_cast<uint32_t>(std::distance(std::begin(table), it)) - 1;
    if (base) *base = table[index];
    if (remainder) *remainder = value - table[index];
    return index;
}

int32_t SwapAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo) {
    const int32_t line = spin ? kSpinLines[std::min<uint32_t>(lines, 3)] : kPlainLines[std::min<uint32_t>(lines, 4)];
    return kComboBonus[std::min<uint32_t>(combo, 20)] + line + bonus;
}

}  // namespace

uint32_t GetRateGrade(uint32_t value, uint32_t* base, uint32_t* remainder) {
    return Search(kGradeThresholds, value, base, remainder);
}

uint32_t GetGarbageLevel(uint32_t value, uint32_t* base, uint32_t* remainder) {
    return Search(kLevelThresholds, value, base, remainder);
}

uint32_t GetLevelAmount(uint32_t level) { return kLevelThresholds[std::min<uint32_t>(level, 99)]; }

uint32_t GetLevelAmount60(uint32_t index) { return kLevelThresholds[std::min<uint32_t>(index, 60)]; }

int32_t GetSwapKlotanAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo) {
    return SwapAttack(lines, spin, bonus, combo);
}

int32_t GetSwapKlotanAttack2(uint32_t lines, bool spin, int32_t bonus, uint32_t combo) {
    return SwapAttack(lines, spin, bonus, combo);
}

uint32_t ReturnThirty() { return 30; }

}  // namespace Gumo
