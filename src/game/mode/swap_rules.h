#pragma once
#include <cstddef>
#include <cstdint>

#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_rule_block.h"
#include "src/game/mode/rule_exchange_record.h"

namespace Gumo {

// The swap game's settings (24 bytes, little-endian): edited by the setting screen, stored
// in replays and exchanged online.
struct SwapRuleSettings {
    uint8_t eraseCount;
    uint8_t chainThreshold;
    uint16_t targetPoints;
    uint16_t marginTime;
    uint8_t reserved6[2];
    int32_t blobDropLimit;  // garbage drop limit of the blob side's field
    int8_t pointsToWin;
    int8_t setsToWin;
    int8_t swapTimeIndex;   // 0, 1, 2: the interval 300 frames shorter, as is, 300 longer
    int8_t dropOption;      // 0: four-block hard drop off, 1: blob quick drop on, else neither
    uint8_t klotanHold;     // 0 turns the four-block hold off
    uint8_t reserved17;
    uint16_t klotanAttackFactor;
    uint8_t reserved20[4];
};
static_assert(sizeof(SwapRuleSettings) == 24);
static_assert(offsetof(SwapRuleSettings, blobDropLimit) == 8);
static_assert(offsetof(SwapRuleSettings, pointsToWin) == 12);
static_assert(offsetof(SwapRuleSettings, klotanHold) == 16);
static_assert(offsetof(SwapRuleSettings, klotanAttackFactor) == 18);

inline constexpr SwapRuleSettings kSwapRuleDefaults = {4, 1, 70, 192, {0, 0}, 6, 1, 2, 1, -2, 1, 0, 1, {0, 0, 0, 0}};

namespace GameMode::Swap {

inline constexpr uint32_t kNoPieceWindow = 20;

[[nodiscard]] SwapRuleSettings* GetRuleSettings();
void SetRuleSettings(const SwapRuleSettings& settings);
void ResetRuleSettings();

// Frames the swap-time setting adds to every interval (indices outside 0..2 read the nearest).
[[nodiscard]] int32_t GetSwapTimeOffset(int32_t swapTimeIndex);
// The base interval after a number of swaps: shorter as the game goes on.
[[nodiscard]] uint32_t GetBaseInterval(uint32_t swapCount);
// The interval in frames after a number of swaps with the current settings.
[[nodiscard]] uint32_t GetInterval(uint32_t swapCount);
// No piece may start in the last 20 frames before a swap.
[[nodiscard]] bool IsBeforeSwapWindow(uint32_t frame, uint32_t intervalStart, uint32_t interval);

[[nodiscard]] const HandicapEntry& GetHandicapEntry(uint32_t handicap);
[[nodiscard]] const uint16_t* GetChainPowerTable();

void SetupRuleBlock(RuleBlock* block, bool useSettings);
// The online exchange of the settings. The imported swap-time index is brought into range.
void ExportRuleSettings(RuleExchangeRecord* record);
void ImportRuleSettings(const RuleExchangeRecord& record);

}  // namespace GameMode::Swap
}  // namespace Gumo
