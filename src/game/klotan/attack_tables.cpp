#include "src/game/klotan/attack_tables.h"

#include <algorithm>

namespace Klotan {
namespace {

constexpr uint16_t kUnitSteps[61] = {
    0,   4,   5,   6,   8,   10,  13,  16,  20,  24,  28,  33,  38,  43,  49,  55,  61,  68,  75,  83,  92,
    102, 113, 125, 138, 152, 167, 183, 200, 218, 237, 257, 278, 300, 323, 347, 372, 398, 425, 453, 482, 512,
    543, 575, 608, 642, 677, 713, 750, 788, 827, 867, 908, 950, 993, 1037, 1082, 1128, 1175, 1223, 1272};

constexpr uint16_t kLevelThresholds[11] = {0, 3, 6, 10, 16, 32, 76, 180, 360, 800, 1600};

constexpr uint8_t kLevelOfCount[32] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 3, 3, 3,
                                       4, 4, 5, 5, 5, 6, 6, 7, 7, 7, 8, 8, 9, 9, 9, 10};

constexpr uint8_t kPlainLines[5] = {0, 0, 1, 2, 4};
constexpr uint8_t kSpinLines[4] = {0, 2, 3, 4};
constexpr uint8_t kAltPlainLines[5] = {0, 0, 1, 2, 4};
constexpr uint8_t kAltSpinLines[4] = {0, 2, 4, 6};
constexpr uint8_t kComboA[21] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5};
constexpr uint8_t kComboB[21] = {0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 5, 5, 5, 5, 5};

constexpr uint8_t kPerfectClearLines[5] = {6, 6, 6, 6, 6};
constexpr uint8_t kPerfectClearAltLines[5] = {10, 10, 10, 10, 10};

}  // namespace

uint32_t GetEntertainmentStep(uint32_t lines) { return kUnitSteps[std::min<uint32_t>(lines, 60)]; }

uint32_t GetEntertainmentLevel(uint32_t units, uint32_t* base, uint32_t* remainder) {
    uint32_t level = 0;
    while (level < 10 && units >= kLevelThresholds[level + 1]) ++level;
    if (base) *base = kLevelThresholds[level];
    if (remainder) *remainder = units - kLevelThresholds[level];
    return level;
}

uint32_t GetEntertainmentThreshold(uint32_t level) { return kLevelThresholds[std::min<uint32_t>(level, 10)]; }

uint32_t GetEntertainmentLevelOfCount(uint32_t count) { return kLevelOfCount[std::min<uint32_t>(count, 31)]; }

uint32_t GetPerfectClearLines(uint32_t lines, bool skill) {
    return skill ? 4 : kPerfectClearLines[std::min<uint32_t>(lines, 4)];
}

uint32_t GetPerfectClearAltLines(uint32_t lines, bool skill) {
    return skill ? 6 : kPerfectClearAltLines[std::min<uint32_t>(lines, 4)];
}

int32_t GetLinePart(uint32_t lines, bool spin) {
    return spin ? kSpinLines[std::min<uint32_t>(lines, 3)] : kPlainLines[std::min<uint32_t>(lines, 4)];
}

int32_t GetAltLinePart(uint32_t lines, bool spin) {
    return spin ? kAltSpinLines[std::min<uint32_t>(lines, 3)] : kAltPlainLines[std::min<uint32_t>(lines, 4)];
}

int32_t GetComboAttack(uint32_t combo, ComboTable table) {
    const uint32_t i = std::min<uint32_t>(combo, 20);
    return table == ComboTable::kA ? kComboA[i] : kComboB[i];
}

int32_t GetLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table) {
    return GetLinePart(lines, spin) + GetComboAttack(combo, table) + bonus;
}

int32_t GetAltLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table) {
    return GetAltLinePart(lines, spin) + GetComboAttack(combo, table) + bonus;
}

int32_t GetSkillLineAttack(uint32_t lines, bool spin, int32_t bonus, uint32_t combo, ComboTable table,
                           const int32_t* suppliedLinePart) {
    const int32_t line = suppliedLinePart ? *suppliedLinePart : GetLinePart(lines, spin);
    return line + GetComboAttack(combo, table) + bonus;
}

uint32_t GetComboScoreStep(uint32_t combo) {
    if (combo < 2) return 0;
    return 50u * (std::min<uint32_t>(combo - 2, 19) + 1);
}

Color GetEntertainmentColor(uint32_t index) {
    static constexpr uint8_t kRgb[11][3] = {{255, 255, 255}, {105, 190, 40}, {237, 41, 57},  {0, 101, 189},
                                            {255, 121, 0},   {149, 45, 152}, {254, 203, 0},  {0, 159, 218},
                                            {255, 255, 255}, {255, 255, 255}, {149, 45, 152}};
    if (index >= 11) return {1.0f, 1.0f, 1.0f};
    return {static_cast<float>(kRgb[index][0]) / 255.0f, static_cast<float>(kRgb[index][1]) / 255.0f,
            static_cast<float>(kRgb[index][2]) / 255.0f};
}

uint32_t GetModeEffectValue(uint32_t mode, uint32_t i) {
    if (i > 7) i = 0;
    switch (mode) {
        case 17: return 10 + i;
        case 18: return 26;
        case 19: return 18 + i;
        case 20: return 28 + i;
        default: return 1 + i;
    }
}

}  // namespace Klotan
