#pragma once
#include <cstddef>
#include <cstdint>

namespace Gumo::Think {

// The tuning record of a blob computer brain (24 bytes), one row of the modes' level tables.
struct ThinkParams {
    uint16_t flags;
    uint8_t chainLengthA;     // chain fired at once on an open field
    uint8_t chainLengthB;     // chain fired at once on a crowded field
    uint16_t minAttack;
    uint16_t bigChainLimit;   // 0 = no limit
    uint16_t noiseRange;
    uint16_t dropDelay;
    uint16_t moveInterval;
    uint16_t hesitationA;
    uint16_t hesitationB;
    uint16_t hesitationExtra;
    uint8_t dangerPercent;
    uint8_t chainCap;
    uint8_t holdBackPercent;
    uint8_t presetMinChain;
};
static_assert(sizeof(ThinkParams) == 24);
static_assert(offsetof(ThinkParams, minAttack) == 4);
static_assert(offsetof(ThinkParams, hesitationExtra) == 18);
static_assert(offsetof(ThinkParams, dangerPercent) == 20);
static_assert(offsetof(ThinkParams, presetMinChain) == 23);

// Flag bit 5 of ThinkParams: extra connection terms and chain-potential scoring.
constexpr uint16_t kThinkChainPotential = 0x0020;

// The tuning record of a four-block computer brain (26 bytes).
struct KlotanThinkParams {
    uint8_t comType;
    uint8_t spare1;
    uint16_t flags;
    uint8_t minLines;
    uint8_t spare5;
    uint16_t spare6;
    uint16_t spare8;
    uint16_t dropDelay;
    uint16_t softDropLimit;
    uint16_t moveInterval;
    uint16_t hesitation;
    uint16_t hesitationExtra;
    uint8_t dangerPercent;
    uint8_t missStage;        // big bang
    uint16_t bigBangDropDelay;
    uint16_t bigBangSoftDropLimit;
};
static_assert(sizeof(KlotanThinkParams) == 26);
static_assert(offsetof(KlotanThinkParams, flags) == 2);
static_assert(offsetof(KlotanThinkParams, minLines) == 4);
static_assert(offsetof(KlotanThinkParams, dropDelay) == 10);
static_assert(offsetof(KlotanThinkParams, dangerPercent) == 20);
static_assert(offsetof(KlotanThinkParams, bigBangSoftDropLimit) == 24);

constexpr uint32_t kComputerLevelCount = 10;
constexpr uint32_t kTraitGroupCount = 3;

// The level tables of the mode base: a blob row by trait group (0..2; other groups read
// group 0) and level 0..9 (clamped), and the four-block row of a level.
[[nodiscard]] const ThinkParams& GetBlobThinkRow(uint32_t traitGroup, uint32_t level);
[[nodiscard]] const KlotanThinkParams& GetKlotanThinkRow(uint32_t level);

}  // namespace Gumo::Think
