#include "src/game/mode/think_params.h"

#include <algorithm>

namespace Gumo::Think {
namespace {

constexpr ThinkParams Row(uint16_t flags, uint8_t a, uint8_t b, uint16_t minAttack, uint16_t bigChainLimit,
                          uint16_t noise, uint16_t drop, uint16_t move, uint16_t hesA, uint16_t hesB, uint16_t hesX,
                          uint8_t danger, uint8_t cap, uint8_t hold, uint8_t presetMin) {
    return ThinkParams{flags, a, b, minAttack, bigChainLimit, noise, drop, move, hesA, hesB, hesX, danger, cap, hold, presetMin};
}

// The two lowest levels are the same for every trait group.
#define LEVEL0 Row(0x014E, 2, 1, 4, 8, 4000, 600, 30, 30, 200, 0, 100, 2, 80, 4)
#define LEVEL1 Row(0x014C, 2, 1, 6, 12, 2000, 140, 20, 40, 200, 0, 80, 2, 60, 5)

constexpr ThinkParams kBlobRows[kTraitGroupCount][kComputerLevelCount] = {
    {
        LEVEL0,
        LEVEL1,
        Row(0x014C, 2, 1, 18, 20, 500, 120, 20, 40, 160, 0, 70, 3, 50, 6),
        Row(0x0104, 2, 1, 18, 0, 0, 80, 10, 40, 120, 0, 70, 3, 40, 6),
        Row(0x0504, 3, 2, 18, 0, 0, 60, 8, 30, 80, 0, 50, 3, 40, 6),
        Row(0x1400, 4, 2, 18, 0, 0, 40, 8, 20, 40, 50, 50, 0, 30, 6),
        Row(0x1620, 5, 2, 18, 0, 0, 20, 6, 40, 40, 0, 30, 0, 30, 7),
        Row(0x1620, 5, 2, 18, 0, 0, 10, 4, 20, 20, 10, 20, 0, 30, 8),
        Row(0x7620, 6, 3, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16),
        Row(0xF620, 8, 4, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24),
    },
    {
        LEVEL0,
        LEVEL1,
        Row(0x014C, 2, 1, 12, 20, 500, 120, 20, 40, 160, 0, 70, 3, 50, 6),
        Row(0x0104, 2, 1, 12, 0, 0, 80, 10, 40, 120, 0, 70, 3, 40, 6),
        Row(0x0504, 3, 2, 12, 0, 0, 60, 8, 30, 80, 0, 50, 3, 40, 6),
        Row(0x1400, 3, 2, 12, 0, 0, 40, 8, 20, 40, 50, 50, 0, 30, 6),
        Row(0x1620, 3, 2, 12, 0, 0, 20, 6, 40, 40, 0, 30, 0, 30, 7),
        Row(0x1620, 3, 2, 16, 0, 0, 10, 4, 20, 20, 10, 20, 0, 30, 8),
        Row(0x7620, 3, 2, 18, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 16),
        Row(0xF6A0, 8, 4, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24),
    },
    {
        LEVEL0,
        LEVEL1,
        Row(0x014C, 3, 1, 12, 20, 500, 120, 20, 40, 160, 0, 70, 3, 50, 6),
        Row(0x0104, 4, 2, 12, 0, 8, 80, 40, 40, 180, 0, 70, 3, 40, 6),
        Row(0x0504, 5, 2, 30, 0, 0, 60, 20, 30, 80, 0, 50, 3, 40, 6),
        Row(0x1400, 5, 2, 30, 0, 0, 40, 16, 20, 40, 50, 50, 0, 30, 6),
        Row(0x1620, 6, 3, 30, 0, 0, 20, 12, 40, 40, 0, 30, 0, 30, 7),
        Row(0x1620, 6, 3, 30, 0, 0, 16, 8, 26, 20, 10, 20, 0, 30, 8),
        Row(0x7620, 7, 4, 30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16),
        Row(0xF6A0, 8, 4, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 24),
    },
};

#undef LEVEL0
#undef LEVEL1

constexpr KlotanThinkParams KRow(uint16_t flags, uint8_t minLines, uint16_t drop, uint16_t softLimit, uint16_t move,
                                 uint16_t hes, uint16_t hesX, uint8_t danger, uint8_t miss, uint16_t bbDrop,
                                 uint16_t bbSoft) {
    return KlotanThinkParams{0, 0, flags, minLines, 1, 4, 8, drop, softLimit, move, hes, hesX, danger, miss, bbDrop, bbSoft};
}

constexpr KlotanThinkParams kKlotanRows[kComputerLevelCount] = {
    KRow(0x0008, 1, 300, 600, 45, 60, 0, 85, 1, 400, 600), KRow(0x0008, 1, 200, 600, 30, 60, 0, 85, 3, 140, 600),
    KRow(0x0008, 2, 135, 600, 20, 40, 0, 85, 5, 140, 600), KRow(0x0004, 2, 115, 600, 20, 40, 0, 80, 7, 120, 600),
    KRow(0x4004, 3, 100, 30, 15, 30, 0, 80, 7, 50, 28),    KRow(0x4404, 3, 85, 30, 15, 25, 0, 80, 8, 48, 25),
    KRow(0x4504, 3, 20, 18, 10, 20, 0, 80, 9, 28, 15),     KRow(0x4504, 4, 18, 18, 8, 20, 0, 80, 10, 10, 12),
    KRow(0x4504, 4, 22, 15, 5, 15, 0, 75, 12, 0, 5),       KRow(0x4504, 4, 18, 15, 5, 15, 0, 75, 12, 0, 2),
};

}  // namespace

const ThinkParams& GetBlobThinkRow(uint32_t traitGroup, uint32_t level) {
    // Trait groups 3 to 7 have no table of their own; they play like group 0.
    const uint32_t group = traitGroup < kTraitGroupCount ? traitGroup : 0;
    return kBlobRows[group][std::min(level, kComputerLevelCount - 1)];
}

const KlotanThinkParams& GetKlotanThinkRow(uint32_t level) {
    return kKlotanRows[std::min(level, kComputerLevelCount - 1)];
}

}  // namespace Gumo::Think
